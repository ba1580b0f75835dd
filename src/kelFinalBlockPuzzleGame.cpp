/*
 * Ends a block puzzle as soon as its key block has passed the board's right edge: checkKeyBlockOut
 * makes the test, and complete plays the sound and goes straight to Closing.
 */
#include "src/kelFinalBlockPuzzleGame.h"

#include "engine/xuiSFX.h"
#include "src/kelBlockPuzzleGameBlock.h"
#include "src/kelBlockPuzzleGameBoard.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelFinalBlockPuzzleGame::kelFinalBlockPuzzleGame() : kelBlockPuzzleGame(kelNodeType::FinalBlockPuzzleGame) {}

void kelFinalBlockPuzzleGame::readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& a,
                                             xuiXMLNodeCache& cache) {
    kelBlockPuzzleGame::readAttributes(factory, parent, a, cache);
}

void kelFinalBlockPuzzleGame::onLevelReleased() {}

void kelFinalBlockPuzzleGame::complete() {
    if (completedSound) completedSound->play();
    state = kelBlockGameState::Closing;
}

void kelFinalBlockPuzzleGame::checkKeyBlockOut(kelBlockPuzzleGameBlock* block) {
    kelBlockPuzzleGameBoard* b = board();
    if (!b || !block) return;
    // The edge is the width of the columns plus xoff: with blocks 40 wide, 6 columns and xoff 10,
    // the block is out from x 250 on.
    if (block->getRect(false).x >= b->blockWidth * b->cols + xoff) {
        invalidate();
        complete();
    }
}

}  // namespace kel
