/*
 * Checks the tile-swapping puzzle without any drawing: shuffle, choice, swap, hint and the wait at
 * the end. A first press chooses a tile, a second on another cell begins the swap, and finishSwap
 * exchanges the tiles and returns the cells that have just received their own. A tile that is home
 * is locked, so the helpers must press misplaced ones. Random numbers come from the seeded runtime
 * generator or from a scripted list, which keeps the layouts repeatable.
 */
#include "src/kelTileSwapRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "engine/nblPath.h"

using namespace kel;

namespace {

using Rules = kelTileSwapRules;

// Draws from the shared runtime generator, so a test that needs the same layout on each run calls
// crtSrand first.
kelRandomSource runtime() { return [] { return crtRand(); }; }

// Numbers given in turn, the last one again and again.
kelRandomSource sequence(std::vector<std::int32_t> values) {
    // Each call to sequence starts again at the first number, because the position is stored in
    // the returned function. The list must not be empty.
    return [values, i = std::size_t(0)]() mutable { return values[std::min(i++, values.size() - 1)]; };
}

// Cells are 40 x 30 from (100, 50), so a 3 x 2 grid ends before x 220 and y 110.
Rules::Grid grid(std::int32_t columns, std::int32_t rows) { return {100, 50, columns, rows, 40, 30}; }

// Presses at the centre of a cell.
Rules::Press pressCell(Rules& rules, std::int32_t cell) {
    // Half of 40 x 30, so this hits the centre only for grids made by the helper above.
    return rules.press(rules.cellX(cell) + 20, rules.cellY(cell) + 15);
}

// The cell holding the tile that belongs on cell.
std::int32_t cellOfTile(const Rules& rules, std::int32_t home) {
    // homeOf answers for a cell where its tile belongs; this searches the other way round, and
    // finds nothing only if no tile has that home.
    for (std::int32_t c = 0; c < rules.tileCount(); ++c)
        if (rules.homeOf(c) == home) return c;
    return -1;
}

void swapCells(Rules& rules, std::int32_t a, std::int32_t b) {
    // A failed ASSERT leaves this helper, not the calling test. On success the swap is still
    // running, and the caller has to end it with finishSwap.
    ASSERT_EQ(pressCell(rules, a), Rules::Press::Chosen);
    ASSERT_EQ(pressCell(rules, b), Rules::Press::SwapBegins);
}

TEST(kelTileSwapRules, ShuffleLeavesOnlyTheLastCellWithItsOwnTile) {
    for (std::int32_t n : {2, 3, 4, 9, 12, 48}) {
        for (std::uint32_t seed = 1; seed <= 200; ++seed) {
            crtSrand(seed);
            std::vector<std::int32_t> homes(static_cast<std::size_t>(n));
            // The shuffle starts from the solved order, where every tile lies on its own cell.
            std::iota(homes.begin(), homes.end(), 0);
            Rules::shuffle(homes, runtime());
            // Sorting a copy shows that no tile was lost or doubled, which the check for misplaced
            // tiles alone would not reveal.
            std::vector<std::int32_t> sorted = homes;
            std::sort(sorted.begin(), sorted.end());
            for (std::int32_t i = 0; i < n; ++i) ASSERT_EQ(sorted[i], i) << "not a permutation, n " << n;
            // The last cell is left out because it may keep its own tile. With two tiles that
            // cannot happen: moving the first moves the other too.
            for (std::int32_t i = 0; i + 1 < n; ++i) ASSERT_NE(homes[i], i) << "n " << n << " seed " << seed;
        }
    }
}

TEST(kelTileSwapRules, ShuffleEndsWithAGeneratorStuckOnOneNumber) {
    // A shuffle that drew again until a tile was misplaced would never return here. The negative
    // number also must not lead to an index outside the list.
    for (std::int32_t stuck : {0, 1, 7, 32767, -5}) {
        std::vector<std::int32_t> homes(6);
        std::iota(homes.begin(), homes.end(), 0);
        Rules::shuffle(homes, sequence({stuck}));
        for (std::int32_t i = 0; i + 1 < 6; ++i) EXPECT_NE(homes[i], i) << stuck;
    }
}

TEST(kelTileSwapRules, ATileLeftOnTheLastCellIsHomeFromTheStart) {
    // Two tiles can only swap; a 1 x 1 grid is whole at once.
    Rules two;
    // The only order with cell 0 misplaced is the exchanged one, so both tiles start away from
    // home.
    two.setUp(grid(2, 1), sequence({1}));
    EXPECT_FALSE(two.isHome(0));
    EXPECT_FALSE(two.isHome(1));
    Rules one;
    one.setUp(grid(1, 1), runtime());
    EXPECT_TRUE(one.isHome(0));
    EXPECT_TRUE(one.allHome());
    for (std::uint32_t seed = 1; seed <= 100; ++seed) {
        crtSrand(seed);
        Rules rules;
        rules.setUp(grid(3, 3), runtime());
        // The last cell can start with its own tile, and that tile counts as home at once, without
        // a swap.
        EXPECT_EQ(rules.isHome(8), rules.homeOf(8) == 8);
        for (std::int32_t c = 0; c < 8; ++c) EXPECT_FALSE(rules.isHome(c));
    }
}

TEST(kelTileSwapRules, DurationShrinksWithDistanceAndIsNeverNothing) {
    // The time falls in a straight line with distance and would reach zero at 1176: at 588 half of
    // 0.45 is left. At 5000 the formula is negative, so the shortest time takes over.
    const struct {
        float distance;
        float seconds;
    } rows[] = {
        {0.0f, 0.45f}, {100.0f, 0.45f * (1.0f - 100.0f / 1176.0f)}, {588.0f, 0.225f},
        {1176.0f, kelTileMove::kShortestSeconds}, {5000.0f, kelTileMove::kShortestSeconds},
    };
    for (const auto& row : rows)
        EXPECT_NEAR(kelTileMove::duration(0.45f, row.distance), row.seconds, 1e-5f) << row.distance;

    kelTileMove far;
    // 1200 lies beyond the point where the time runs out, so the tile arrives within a single
    // frame.
    far.begin(0, 0, 1200, 0);
    EXPECT_TRUE(far.step(0.033f));  // the first frame
    EXPECT_EQ(far.x, 1200);

    kelTileMove near;
    near.begin(0, 0, 100, 0);
    EXPECT_FALSE(near.step(0.2f));
    // Positions are cut to whole pixels. If the move takes 0.45 * (1 - 100 / 1176), about 0.41 s,
    // then x is 48 after 0.2 s.
    EXPECT_EQ(near.x, static_cast<std::int32_t>(100.0f * 0.2f / near.seconds));
    EXPECT_TRUE(near.step(0.25f));
    // The elapsed 0.45 s is longer than the move, and the tile still stops exactly on its target.
    EXPECT_EQ(near.x, 100);
    EXPECT_TRUE(near.arrived());
}

TEST(kelTileSwapRules, ChoosingAndSwapping) {
    Rules rules;
    rules.setUp(grid(3, 2), sequence({1}));
    EXPECT_EQ(rules.press(99, 60), Rules::Press::Ignored);             // left of the picture
    EXPECT_EQ(rules.press(100 + 3 * 40, 60), Rules::Press::Ignored);   // right of it
    EXPECT_EQ(pressCell(rules, 2), Rules::Press::Chosen);
    EXPECT_EQ(rules.firstCell(), 2);
    EXPECT_EQ(pressCell(rules, 2), Rules::Press::Ignored);  // the same tile: no cancel
    EXPECT_EQ(rules.state(), Rules::State::Chosen);
    EXPECT_EQ(pressCell(rules, 4), Rules::Press::SwapBegins);
    EXPECT_EQ(rules.secondCell(), 4);
    EXPECT_EQ(pressCell(rules, 0), Rules::Press::Ignored);  // no press while swapping
    // Read while the swap is running: the tiles change cells in finishSwap, not at the second
    // press.
    const std::int32_t onTwo = rules.homeOf(2), onFour = rules.homeOf(4);
    rules.finishSwap();
    EXPECT_EQ(rules.homeOf(2), onFour);
    EXPECT_EQ(rules.homeOf(4), onTwo);
    EXPECT_EQ(rules.state(), Rules::State::Play);
}

TEST(kelTileSwapRules, ScoresEachTileArrivingHome) {
    crtSrand(5);
    Rules rules;
    rules.setUp(grid(4, 3), runtime());
    // A swap that sends nothing home, then tile by tile to the end.
    std::int32_t a = 0, b = -1;
    // Looks for a cell whose tile does not belong on 0 and which is not the home of the tile on 0,
    // so that neither arrives. A home tile is passed over since it cannot be pressed.
    for (std::int32_t c = 1; c < rules.tileCount() && b < 0; ++c)
        if (rules.homeOf(c) != 0 && rules.homeOf(0) != c && !rules.isHome(c)) b = c;
    ASSERT_GE(b, 0);
    swapCells(rules, a, b);
    EXPECT_TRUE(rules.finishSwap().empty());

    std::int32_t arrivals = 0;
    // A last tile that was home from the start never arrives, so it has to be added to the count
    // at the end.
    const std::int32_t startedHome = rules.isHome(11) ? 1 : 0;
    for (std::int32_t home = 0; home < rules.tileCount(); ++home) {
        if (rules.isHome(home)) continue;
        // Cells below home are filled by now and stay so, which means the wanted tile is found
        // further on.
        const std::int32_t from = cellOfTile(rules, home);
        // Has to be asked before the swap: it is true when the two cells hold each other's tiles,
        // so that both arrive together.
        const bool both = rules.homeOf(home) == from;
        swapCells(rules, from, home);
        const std::vector<std::int32_t> arrived = rules.finishSwap();
        std::vector<std::int32_t> expected = {home};
        if (both) expected = {from, home};  // the first cell's tile first
        EXPECT_EQ(arrived, expected);
        arrivals += std::int32_t(arrived.size());
    }
    EXPECT_EQ(arrivals + startedHome, 12);  // every tile scored once
    EXPECT_TRUE(rules.allHome());
    EXPECT_EQ(rules.state(), Rules::State::Solved);
    EXPECT_EQ(pressCell(rules, 0), Rules::Press::Ignored);
}

TEST(kelTileSwapRules, SwappingTwoTilesOntoEachOthersCellsScoresBoth) {
    Rules rules;
    rules.setUp(grid(2, 1), sequence({1}));  // tiles 1, 0
    swapCells(rules, 1, 0);
    // The list follows the presses: cell 1 was pressed first and comes first.
    EXPECT_EQ(rules.finishSwap(), (std::vector<std::int32_t>{1, 0}));
    EXPECT_EQ(rules.state(), Rules::State::Solved);
}

TEST(kelTileSwapRules, AHomeTileCannotBeChosen) {
    Rules rules;
    rules.setUp(grid(3, 1), sequence({1}));  // 1 2 0
    swapCells(rules, 0, 2);                   // 0 2 1: cell 0 home
    EXPECT_EQ(rules.finishSwap(), (std::vector<std::int32_t>{0}));
    EXPECT_EQ(pressCell(rules, 0), Rules::Press::Ignored);
    EXPECT_EQ(rules.choosableAt(rules.cellX(0) + 1, rules.cellY(0) + 1), -1);
    // The tiles on cells 1 and 2 are still misplaced, so a point just inside cell 1 gives that
    // cell.
    EXPECT_EQ(rules.choosableAt(rules.cellX(1) + 1, rules.cellY(1) + 1), 1);
}

TEST(kelTileSwapRules, HintBlinksAMisplacedTileAndTheOneOnItsHome) {
    Rules rules;
    rules.setUp(grid(3, 1), sequence({1}));  // 1 2 0
    swapCells(rules, 0, 2);
    rules.finishSwap();  // 0 2 1: two misplaced
    ASSERT_EQ(rules.requestHint(sequence({0})), Rules::Hint::Shown);
    // Cells 1 and 2 hold each other's tiles, so the hint is this pair whichever of them is drawn.
    // The order depends on the draw, hence the comparison by smaller and larger.
    const std::int32_t cells[2] = {rules.hintCell(0), rules.hintCell(1)};
    EXPECT_EQ(std::min(cells[0], cells[1]), 1);
    EXPECT_EQ(std::max(cells[0], cells[1]), 2);
    EXPECT_EQ(rules.state(), Rules::State::Hint);
    EXPECT_EQ(pressCell(rules, 1), Rules::Press::Ignored);  // no play while it blinks
    EXPECT_EQ(rules.update(1.9f), Rules::Tick::None);
    // 2.01 s in all: the blinking ends by itself and play goes on without a further call.
    EXPECT_EQ(rules.update(0.11f), Rules::Tick::HintEnded);
    EXPECT_EQ(rules.state(), Rules::State::Play);
}

TEST(kelTileSwapRules, HintDuringASwapWaitsForItsEnd) {
    Rules rules;
    rules.setUp(grid(3, 2), sequence({1}));
    swapCells(rules, 0, 1);
    EXPECT_EQ(rules.requestHint(runtime()), Rules::Hint::Waits);
    EXPECT_FALSE(rules.takeWaitingHint());  // still swapping
    EXPECT_EQ(rules.state(), Rules::State::Swapping);
    rules.finishSwap();
    // This reports the waiting request and clears it but shows nothing; the caller has to ask for
    // the hint again.
    EXPECT_TRUE(rules.takeWaitingHint());
    EXPECT_FALSE(rules.takeWaitingHint());  // once
    EXPECT_EQ(rules.requestHint(runtime()), Rules::Hint::Shown);
}

TEST(kelTileSwapRules, HintLetsAChosenTileGoAndIsRefusedOutOfPlay) {
    Rules rules;
    EXPECT_EQ(rules.requestHint(runtime()), Rules::Hint::Refused);  // never set up
    rules.setUp(grid(3, 2), sequence({1}));
    pressCell(rules, 0);
    EXPECT_EQ(rules.requestHint(runtime()), Rules::Hint::Shown);
    // The choice is dropped, so the next press counts as a first one and cannot begin a swap with
    // the old tile.
    EXPECT_EQ(rules.firstCell(), -1);
    // Exactly two seconds end a hint, whereas the wait after solving has to be exceeded.
    rules.update(2.0f);
    EXPECT_EQ(pressCell(rules, 0), Rules::Press::Chosen);  // a fresh choice

    rules.solve();
    EXPECT_EQ(rules.requestHint(runtime()), Rules::Hint::Refused);
    Rules whole;
    whole.setUp(grid(1, 1), runtime());
    EXPECT_EQ(whole.requestHint(runtime()), Rules::Hint::Refused);  // nothing misplaced
}

TEST(kelTileSwapRules, SolvedWaitsTwoSecondsThenCompletesOnce) {
    Rules rules;
    rules.setUp(grid(3, 2), sequence({1}));
    rules.solve();
    EXPECT_EQ(rules.update(1.0f), Rules::Tick::None);
    EXPECT_EQ(rules.update(1.0f), Rules::Tick::None);  // exactly 2: not yet
    EXPECT_EQ(rules.update(0.01f), Rules::Tick::Complete);
    EXPECT_EQ(rules.state(), Rules::State::Idle);
    EXPECT_EQ(rules.update(5.0f), Rules::Tick::None);
    EXPECT_FALSE(rules.solve());  // a skip after the end changes nothing
    EXPECT_EQ(rules.state(), Rules::State::Idle);
    // A game that could not be set up still ends by the skip, once.
    Rules bare;
    EXPECT_TRUE(bare.solve());
    // The first skip has already started the wait, so a second is refused and does not restart it.
    EXPECT_FALSE(bare.solve());
    EXPECT_EQ(bare.update(2.5f), Rules::Tick::Complete);
}

TEST(kelTileSwapRules, EmptyGridHasNoCells) {
    // No columns, no rows, and cells without size: finding a cell must give none in each case
    // instead of dividing by zero.
    for (auto g : {grid(0, 3), grid(3, 0), Rules::Grid{0, 0, 2, 2, 0, 0}}) {
        Rules rules;
        rules.setUp(g, runtime());
        EXPECT_EQ(rules.cellAt(1, 1), -1);
        EXPECT_EQ(rules.press(110, 60), Rules::Press::Ignored);
    }
}

}  // namespace
