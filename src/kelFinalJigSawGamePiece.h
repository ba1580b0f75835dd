// One piece of the finale's jigsaw.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelJigSawGamePiece.h"

namespace kel {

class kelXMLExtension;

class kelFinalJigSawGamePiece : public kelJigSawGamePiece {
public:
    kelFinalJigSawGamePiece();

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);
};

}  // namespace kel
