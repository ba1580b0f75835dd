// Resolving a match-three move that clears the whole board of the largest
// sample layout at once (every row one line: the lines found, the
// backgrounds cleared and scored, the items removed, gravity and a refill of
// new items) as a ratio to one full redraw of the match-three screen
// (target: at most 0.5). Runs with SDL's dummy video driver; prints the
// figures, never fails.
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "bench/dummy_display.h"
#include "engine/xuiNodeType.h"
#include "src/kelMatchThreeGame.h"
#include "src/kelMatchThreeGameBoard.h"
#include "src/kelMatchThreeGameItem.h"
#include "src/kelMirelune.h"
#include "src/kelScreenIds.h"

using namespace kel;

namespace {

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// Every row one kind, the kinds alternating down the board: each row is a line
// and no column is.
void lineUpEveryRow(kelMatchThreeGameBoard& board) {
    kelMatchThreeRules& rules = board.rules();
    for (std::int32_t i = 0; i < rules.cellCount(); ++i)
        if (rules.cell(i).exists) rules.createItem(i, (i / rules.cols()) % 2);
}

}  // namespace

int main() {
    kelMirelune app;
    if (!mirbench::openDummyDisplay(app, "match3_cascade", [](kelApplication& a) { a.loadTextsAndScoring(); })) return 0;
    kelMatchThreeGame* game = app.matchThreeGame;
    if (!game) {
        std::fprintf(stderr, "match3_cascade: the main document has no match-three game\n");
        return 0;
    }
    app.loadMatchThreeLevel(u"match3_harbor.mtg");
    game->loadLevel(u"match3_harbor", false, false);
    kelMatchThreeGameBoard* board = game->board();
    if (!board || board->cellCount() == 0) {
        std::fprintf(stderr, "match3_cascade: the sample archive has no harbor layout\n");
        return 0;
    }
    game->setFlags(xuiNodeFlags::Visible, true);
    for (int i = 0; i < 120; ++i) app.tick();

    double resolve = 1e300, redraw = 1e300;
    for (int round = 0; round < 30; ++round) {
        lineUpEveryRow(*board);
        board->rules().state = kelMatchThreeBoardState::Idle;
        const auto t0 = Clock::now();
        board->resolveMatches();
        // The shrinking is the items' animation, not the resolution's work.
        for (kelMatchThreeGameItem* item : board->items()) item->state = kelMatchThreeItemState::Gone;
        board->update(0.0f);  // the cleared items go, the rest falls, new items drop in
        resolve = std::min(resolve, msSince(t0));

        const auto t1 = Clock::now();
        app.root.invalidateAll();
        app.tick();
        redraw = std::min(redraw, msSince(t1));
    }
    std::printf("harbor layout, %d cells: full-board resolution %.3f ms, full redraw %.3f ms, ratio %.2f (target <= 0.5)\n",
                board->cellCount(), resolve, redraw, resolve / redraw);
    app.releaseMatchThreeLevel();
    mirbench::closeDummyDisplay(app);
    return 0;
}
