// What a player does from the start of the game to a new player on the main
// menu, for the tests that play on from there.
#pragma once

#include <string_view>

#include "tests/support/GameKit.h"

namespace kel::test {

// Frames until the predicate holds (at most a minute of game time).
template <class Done>
bool runUntil(GameKit& game, Done done) {
    for (int i = 0; i < 1800 && !done(); ++i) game.advance();
    return done();
}

// The game started and run to its main menu, whose fade has ended.
inline bool startToMainMenu(GameKit& game) {
    game.app.loadOptions();
    if (!game.app.start()) return false;
    return runUntil(game, [&] { return game.app.activeScene == 1 && !game.app.fadeInProgress; });
}

// A new player typed into the menu's new-player dialog; true once it plays.
inline bool createPlayerFromMenu(GameKit& game, std::string_view typed) {
    if (!game.pressButton(u"createPlayerBtn")) return false;
    game.advance(12);
    game.type(typed);
    if (!game.pressButton(u"newPlayerOkBtn")) return false;
    game.advance(12);
    return game.app.profile != nullptr;
}

}  // namespace kel::test
