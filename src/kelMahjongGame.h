// The mahjong solitaire game.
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

class kelMahjongGame : public kelNode<xuiContainer>, public kelApplicationLink, public kelMiniGameLevel {
public:
    explicit kelMahjongGame(std::int32_t type);

    void loadLevel(const std::u16string& levelName) { recordSetUp(levelName); }
    // The remaining tiles fade out (the skip action).
    void solve() { recordFinish(); }
    // The pairs that can be taken off the board as it stands.
    std::int32_t availablePairs() const { return 0; }

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // "numbonuslevels": the levels of the bonus series.
    std::int32_t numBonusLevels = 0;

    // The play of the board comes with the game: the button handling already
    // reshuffles the tiles and starts the board's intro through these.
    void shuffle() {}
    void startIntro() {}
};

}  // namespace kel
