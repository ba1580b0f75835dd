// A player of the match-three game in the running game: closes the help
// bubbles and the no-moves notice as they come and swaps, by the mouse, the
// pair whose line uncovers the most cells still to clear.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "src/kelMatchThreeGame.h"
#include "src/kelMatchThreeGameBoard.h"
#include "src/kelMatchThreeGameTile.h"
#include "src/kelLeaveDialog.h"
#include "src/kelMiniGameDoors.h"
#include "src/kelMatchThreeRules.h"
#include "tests/support/GameKit.h"
#include "tests/support/PointerEvents.h"

namespace kel::test {

struct MatchThreeMove {
    std::int32_t a = -1, b = -1;
};

// The swap that would line up the most uncleared cells; any swap that makes
// a line when none uncovers one; none when no swap makes a line.
inline MatchThreeMove bestMatchThreeMove(const kelMatchThreeRules& board) {
    MatchThreeMove best;
    std::int32_t bestGain = -(1 << 30);
    for (std::int32_t r = 0; r < board.rows(); ++r) {
        for (std::int32_t c = 0; c < board.cols(); ++c) {
            for (auto [dr, dc] : {std::pair{0, 1}, std::pair{1, 0}}) {
                const auto* p = board.cellAt(r, c);
                const auto* q = board.cellAt(r + dr, c + dc);
                if (!p || !q || !p->hasItem || !q->hasItem) continue;
                kelMatchThreeRules trial = board;
                trial.view = nullptr;
                const std::int32_t a = trial.index(r, c), b = trial.index(r + dr, c + dc);
                trial.swapItems(a, b);
                if (!trial.swapMakesLine(a, b)) continue;
                // Cells still to clear that the line, or a bomb in it, reaches.
                std::vector<bool> reached(static_cast<std::size_t>(trial.cellCount()), false);
                auto reach = [&](std::int32_t row, std::int32_t col) {
                    if (trial.cellAt(row, col)) reached[static_cast<std::size_t>(trial.index(row, col))] = true;
                };
                for (std::int32_t i = 0; i < trial.cellCount(); ++i) {
                    const auto& cell = trial.cell(i);
                    if (!cell.exists || !cell.hasItem) continue;
                    const std::int32_t row = i / trial.cols(), col = i % trial.cols();
                    if (trial.rowRunLength(row, cell.type, col, true) < 2 && trial.columnRunLength(col, cell.type, row, true) < 2)
                        continue;
                    reach(row, col);
                    if (!cell.armed) continue;
                    if (cell.powerUp != kelMatchThreePowerUp::Horizontal)
                        for (std::int32_t r2 = 0; r2 < trial.rows(); ++r2) reach(r2, col);
                    if (cell.powerUp != kelMatchThreePowerUp::Vertical)
                        for (std::int32_t c2 = 0; c2 < trial.cols(); ++c2) reach(row, c2);
                }
                // Lines that uncover nothing are worth the more the nearer they
                // come to a cell still to clear: cascades and refills start there.
                std::int32_t gain = 0, nearest = 1 << 20;
                for (std::int32_t i = 0; i < trial.cellCount(); ++i) {
                    if (!trial.cell(i).exists || trial.cell(i).background != kelMatchThreeBackground::Normal) continue;
                    if (reached[static_cast<std::size_t>(i)]) ++gain;
                    for (std::int32_t j = 0; j < trial.cellCount(); ++j)
                        if (reached[static_cast<std::size_t>(j)])
                            nearest = std::min(nearest, std::abs(i / trial.cols() - j / trial.cols()) +
                                                            std::abs(i % trial.cols() - j % trial.cols()));
                }
                gain = gain * 1000 - std::min(nearest, 999);
                if (gain > bestGain) {
                    bestGain = gain;
                    best = {a, b};
                }
            }
        }
    }
    return best;
}

// The doors have slid away, or there are none that slide.
inline bool doorsOpen(GameKit& game) {
    return !game.app.miniGameDoors || game.app.miniGameDoors->state == 0 || game.app.areMiniGameDoorsOpen();
}

inline void clickCell(GameKit& game, kelMatchThreeGameTile* cell) {
    const xuiRect r = cell->getRect(true);
    const int x = r.x + r.w / 2, y = r.y + r.h / 2;
    game.app.dispatchEvent(motion(x, y));
    game.app.dispatchEvent(down(x, y));
    game.app.dispatchEvent(up(x, y));
    game.advance();
}

// Plays until the game has handed its level back (its state inactive
// again); false when that takes more than maxMoves swaps. moves counts them.
inline bool playMatchThreeToEnd(GameKit& game, int maxMoves, int* moves = nullptr) {
    kelMatchThreeGame* m3 = game.app.matchThreeGame;
    if (!m3) return false;
    int made = 0;
    int idleFrames = 0;
    for (int frame = 0; frame < 200000; ++frame) {
        if (moves) *moves = made;
        const std::int32_t state = m3->state();
        if (state == kelMatchThreeGameState::Inactive) return true;
        if (game.app.fadeInProgress || !doorsOpen(game)) {
            game.advance();
            continue;
        }
        if (GameKit::dialogState(game.app.timeWarningDlg) == kelDialogOpenState::Open) {
            game.pressButton(u"timeWarningOkBtn");
            continue;
        }
        if (GameKit::dialogState(game.app.matchThreeGameNoMoreMovesDlg) == kelDialogOpenState::Open) {
            game.pressButton(u"match3NoMoreMovesOkBtn");
            continue;
        }
        if (state == kelMatchThreeGameState::FirstHelp) {
            game.app.dispatchEvent(down(512, 300));
            game.app.dispatchEvent(up(512, 300));
            game.advance();
            continue;
        }
        if (state == kelMatchThreeGameState::SecondHelp) {
            game.pressButton(u"match3Help2OkBtn");
            continue;
        }
        if (state == kelMatchThreeGameState::Picked) {
            // A pick left standing is let go by a press beside the board.
            game.app.dispatchEvent(down(4, 4));
            game.app.dispatchEvent(up(4, 4));
            game.advance();
            continue;
        }
        kelMatchThreeGameBoard* board = m3->board();
        if (state != kelMatchThreeGameState::Idle || !board || game.app.dialogState != 0) {
            idleFrames = 0;
            game.advance();
            continue;
        }
        // A player looks at the settled board a moment before the next move.
        if (++idleFrames < 3) {
            game.advance();
            continue;
        }
        idleFrames = 0;
        const MatchThreeMove move = bestMatchThreeMove(board->rules());
        if (move.a < 0) {
            game.advance();
            continue;
        }
        if (made >= maxMoves) return false;
        ++made;
        clickCell(game, board->cellOf(move.a));
        clickCell(game, board->cellOf(move.b));
    }
    return false;
}

}  // namespace kel::test
