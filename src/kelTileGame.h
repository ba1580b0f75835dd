// The tile-swap game.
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

class kelTileGame : public kelNode<xuiContainer>, public kelApplicationLink, public kelMiniGameLevel {
public:
    kelTileGame();

    void setUp(const std::u16string& levelName) { recordSetUp(levelName); }

    // Finishes the game as if won (the skip action).
    void solve() { recordFinish(); }
    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // Removes and deletes the tiles.
    void releaseTiles();
};

}  // namespace kel
