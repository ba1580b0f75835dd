/*
 * Checks the match-three rules without pictures or time: Board turns rows of letters into cells
 * and items, and FakeView stands in for the display, recording what the rules report and answering
 * that animations are over. Tests either call single steps, such as resolveMatches and
 * stepWaitingCells, or let update() run the states until the board is idle. Scores carry pixel
 * positions, which follow from cells 50 wide. Random choices come from a seeded generator, so each
 * run repeats.
 */
#include "src/kelMatchThreeRules.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace kel;

namespace {

constexpr std::int32_t kTile = 50;

// A view whose animations end at once, unless a blast holds a cell.
struct FakeView : kelMatchThreeView {
    struct Score {
        std::int32_t x, y, run, cleared, cascades;
        bool operator==(const Score&) const = default;
    };
    std::vector<Score> scores;
    std::vector<std::int32_t> sounds;
    std::vector<std::int32_t> hinted;
    // itemGone answers from this list, so an item counts as gone the moment its scaling out is
    // asked for. The view never empties the list, so the cell stays gone for later items too.
    std::vector<std::int32_t> scaledOut;
    std::vector<std::int32_t> blastFrames;  // current frame of each started blast
    std::vector<std::int32_t> blastCells;
    std::int32_t noMoves = 0;
    std::int32_t cascadeSteps = 0;
    bool hold = false;  // answers the cascade with a hold

    void itemCreated(std::int32_t, std::int32_t, bool) override {}
    void itemFalls(std::int32_t, std::int32_t) override {}
    void itemsSwapped(std::int32_t, std::int32_t) override {}
    void itemScaleOut(std::int32_t cell, bool) override { scaledOut.push_back(cell); }
    void itemArmed(std::int32_t, bool) override {}
    void itemDeleted(std::int32_t) override {}
    void itemHint(std::int32_t cell) override { hinted.push_back(cell); }
    void itemPulse(std::int32_t, bool) override {}
    void powerUpChanged(std::int32_t) override {}
    void backgroundCleared(std::int32_t, bool) override {}
    void backgroundSwept(std::int32_t) override {}
    void playSound(std::int32_t sound) override { sounds.push_back(sound); }
    void score(std::int32_t x, std::int32_t y, std::int32_t run, std::int32_t cleared, std::int32_t cascades) override {
        scores.push_back({x, y, run, cleared, cascades});
    }
    void itemsReordered() override {}
    // frames is written back as the blast's length, 10 here, from which the due frame of each cell
    // follows. The returned number is the blast's index in blastFrames, where a test can move it
    // on by hand.
    std::int32_t startBlast(std::int32_t cell, std::int32_t, std::int32_t& frames) override {
        frames = 10;
        blastFrames.push_back(0);
        blastCells.push_back(cell);
        return static_cast<std::int32_t>(blastFrames.size()) - 1;
    }
    std::int32_t blastFrame(std::int32_t blast) const override { return blastFrames[static_cast<std::size_t>(blast)]; }
    bool removeFinishedBlasts(std::vector<std::int32_t>&) override { return true; }
    bool itemSettled(std::int32_t) const override { return true; }
    bool itemGone(std::int32_t cell) const override {
        return std::find(scaledOut.begin(), scaledOut.end(), cell) != scaledOut.end();
    }
    bool itemClearRequested(std::int32_t) const override { return false; }
    bool itemFalling(std::int32_t) const override { return false; }
    bool continueCascade() override { return !hold; }
    void cascadeStep() override { ++cascadeSteps; }
    void noMoreMoves() override { ++noMoves; }
    void fadeBackgroundPictures() override {}
    bool backgroundPicturesFaded() const override { return true; }
};

// A board from rows of letters: A.. are kinds 0.. (numbers 1..), '#' a hole,
// '-' an empty cell. Six kinds; cells at (col x 50, row x 50), 50 wide.
struct Board {
    // The rules hold a pointer to view and a lambda bound to this object, so a Board must stay
    // where it was built: a copy would go on using the first one's view and generator.
    kelMatchThreeRules rules;
    FakeView view;
    std::mt19937 generator{7};

    explicit Board(const std::vector<std::string>& grid, std::int32_t kindCount = 6) {
        for (std::int32_t k = 0; k < kindCount; ++k) rules.kinds.push_back({true, true, k + 1});
        rules.view = &view;
        rules.tileW = rules.tileH = kTile;
        rules.random = [this] { return std::uniform_real_distribution<float>(0.0f, 1.0f)(generator); };
        const auto rows = static_cast<std::int32_t>(grid.size());
        // The width comes from the first row, so the others must be as long; a shorter one would
        // be read past its end.
        const auto cols = rows ? static_cast<std::int32_t>(grid[0].size()) : 0;
        rules.setUp(rows, cols);
        for (std::int32_t r = 0; r < rows; ++r) {
            for (std::int32_t c = 0; c < cols; ++c) {
                const char ch = grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
                // A hole gets no cell at all, while '-' adds a cell and leaves it without an item
                // for fill() to supply.
                if (ch == '#') continue;
                rules.addCell(r, c, c * kTile, r * kTile, kTile, kTile);
                // The letter gives the kind's index, but a cell's type holds the kind's number,
                // one more: E is index 4 and type 5.
                if (ch != '-') rules.createItem(rules.index(r, c), ch - 'A');
            }
        }
    }
    std::int32_t at(std::int32_t r, std::int32_t c) const { return rules.index(r, c); }
    const kelMatchThreeRules::Cell& cell(std::int32_t r, std::int32_t c) const { return rules.cell(at(r, c)); }
    // Runs the board's states until it is idle again.
    void settle() {
        // The cap keeps a board that never rests from hanging the test. settle() then returns
        // silently, so it is up to the caller to check the outcome.
        for (int frame = 0; frame < 1000 && rules.state != kelMatchThreeBoardState::Idle; ++frame) rules.update();
    }
    // Looks from every cell along its row and its column. The pointer is tested before it is used
    // and empty cells are passed over, so their type is never read.
    bool anyLine() const {
        for (std::int32_t r = 0; r < rules.rows(); ++r)
            for (std::int32_t c = 0; c < rules.cols(); ++c)
                if (const auto* p = rules.cellAt(r, c); p && p->hasItem &&
                    (rules.rowRunLength(r, p->type, c, true) >= 2 || rules.columnRunLength(c, p->type, r, true) >= 2))
                    return true;
        return false;
    }
};

// Swapping the B at (3, 2) with the A below it fills row 3 with A from column 0 to 3, a run of
// four.
const std::vector<std::string> kTutorialRows = {
    "CDEFCD",
    "DEFCDE",
    "EFCDEF",
    "AABAFC",
    "FCAECD",
    "CDEFDE",
};

TEST(kelMatchThreeRules, SwappedRowOfFourGetsTheHorizontalPowerUpAndOneScore) {
    Board b(kTutorialRows);
    const std::int32_t first = b.at(3, 2), second = b.at(4, 2);
    b.rules.swapItems(first, second);
    ASSERT_TRUE(b.rules.swapMakesLine(first, second));
    // Runs before resolveMatches so that the power-up goes to the swapped cell (3, 2); in a
    // cascade the leftmost cell of the run would get it.
    b.rules.createPowerUpsAfterSwap(first, second);
    EXPECT_EQ(b.cell(3, 2).powerUp, kelMatchThreePowerUp::Horizontal);
    // The run ends at x = 200; taking off half its width, 4 x 50 / 2 = 100, puts the score over
    // its middle, at (100, 150).
    b.rules.resolveMatches();

    // One call: run 4, four backgrounds cleared, scored where the run ends.
    EXPECT_EQ(b.view.scores, (std::vector<FakeView::Score>{{200 - 4 * kTile / 2, 150, 4, 4, 0}}));
    EXPECT_TRUE(b.cell(3, 2).armed);
    // Column 2 is not in the list: its item stays as the armed power-up, though its background is
    // cleared like the others.
    EXPECT_EQ(b.view.scaledOut, (std::vector<std::int32_t>{b.at(3, 0), b.at(3, 1), b.at(3, 3)}));
    for (std::int32_t c = 0; c < 4; ++c) EXPECT_EQ(b.cell(3, c).background, kelMatchThreeBackground::Cleared);
    EXPECT_EQ(b.rules.state, kelMatchThreeBoardState::Clearing);
}

TEST(kelMatchThreeRules, PowerUpPlacement) {
    struct Case {
        const char* what;
        std::vector<std::string> grid;
        bool afterSwap;
        std::vector<std::pair<std::int32_t, std::int32_t>> cells;  // (index, kind)
    };
    // Indexes are row x width + column: 7 on a board five wide is (1, 2), and 1 * 3 on one three
    // wide is (1, 0).
    const std::vector<Case> cases = {
        {"cascade vertical five: both on top, vertical below",
         {"ACD", "ADC", "ACD", "ADC", "ACD", "DCE"}, false,
         {{0 * 3, kelMatchThreePowerUp::Both}, {1 * 3, kelMatchThreePowerUp::Vertical}, {2 * 3, kelMatchThreePowerUp::None}}},
        {"cascade horizontal five: both on its leftmost cell",
         {"CDCDC", "AAAAA", "DCDCD"}, false,
         {{5, kelMatchThreePowerUp::Both}, {7, kelMatchThreePowerUp::None}}},
        {"swapped horizontal five: both on the swapped cell",
         {"CDCDC", "AAAAA", "DCDCD"}, true,
         {{5, kelMatchThreePowerUp::None}, {7, kelMatchThreePowerUp::Both}}},
        {"cascade row of four: horizontal on its leftmost cell",
         {"CDCDC", "DAAAA", "CDCDC"}, false,
         {{6, kelMatchThreePowerUp::Horizontal}}},
        {"a hole splits a run of five",
         {"CDCDC", "AA#AA", "DCDCD"}, false,
         {{5, kelMatchThreePowerUp::None}, {8, kelMatchThreePowerUp::None}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Board b(c.grid);
        // No swap is made; naming cell 7 twice only tells where the moved item is, the middle of
        // the five.
        if (c.afterSwap) b.rules.createPowerUpsAfterSwap(7, 7);
        else b.rules.createPowerUps();
        for (auto [cell, kind] : c.cells) EXPECT_EQ(b.rules.cell(cell).powerUp, kind) << cell;
    }
}

TEST(kelMatchThreeRules, CascadeFiveScoresOnceWithItsCascadeCount) {
    Board b({"ACD", "ADC", "ACD", "ADC", "ACD", "DCE"});
    b.rules.cascadeCount = 1;
    // resolveMatches places and arms the power-ups itself here, on the top two cells. The run ends
    // at y = 250, so the score sits at 250 - 125 = 125, the middle of the column.
    b.rules.resolveMatches();
    EXPECT_EQ(b.view.scores, (std::vector<FakeView::Score>{{0, 250 - 5 * kTile / 2, 5, 5, 1}}));
    EXPECT_TRUE(b.cell(0, 0).armed);
    EXPECT_TRUE(b.cell(1, 0).armed);
    EXPECT_FALSE(b.cell(2, 0).armed);
}

TEST(kelMatchThreeRules, SeparateVerticalLinesScoreOnlyInTheColumnWalk) {
    // Three vertical lines; their backgrounds are counted by the row walk
    // and go with the first run scored after them.
    Board b({"ACADAE", "ADAEAC", "ACADAE", "DEFCDF"});
    // Nine cells are cleared in all. The first run scored takes the whole 9 and the other two
    // report 0, so no background is counted twice.
    b.rules.resolveMatches();
    EXPECT_EQ(b.view.scores, (std::vector<FakeView::Score>{{0, 150 - 75, 3, 9, 0},
                                                           {100, 150 - 75, 3, 0, 0},
                                                           {200, 150 - 75, 3, 0, 0}}));
}

TEST(kelMatchThreeRules, RunEndingAtAHoleInTheLastColumnStillScores) {
    // The As fill columns 2 to 4 and only a hole follows, so the hole itself has to close the run;
    // no other item comes that could.
    Board b({"CDCDC#", "DCAAA#", "CDCDE#"});
    b.rules.resolveMatches();
    ASSERT_EQ(b.view.scores.size(), 1u);
    EXPECT_EQ(b.view.scores[0].run, 3);
}

TEST(kelMatchThreeRules, BlastFramesSweepOutwardAndABombReachedIsDisarmed) {
    // A vertical bomb at (2, 1) lies in a row line; a second bomb at (4, 1) is in its reach.
    Board b({"CDC", "DCD", "AAA", "CEC", "FFF", "CDC"});
    b.rules.cell(b.at(2, 1)).powerUp = kelMatchThreePowerUp::Vertical;
    b.rules.cell(b.at(2, 1)).armed = true;
    b.rules.cell(b.at(4, 1)).powerUp = kelMatchThreePowerUp::Horizontal;
    b.rules.cell(b.at(4, 1)).armed = true;
    b.rules.resolveMatches();

    ASSERT_EQ(b.view.blastFrames.size(), 2u);  // up and down only: the reached bomb never goes off
    // A cell d steps from the bomb is due at frame 10 - 6 + d - 1: rows 1 and 3 at 4, rows 0 and 4
    // at 5, row 5 at 6.
    const struct {
        std::int32_t row, frame;
    } reach[] = {{1, 10 - 6 + 0}, {0, 10 - 6 + 1}, {3, 10 - 6 + 0}, {4, 10 - 6 + 1}, {5, 10 - 6 + 2}};
    for (const auto& r : reach) {
        EXPECT_TRUE(b.cell(r.row, 1).waitingBlast) << r.row;
        EXPECT_EQ(b.cell(r.row, 1).blastFrame, r.frame) << r.row;
        // Row 4 is itself a line of Fs, so its mark may hold more than Blast and is not compared.
        if (r.row != 4) {
            EXPECT_EQ(b.rules.mark(b.at(r.row, 1)), kelMatchThreeMark::Blast) << r.row;
        }
    }
    // Disarmed as soon as the blast is aimed at it, before any frame reaches it, which keeps it
    // from starting a blast of its own.
    EXPECT_FALSE(b.cell(4, 1).armed);
    EXPECT_EQ(b.rules.mark(b.at(2, 1)), kelMatchThreeMark::Line | kelMatchThreeMark::Blast);

    // Frame 4 reaches the first cell each way, and no further.
    b.view.blastFrames = {4, 4};
    b.rules.stepWaitingCells();
    EXPECT_FALSE(b.cell(1, 1).waitingBlast);
    EXPECT_FALSE(b.cell(3, 1).waitingBlast);
    EXPECT_TRUE(b.cell(0, 1).waitingBlast);
    EXPECT_TRUE(b.cell(4, 1).waitingBlast);
    // Frame 9 is past 6, the latest frame any of these cells waits for, so one step releases all
    // that are left.
    b.view.blastFrames = {9, 9};
    b.rules.stepWaitingCells();
    EXPECT_EQ(b.cell(4, 1).powerUp, kelMatchThreePowerUp::None);
    EXPECT_EQ(b.cell(5, 1).background, kelMatchThreeBackground::Cleared);
}

TEST(kelMatchThreeRules, DeletedBlastIsUnlinkedFromWaitingCells) {
    struct DroppingView : FakeView {
        bool removeFinishedBlasts(std::vector<std::int32_t>& gone) override {
            for (std::size_t i = 0; i < blastFrames.size(); ++i) gone.push_back(static_cast<std::int32_t>(i));
            return true;
        }
    };
    Board b({"CDC", "AAA", "CEC", "DFD"});
    DroppingView view;
    b.rules.view = &view;
    b.rules.cell(b.at(1, 1)).powerUp = kelMatchThreePowerUp::Vertical;
    b.rules.cell(b.at(1, 1)).armed = true;
    b.rules.resolveMatches();
    ASSERT_TRUE(b.cell(3, 1).waitingBlast);
    // The cell two below the bomb is still waiting when its blast is deleted. The link becomes -1,
    // so the next step has no old blast to ask about and releases the cell at once.
    EXPECT_TRUE(b.rules.removeFinishedBlasts());
    EXPECT_EQ(b.cell(3, 1).blast, -1);
    b.rules.stepWaitingCells();
    EXPECT_FALSE(b.cell(3, 1).waitingBlast);
}

TEST(kelMatchThreeRules, FillsHaveNoLinesOverManySeeds) {
    const std::vector<std::string> layout = {"#------#", "--------", "---##---", "--------",
                                             "--------", "---##---", "--------", "#------#"};
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        Board b(layout, 5 + static_cast<std::int32_t>(seed % 3));
        // Seeded again after the constructor; this takes effect because the rules' random function
        // reads this same member.
        b.generator.seed(seed);
        b.rules.fill();
        ASSERT_FALSE(b.anyLine()) << seed;
        for (std::int32_t i = 0; i < b.rules.cellCount(); ++i)
            ASSERT_EQ(b.rules.cell(i).hasItem, b.rules.cell(i).exists) << seed;
    }
}

TEST(kelMatchThreeRules, FillWithFewKindsEnds) {
    // With one kind every full row is a line, so a fill that insisted on avoiding lines would
    // never end. All cells must be filled even then; a board without lines is asked for only from
    // three kinds up.
    for (std::int32_t kinds : {1, 2, 3}) {
        Board b({"------", "------", "------", "------"}, kinds);
        b.rules.fill();
        for (std::int32_t i = 0; i < b.rules.cellCount(); ++i) EXPECT_TRUE(b.rules.cell(i).hasItem);
        if (kinds >= 3) {
            EXPECT_FALSE(b.anyLine()) << kinds;
        }
    }
}

TEST(kelMatchThreeRules, MoveSearchOrderAndHoles) {
    struct Case {
        const char* what;
        std::vector<std::string> grid;
        std::int32_t row, col;
        std::int32_t expected;  // index or -1
    };
    const std::vector<Case> cases = {
        // (1, 2) holds A: moving left makes A A A in row 1, moving right too; left wins.
        {"left before right", {"CDCDCDC", "AAEAEAA", "DCDCDCD"}, 1, 3, 1 * 7 + 2},
        {"right when left makes nothing", {"CDCDCD", "CEACAA", "DCDCDC"}, 1, 2, 1 * 6 + 3},
        {"above", {"AACDC", "DEAFD", "CCDCD"}, 1, 2, 0 * 5 + 2},
        {"below into a column", {"CDC", "DAD", "CEC", "DAD", "CAC"}, 1, 1, 2 * 3 + 1},
        {"a hole stops the line", {"CDCDCD", "AA#EAD", "DCDCDC"}, 1, 4, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Board b(c.grid);
        // findSwapFor takes the column before the row and returns the cell to swap with: 1 * 7 + 2
        // = 9 is (1, 2) on a board seven wide.
        EXPECT_EQ(b.rules.findSwapFor(c.col, c.row), c.expected);
        EXPECT_FALSE(b.rules.cell(b.at(c.row, c.col)).excluded);
    }
}

TEST(kelMatchThreeRules, HintPairOrNoMoreMovesDialog) {
    Board moves({"CDCDCD", "CEACAA", "DCDCDC"});
    std::int32_t a = -1, b = -1;
    ASSERT_TRUE(moves.rules.showHint(a, b));
    // On a board six wide a % 6 is the column and a / 6 the row, so searching again from the first
    // cell must name the second.
    EXPECT_EQ(moves.rules.findSwapFor(a % 6, a / 6), b);
    EXPECT_EQ(moves.view.hinted, (std::vector<std::int32_t>{a, b}));
    EXPECT_EQ(moves.view.noMoves, 0);

    Board stuck({"CDE", "DEC", "ECD"}, 3);
    ASSERT_TRUE(stuck.rules.hasNoMoves());
    EXPECT_FALSE(stuck.rules.showHint(a, b));
    EXPECT_EQ(stuck.view.noMoves, 1);

    // No hint while a move is resolved.
    moves.rules.state = kelMatchThreeBoardState::Clearing;
    // False here means busy, not stuck: noMoreMoves must not be called while the board is
    // clearing.
    EXPECT_FALSE(moves.rules.showHint(a, b));
    EXPECT_EQ(moves.view.noMoves, 0);
}

TEST(kelMatchThreeRules, GravityCarriesPowerUpsAndRefillsEveryCell) {
    Board b({"CDF", "DEC", "AAA", "DFD"});
    b.rules.cell(b.at(1, 1)).powerUp = kelMatchThreePowerUp::Vertical;  // on the E above the line
    b.rules.resolveMatches();
    // One update removes the As and lets the items above fall. The E goes from (1, 1) to (2, 1)
    // with its power-up, and the D that follows into (1, 1) brings none.
    b.rules.update();  // clearing: items gone, gravity
    EXPECT_EQ(b.rules.state, kelMatchThreeBoardState::Cascading);
    EXPECT_EQ(b.cell(2, 1).powerUp, kelMatchThreePowerUp::Vertical);
    EXPECT_EQ(b.cell(1, 1).powerUp, kelMatchThreePowerUp::None);
    EXPECT_EQ(b.cell(2, 1).type, 5);
    b.settle();
    for (std::int32_t i = 0; i < b.rules.cellCount(); ++i) EXPECT_TRUE(b.rules.cell(i).hasItem);
    EXPECT_FALSE(b.anyLine());
}

TEST(kelMatchThreeRules, CascadesCountAndTheHoldStopsThem) {
    // Clearing row 1 drops column 0's A onto two As: a cascade.
    Board b({"ADC", "EEE", "AFD", "ACF"});
    b.rules.resolveMatches();
    b.settle();
    // At least one, since the random refill may set off further cascades.
    EXPECT_GE(b.view.cascadeSteps, 1);
    ASSERT_GE(b.view.scores.size(), 2u);
    EXPECT_EQ(b.view.scores[0].cascades, 0);
    EXPECT_EQ(b.view.scores[1].cascades, 1);

    Board held({"ADC", "EEE", "AFD", "ACF"});
    // With the hold the board goes idle although a line still lies on it, so only the first score
    // is made.
    held.view.hold = true;
    held.rules.resolveMatches();
    held.settle();
    EXPECT_EQ(held.view.cascadeSteps, 0);
    EXPECT_EQ(held.view.scores.size(), 1u);
    EXPECT_TRUE(held.anyLine());  // the game resolves it when it lets go
}

TEST(kelMatchThreeRules, SweepEndsFinishedAndWinCountsExistingCells) {
    Board b({"CD#", "DCD"});
    EXPECT_FALSE(b.rules.countClearedTiles(5));
    for (std::int32_t i = 0; i < b.rules.cellCount(); ++i)
        if (b.rules.cell(i).exists) b.rules.cell(i).background = kelMatchThreeBackground::Cleared;
    // Five cells exist on this board of two by three; the hole is not counted, so a goal of 5 is
    // met and one of 6 is not.
    EXPECT_TRUE(b.rules.countClearedTiles(5));
    EXPECT_FALSE(b.rules.countClearedTiles(6));
    b.rules.state = kelMatchThreeBoardState::Sweeping;
    for (int i = 0; i < 5; ++i) b.rules.update();
    EXPECT_EQ(b.rules.state, kelMatchThreeBoardState::Finished);
    EXPECT_EQ(b.view.scaledOut.size(), 5u);
}

TEST(kelMatchThreeRules, TutorialFillAndPointBetween) {
    Board b({"------", "------", "------", "------", "------", "------"});
    // Set before fill(), which then lays out the same pattern as kTutorialRows: three equal items
    // in row 3 and a fourth just below the gap at (3, 2).
    b.rules.tutorial = true;
    b.rules.fill();
    EXPECT_EQ(b.rules.state, kelMatchThreeBoardState::Idle);
    for (std::int32_t c : {0, 1, 3}) EXPECT_EQ(b.cell(3, c).type, 4);
    EXPECT_EQ(b.cell(4, 2).type, 4);
    EXPECT_EQ(b.cell(3, 2).type, 3);
    std::int32_t x = 0, y = 0, a = 0, c = 0;
    // The pair is written into a and c. The point between them is the middle of their shared edge:
    // x = 100 + 25 = 125 and y = 200, where row 3 meets row 4.
    b.rules.startTutorialHint(a, c);
    b.rules.pointBetween(a, c, x, y);
    EXPECT_EQ(x, 2 * kTile + kTile / 2);
    EXPECT_EQ(y, 4 * kTile);
    // For cells side by side the shared edge is upright, so x = 100 is the border and y = 50 + 25
    // = 75 its middle.
    b.rules.pointBetween(b.at(1, 1), b.at(1, 2), x, y);
    EXPECT_EQ(x, 2 * kTile);
    EXPECT_EQ(y, kTile + kTile / 2);
}

}  // namespace
