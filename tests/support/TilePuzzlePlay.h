// The tile puzzles played in the real game as a player plays them: presses
// on the tiles' pictures through the application's event path, each when the
// game takes input, with the caller's frame step between (which closes the
// notices that come up).
#pragma once

#include <cstdint>

#include "engine/xuiControl.h"
#include "src/kelApplication.h"
#include "src/kelTileGame.h"
#include "src/kelTileGameObject.h"
#include "src/kelTileRotGame.h"
#include "src/kelTileRotGameObject.h"
#include "tests/support/DialogSteps.h"
#include "tests/support/PointerEvents.h"

namespace kel::test {

// A press and release at the centre of the control on the screen.
inline void pressAt(kelApplication& app, xuiControl* control, int button = 1) {
    const xuiRect r = control->getRect(true);
    const int x = r.x + r.w / 2, y = r.y + r.h / 2;
    app.dispatchEvent(motion(x, y));
    app.dispatchEvent(down(x, y, button));
    app.dispatchEvent(up(x, y, button));
}

// Nothing stands between the player and the puzzle.
inline bool takesInput(const kelApplication& app) { return !app.fadeInProgress && app.dialogState == 0; }

// Swaps each misplaced tile onto its own cell, two presses a swap, until the
// picture is whole; true once the game has ended its play.
template <class Step>
bool playTileSwap(kelApplication& app, Step&& step) {
    kelTileGame* game = app.tileGame;
    if (!game) return false;
    using State = kelTileSwapRules::State;
    for (int swaps = 0; swaps < 400; ++swaps) {
        if (!stepUntil(step, [&] {
                return (game->rules().state() == State::Play && takesInput(app)) || game->rules().allHome();
            }))
            return false;
        if (game->rules().allHome()) break;
        std::int32_t cell = 0;
        while (game->rules().isHome(cell)) ++cell;
        const std::int32_t home = game->rules().homeOf(cell);
        pressAt(app, game->tileOn(cell));
        step();
        pressAt(app, game->tileOn(home));
        step();
    }
    return game->rules().state() == State::Solved;
}

// Turns each tile upright, a quarter a press (the right button for the
// three-quarter turn), until every row is done; true once the game has ended
// its play.
template <class Step>
bool playTileRotation(kelApplication& app, Step&& step) {
    kelTileRotGame* game = app.tileRotGame;
    if (!game) return false;
    using State = kelTileRotRules::State;
    for (std::int32_t cell = 0; cell < game->tileCount(); ++cell) {
        for (int turns = 0; turns < 4; ++turns) {
            if (!stepUntil(step, [&] {
                    return (game->rules().state() == State::Play && takesInput(app)) ||
                           game->rules().state() == State::Solved;
                }))
                return false;
            const float angle = game->rules().angle(cell);
            if (game->rules().isDone(cell) || kelTileRotRules::upright(angle)) break;
            pressAt(app, game->tileOn(cell), angle == 270.0f ? 4 : 1);
            step();
        }
    }
    return game->rules().state() == State::Solved;
}

}  // namespace kel::test
