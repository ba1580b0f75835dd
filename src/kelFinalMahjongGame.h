// The finale's mahjong: a mahjong game whose cleared board would start its
// final puzzle's win delay instead of ending a level. Nothing in the game
// loads a board into it, starts it or sets its puzzle.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelMahjongGame.h"

namespace kel {

class kelFinalPuzzle;
class kelXMLExtension;

class kelFinalMahjongGame : public kelMahjongGame {
public:
    kelFinalMahjongGame();
    ~kelFinalMahjongGame() override;

    void onLevelReleased() override {}
    // The completion sound, then the puzzle's win delay in its second stage;
    // the application is not told and the game stays cleared.
    void onBoardCleared() override;

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    kelFinalPuzzle* owner = nullptr;
};

}  // namespace kel
