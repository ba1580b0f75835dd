// The silhouette stage of the finale.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelFinalPuzzle.h"

namespace kel {

class kelPda;
class kelXMLExtension;

class kelFinalSilhouettePuzzle : public kelFinalPuzzle {
public:
    kelFinalSilhouettePuzzle();

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // Starts the silhouette stage on the panel.
    void setUp(kelPda*) {}
    // Puts every object back.
    void returnObjects();
};

}  // namespace kel
