// The sliding blocks of the finale.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelBlockPuzzleGame.h"

namespace kel {

class kelXMLExtension;

class kelFinalBlockPuzzleGame : public kelBlockPuzzleGame {
public:
    kelFinalBlockPuzzleGame();

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);
};

}  // namespace kel
