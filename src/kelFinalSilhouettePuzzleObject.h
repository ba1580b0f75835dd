// One object of the finale's silhouette stage.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelFinalPuzzleObject.h"

namespace kel {

class kelXMLExtension;

class kelFinalSilhouettePuzzleObject : public kelFinalPuzzleObject {
public:
    kelFinalSilhouettePuzzleObject();

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);
};

}  // namespace kel
