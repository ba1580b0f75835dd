/*
 * Turns a cleared board into the completion sound and the owning puzzle's win delay.
 */
#include "src/kelFinalMahjongGame.h"

#include "src/kelFinalPuzzle.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelFinalMahjongGame::kelFinalMahjongGame() : kelMahjongGame(kelNodeType::FinalMahjongGame) {}

kelFinalMahjongGame::~kelFinalMahjongGame() = default;

void kelFinalMahjongGame::readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& a,
                                         xuiXMLNodeCache& cache) {
    kelMahjongGame::readAttributes(factory, parent, a, cache);
}

void kelFinalMahjongGame::onBoardCleared() {
    playSound(kelMahjongSound::Completion);
    // Without an owner, or with the puzzle at another stage than Stage2, the sound is all that
    // happens.
    if (owner && owner->stage == kelFinalPuzzleStage::Stage2) owner->startWinDelay();
}

}  // namespace kel
