// The three-stage finale.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiContainer.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelApplicationLink.h"
#include "src/kelHintTarget.h"
#include "src/kelNode.h"

namespace kel {

namespace kelFinalPuzzleStage {
enum : std::int32_t { Stage1 = 0, Stage2 = 1, Stage3 = 2 };
}

class kelFinalJigSawGame;
class kelFinalMahjongGame;
class kelJigSawGameScrollBox;
class kelXMLExtension;

class kelFinalPuzzle : public kelNode<xuiContainer>, public kelApplicationLink, public kelHintTarget {
public:
    explicit kelFinalPuzzle(std::int32_t type);

    kelFinalJigSawGame* finalJigSawGame = nullptr;
    kelJigSawGameScrollBox* finalJigSawTray = nullptr;

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // The stage 0, 1 or 2.
    std::int32_t stage = 0;

    // Keeps the image "finalanimminisucess" below the puzzle as the success animation.
    void bindSuccessAnimation();
    void resetStage3();
    // Enters the stage and shows the puzzle.
    void setStage(std::int32_t next) { stage = next; }
    // The stages' play comes with the finale; the buttons already call these.
    void enterStage2() {}
    void closeBasketView() {}

    // The pause before the finale is won; the finale's mahjong starts it too.
    void startWinDelay() {
        winElapsed = 0.0f;
        winDelay = kWinDelaySeconds;
        state = kWinDelayState;
    }
    static constexpr float kWinDelaySeconds = 0.75f;
    static constexpr std::int32_t kWinDelayState = 2;
    float winDelay = 0.0f;
    float winElapsed = 0.0f;
    std::int32_t state = 0;
    // The finale's mahjong the hint asks; nothing sets it, and without it a hint does nothing.
    kelFinalMahjongGame* finalMahjong = nullptr;
    void showHint() override;
};

}  // namespace kel
