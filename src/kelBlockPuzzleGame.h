// The sliding-blocks game.
#pragma once

#include <cstdint>
#include <string>

#include "engine/xmlParser.h"
#include "engine/xuiContainer.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelApplicationLink.h"
#include "src/kelMiniGameLevel.h"
#include "src/kelNode.h"

namespace kel {

class kelXMLExtension;

class kelBlockPuzzleGame : public kelNode<xuiContainer>, public kelApplicationLink, public kelMiniGameLevel {
public:
    explicit kelBlockPuzzleGame(std::int32_t type);

    void loadLevel(const std::u16string& levelName) { recordSetUp(levelName); }

    // Finishes the game as if won (the skip action).
    void complete() { recordFinish(); }
    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);
};

}  // namespace kel
