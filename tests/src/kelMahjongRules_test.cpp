/*
 * Checks the board rules of a tile-matching game on small hand-made layouts: which tiles are free,
 * which match, how many pairs count, whether a board is cleared, playable or stuck, and how
 * shuffles and hints choose. Layout owns the tiles, the grid and the sets, and gives the rules
 * bare pointers to them. Tests of counts and hints call settle first so that grid and free flags
 * agree; evaluate gets a rebuilt grid alone, while isSolvable and shuffleFaces start from the bare
 * tile list. Script replaces the random source with known numbers, so a shuffle or a hint can be
 * traced by hand.
 */
#include "src/kelMahjongRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "src/kelMahjongTileSet.h"

using namespace kel;

namespace {

// A layout of plain tiles on a grid of its own, with the game's seven sets.
struct Layout {
    // The members below are built before this body runs, so the grid exists when its address is
    // taken. The rules only borrow it, and a test may set that pointer to null without losing the
    // grid. With 20 layers the top index is 19.
    explicit Layout(std::int32_t layers = 20) {
        rules.grid = grid.get();
        rules.layers = layers;
    }

    // "Bamboo:1" style faces; "-" alone is a tile without a set.
    kelMahjongTile& add(const std::u16string& face, std::int32_t layer, std::int32_t row, std::int32_t col,
                        bool locked = false) {
        // A deque leaves earlier tiles where they are when it grows at the end, so the pointers in
        // rules.tiles and the references handed to the tests stay valid. A vector could move the
        // tiles and leave both dangling.
        kelMahjongTile& t = store.emplace_back();
        // In "Bamboo:1" the colon is at index 6, which gives the set name Bamboo and the value 1.
        // Without a colon find returns npos, so the whole text becomes the name and the value is
        // empty.
        const std::size_t colon = face.find(u':');
        t.face.setName = face.substr(0, colon);
        t.face.value = colon == std::u16string::npos ? u"" : face.substr(colon + 1);
        // A name that is no key of the map, such as the "Season" some cases use, gets no set here.
        // Such a tile matches nothing, not even a tile with the same face.
        if (auto it = sets.find(t.face.setName); it != sets.end()) t.face.set = it->second.get();
        t.layer = layer;
        t.row = row;
        t.col = col;
        t.locked = locked;
        // The store and this list grow together, so an index means the same tile in both. Tests
        // depend on that when they change store[i] and then ask the rules.
        rules.tiles.push_back(&t);
        return t;
    }
    // The grid from the tiles and every free flag by the rule.
    void settle() {
        // The grid has to come first, because the free flags are worked out from its cells.
        rules.rebuildGrid(rules.tiles);
        rules.refreshFreeFlags();
    }
    std::vector<bool> freeFlags() const {
        std::vector<bool> out;
        for (const kelMahjongTile* t : rules.tiles) out.push_back(t->free);
        return out;
    }

    // Tiles hold bare pointers into these sets. Members are destroyed in reverse order, so the
    // sets outlive the tiles that point at them.
    kelMahjongTileSets sets = kelMakeMahjongTileSets();
    std::unique_ptr<kelMahjongCellGrid> grid = std::make_unique<kelMahjongCellGrid>();
    std::deque<kelMahjongTile> store;
    kelMahjongRules rules;
};

struct Placed {
    const char16_t* face;
    std::int32_t layer, row, col;
    bool locked = false;
};

}  // namespace

// A tile covers two by two cells from its row and column, so touching neighbours stand two columns
// apart. A tile at row 1 covers rows 1 and 2 and shares row 1 with one at row 0, which is enough
// to block that side. One layer up, a tile at row 1, column 1 still lies over cell 1, 1 of the
// tile at 0, 0. At column 48 a tile reaches cell 49, and whatever lies past it counts as open.
TEST(MahjongFreeRule, NeedsOneOpenSideAndNothingAbove) {
    const struct {
        const char* what;
        std::vector<Placed> tiles;
        std::vector<bool> free;
        // One case lowers this to 1. Its upper tile then lies outside the counted layers, so the
        // tile under it stays free.
        std::int32_t layers = 20;
    } cases[] = {
        {"alone", {{u"Bamboo:1", 0, 4, 4}}, {true}},
        {"a row of three: the ends", {{u"Bamboo:1", 0, 0, 0}, {u"Bamboo:2", 0, 0, 2}, {u"Bamboo:3", 0, 0, 4}},
         {true, false, true}},
        {"a gap of one cell is no neighbour", {{u"Bamboo:1", 0, 0, 0}, {u"Bamboo:2", 0, 0, 3}, {u"Bamboo:3", 0, 0, 6}},
         {true, true, true}},
        {"half a row off still blocks both sides",
         {{u"Bamboo:1", 0, 1, 0}, {u"Bamboo:2", 0, 0, 2}, {u"Bamboo:3", 0, 1, 4}}, {true, false, true}},
        {"half a row below on one side only", {{u"Bamboo:1", 0, 1, 0}, {u"Bamboo:2", 0, 0, 2}}, {true, true}},
        {"a tile half over it on the layer above", {{u"Bamboo:1", 0, 0, 0}, {u"Bamboo:2", 1, 1, 1}}, {false, true}},
        {"a tile two layers up", {{u"Bamboo:1", 0, 0, 0}, {u"Bamboo:2", 2, 0, 0}}, {false, true}},
        {"a layer above the board's count is not looked at", {{u"Bamboo:1", 0, 0, 0}, {u"Bamboo:2", 1, 0, 0}},
         {true, true}, 1},
        {"beside a tile above, not under it", {{u"Bamboo:1", 0, 0, 0}, {u"Bamboo:2", 1, 0, 2}}, {true, true}},
        {"at the grid's far edges, outside counts as empty",
         {{u"Bamboo:1", 19, 48, 48}, {u"Bamboo:2", 19, 48, 46}, {u"Bamboo:3", 0, 0, 0}, {u"Bamboo:4", 0, 0, 2}},
         {true, true, true, true}},
        {"a locked tile blocks but is never free",
         {{u"Bamboo:1", 0, 0, 0, true}, {u"Bamboo:2", 0, 0, 2}, {u"Bamboo:3", 0, 0, 4, true}}, {false, false, false}},
    };
    for (const auto& c : cases) {
        // A fresh layout for each case keeps cells and flags of the last one out of the result.
        Layout layout(c.layers);
        for (const Placed& p : c.tiles) layout.add(p.face, p.layer, p.row, p.col, p.locked);
        layout.settle();
        EXPECT_EQ(layout.freeFlags(), c.free) << c.what;
    }
}

// The same three tiles in a row would block the middle one on a grid; with the pointer gone all
// three are free. The flags are refreshed directly, without settle, as there is no grid to
// rebuild.
TEST(MahjongFreeRule, WithoutAGridEveryCellIsEmpty) {
    kelMahjongRules rules;
    EXPECT_TRUE(rules.isFree(0, 10, 10));
    Layout layout;
    layout.add(u"Bamboo:1", 0, 0, 0);
    layout.add(u"Bamboo:1", 0, 0, 2);
    layout.add(u"Bamboo:1", 0, 0, 4);
    layout.rules.grid = nullptr;
    layout.rules.refreshFreeFlags();
    EXPECT_EQ(layout.freeFlags(), (std::vector<bool>{true, true, true}));
}

// Both parts must be equal exactly. A 3 of Bamboo is no partner for a 3 of Circle, red and Red
// differ by case, and two seasons with different values do not pair.
TEST(MahjongMatching, SameSetObjectAndSameValue) {
    const struct {
        const char16_t *a, *b;
        bool match;
    } cases[] = {
        {u"Bamboo:3", u"Bamboo:3", true},   {u"Seasons:spring", u"Seasons:summer", false},
        {u"Bamboo:3", u"Circle:3", false},  {u"Flowers:rose", u"Flowers:rose", true},
        {u"Season:1", u"Season:1", false},  {u"Dragon:red", u"Dragon:Red", false},
        {u"Wind:east", u"Wind:east", true}, {u"Number:9", u"Number:9", true},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        Layout layout;
        kelMahjongTile& a = layout.add(c.a, 0, 0, 0);
        kelMahjongTile& b = layout.add(c.b, 0, 0, 2);
        // Matching has to give the same answer from either side.
        EXPECT_EQ(a.matches(b), c.match) << "case " << i;
        EXPECT_EQ(b.matches(a), c.match) << "case " << i;
    }
}

TEST(MahjongMatching, AFaceSwapCarriesTheSetWithIt) {
    Layout layout;
    kelMahjongTile& a = layout.add(u"Bamboo:1", 0, 0, 0);
    kelMahjongTile& b = layout.add(u"Circle:1", 0, 0, 2);
    kelMahjongTile& c = layout.add(u"Circle:1", 0, 0, 4);
    EXPECT_FALSE(a.matches(c));
    // The set pointer must travel with the name and the value. If it stayed behind, a would read
    // Circle:1 but still hold the Bamboo set, and the match with c would fail.
    a.swapFace(b);
    EXPECT_TRUE(a.matches(c));
    EXPECT_EQ(b.face.setName, u"Bamboo");
    EXPECT_EQ(a.col, 0) << "the place stays";
}

// Each group of equal free tiles adds half its size, rounded down. AAABB gives 3 / 2 + 2 / 2 = 1 +
// 1 = 2 with one A over, and AAAA gives 4 / 2 = 2, not the six ways of picking two from four. In
// the blocked case the A at column 2 has a neighbour on both sides, so a single free A is left and
// the count is 0.
TEST(MahjongCount, DisjointPairsOfEqualFreeTilesPerSet) {
    const struct {
        const char* what;
        std::vector<Placed> tiles;
        std::int32_t pairs;
    } cases[] = {
        {"AAABB", {{u"Bamboo:A", 0, 0, 0}, {u"Bamboo:B", 0, 4, 0}, {u"Bamboo:A", 0, 8, 0}, {u"Bamboo:B", 0, 12, 0},
                   {u"Bamboo:A", 0, 16, 0}}, 2},
        {"AAAA", {{u"Bamboo:A", 0, 0, 0}, {u"Bamboo:A", 0, 4, 0}, {u"Bamboo:A", 0, 8, 0}, {u"Bamboo:A", 0, 12, 0}}, 2},
        {"an A of two sets", {{u"Bamboo:A", 0, 0, 0}, {u"Circle:A", 0, 4, 0}}, 0},
        {"pairs of two sets", {{u"Bamboo:A", 0, 0, 0}, {u"Circle:A", 0, 4, 0}, {u"Circle:A", 0, 8, 0},
                               {u"Bamboo:A", 0, 12, 0}}, 2},
        {"a blocked tile does not count", {{u"Bamboo:A", 0, 0, 0}, {u"Bamboo:A", 0, 0, 2}, {u"Bamboo:X", 0, 0, 4}}, 0},
        {"a locked twin does not count", {{u"Bamboo:A", 0, 0, 0}, {u"Bamboo:A", 0, 4, 0, true}}, 0},
        {"tiles without a set match nothing", {{u"Season:1", 0, 0, 0}, {u"Season:1", 0, 4, 0}}, 0},
    };
    for (const auto& c : cases) {
        Layout layout;
        for (const Placed& p : c.tiles) layout.add(p.face, p.layer, p.row, p.col, p.locked);
        layout.settle();
        EXPECT_EQ(layout.rules.countPairs(), c.pairs) << c.what;
    }
}

// No flag is refreshed after settle, so the count itself has to look at the state of a tile. Three
// As give 3 / 2 = 1, the two left after the first fade still give 1, and the last one alone gives
// 0.
TEST(MahjongCount, LeavingTilesDoNotCount) {
    Layout layout;
    layout.add(u"Bamboo:A", 0, 0, 0);
    kelMahjongTile& fading = layout.add(u"Bamboo:A", 0, 4, 0);
    layout.add(u"Bamboo:A", 0, 8, 0);
    layout.settle();
    EXPECT_EQ(layout.rules.countPairs(), 1);
    fading.state = kelMahjongTileState::FadingOut;
    layout.add(u"Bamboo:B", 0, 12, 0).state = kelMahjongTileState::Removed;
    EXPECT_EQ(layout.rules.countPairs(), 1);
    layout.store[0].state = kelMahjongTileState::FadingOut;
    EXPECT_EQ(layout.rules.countPairs(), 0);
}

// The outcome and the pair count are separate results. With more than four tiles one counted pair
// is enough for Play, even if the board is stuck after it. With four or fewer the rest is played
// out, so NoMoves can come together with one pair: the As go, and the two Bs stay stacked.
TEST(MahjongEvaluate, EveryOutcome) {
    using O = kelMahjongRules::Evaluation;
    const struct {
        const char* what;
        std::vector<Placed> tiles;
        std::vector<std::int32_t> leaving;  // indexes of tiles fading out
        std::int32_t outcome, pairs;
    } cases[] = {
        {"nothing left but leaving and locked tiles", {{u"Bamboo:A", 0, 0, 0}, {u"Bamboo:A", 0, 4, 0}, {u"Dragon:red", 0, 8, 0, true}},
         {0, 1}, kelMahjongOutcome::Cleared, 0},
        {"no tiles at all", {}, {}, kelMahjongOutcome::Cleared, 0},
        {"more than four with a move", {{u"Bamboo:A", 0, 0, 0}, {u"Bamboo:A", 0, 4, 0}, {u"Bamboo:B", 0, 8, 0},
                                        {u"Bamboo:C", 0, 12, 0}, {u"Bamboo:D", 0, 16, 0}},
         {}, kelMahjongOutcome::Play, 1},
        {"more than four without one", {{u"Bamboo:A", 0, 0, 0}, {u"Bamboo:B", 0, 4, 0}, {u"Bamboo:C", 0, 8, 0},
                                        {u"Bamboo:D", 0, 12, 0}, {u"Bamboo:E", 0, 16, 0}},
         {}, kelMahjongOutcome::NoMoves, 0},
        // The only move leaves B on B: the count sees a move, one move ahead only.
        {"more than four, a dead end ahead", {{u"Bamboo:A", 0, 0, 0}, {u"Bamboo:A", 0, 4, 0}, {u"Bamboo:B", 0, 8, 0},
                                              {u"Bamboo:B", 1, 8, 0}, {u"Bamboo:C", 0, 12, 0}},
         {}, kelMahjongOutcome::Play, 1},
        // Four left: A A free, one B on the other; the exact test sees the end.
        {"four left, one pair stacked", {{u"Bamboo:A", 0, 0, 0}, {u"Bamboo:A", 0, 4, 0}, {u"Bamboo:B", 0, 8, 0},
                                         {u"Bamboo:B", 1, 8, 0}},
         {}, kelMahjongOutcome::NoMoves, 1},
        {"four left that clear", {{u"Bamboo:A", 0, 0, 0}, {u"Bamboo:B", 0, 0, 2}, {u"Bamboo:B", 0, 0, 4},
                                  {u"Bamboo:A", 0, 0, 6}},
         {}, kelMahjongOutcome::Play, 1},
        {"two left of different values", {{u"Bamboo:A", 0, 0, 0}, {u"Bamboo:B", 0, 4, 0}}, {},
         kelMahjongOutcome::NoMoves, 0},
        // Locked tiles never have to go: a free pair beside one still plays out.
        {"a pair left beside a locked tile", {{u"Bamboo:A", 0, 0, 0}, {u"Bamboo:A", 0, 4, 0}, {u"Wind:east", 0, 8, 0, true}},
         {}, kelMahjongOutcome::Play, 1},
    };
    for (const auto& c : cases) {
        Layout layout;
        for (const Placed& p : c.tiles) layout.add(p.face, p.layer, p.row, p.col, p.locked);
        // Leaving tiles still hold their cells: the check at the end of the loop expects them on
        // the grid like the others.
        for (std::int32_t i : c.leaving) layout.store[i].state = kelMahjongTileState::FadingOut;
        // Only the grid is prepared, so evaluate has to work out the free flags itself. In the row
        // A B B A the Bs start blocked, which makes the count 1 and not 2; they open once the As
        // are gone.
        layout.rules.rebuildGrid(layout.rules.tiles);
        const O result = layout.rules.evaluate();
        EXPECT_EQ(result.outcome, c.outcome) << c.what;
        EXPECT_EQ(result.pairs, c.pairs) << c.what;
        // The test's removals leave no trace: the grid and flags are the layout's again.
        for (const kelMahjongTile* t : layout.rules.tiles)
            EXPECT_EQ(layout.grid->at(t->layer, t->row, t->col), t) << c.what;
    }
}

// Locked tiles may stay behind, but any other tile left over makes the answer false. In the
// pyramid the upper dragon covers both 2s. The dragons and the outer 1s are free at the start, and
// once they are gone the 2s can go as well.
TEST(MahjongSolvable, TakesTheFirstPairOfEverySetStepByStep) {
    // The greedy dead end does have a way out. The 1 at row 0 could go with the 1 on top at row
    // 12, which opens the lower 2; the 2s then pair off and uncover the last 1 for the one at row
    // 4.
    const struct {
        const char* what;
        std::vector<Placed> tiles;
        bool solvable;
    } cases[] = {
        {"empty", {}, true},
        {"a pyramid that opens as it goes", {{u"Circle:1", 0, 0, 0}, {u"Circle:2", 0, 0, 2}, {u"Circle:2", 0, 0, 4},
                                             {u"Circle:1", 0, 0, 6}, {u"Dragon:red", 1, 0, 3}, {u"Dragon:red", 0, 4, 0}},
         true},
        {"a pair under each other", {{u"Bamboo:1", 0, 0, 0}, {u"Bamboo:1", 1, 0, 0}}, false},
        // Greedy, not a search: taking the two loose 1s first leaves each 2
        // stacked with a 1, whereas a 1 from the top of a stack would open it.
        {"a greedy dead end", {{u"Bamboo:1", 0, 0, 0}, {u"Bamboo:1", 0, 4, 0}, {u"Bamboo:1", 0, 8, 0},
                               {u"Bamboo:2", 1, 8, 0}, {u"Bamboo:2", 0, 12, 0}, {u"Bamboo:1", 1, 12, 0}},
         false},
        {"only locked tiles left over", {{u"Bamboo:1", 0, 0, 0}, {u"Bamboo:1", 0, 4, 0}, {u"Wind:n", 0, 8, 0, true},
                                         {u"Wind:s", 0, 12, 0, true}},
         true},
        {"a locked tile keeps blocking", {{u"Bamboo:1", 0, 0, 0, true}, {u"Bamboo:1", 0, 0, 2}, {u"Bamboo:1", 0, 0, 4, true},
                                          {u"Bamboo:1", 0, 4, 0}},
         false},
        {"a tile without a set never goes", {{u"Bamboo:1", 0, 0, 0}, {u"Bamboo:1", 0, 4, 0}, {u"Season:1", 0, 8, 0}},
         false},
    };
    for (const auto& c : cases) {
        Layout layout;
        for (const Placed& p : c.tiles) layout.add(p.face, p.layer, p.row, p.col, p.locked);
        // No grid was built before this call, so isSolvable has to set one up from the list it
        // gets. On an empty grid the stacked pair would look like two loose tiles and pass.
        EXPECT_EQ(layout.rules.isSolvable(layout.rules.tiles), c.solvable) << c.what;
        EXPECT_EQ(layout.rules.tiles.size(), c.tiles.size()) << "the list is taken by value";
    }
}

namespace {

// A generator that plays back its numbers in a loop and counts its draws.
struct Script {
    std::vector<std::int32_t> numbers;
    std::size_t draws = 0;
    // The generator points back at this Script, which must stay alive and in place while the rules
    // draw. The list must not be empty, as the index is taken modulo its size. A test may replace
    // the numbers midway: draws runs on, but with a single entry the index is 0 each time.
    kelMahjongRules::Random random() {
        return [this] { return numbers[draws++ % numbers.size()]; };
    }
};

std::vector<std::u16string> faces(const Layout& layout) {
    std::vector<std::u16string> out;
    for (const kelMahjongTile* t : layout.rules.tiles) out.push_back(t->face.setName + u":" + t->face.value);
    return out;
}

}  // namespace

// The starting faces could already be cleared, yet eight draws are expected, so a pass is made
// before the first test of the result.
TEST(MahjongShuffle, KeepsLockedAndLeavingFacesAndStopsWhenTheTestPasses) {
    Layout layout;
    // Two rows whose tiles are all free, one with a locked tile between its
    // ends; a pair fading out on the side. Locked and fading tiles keep their faces.
    layout.add(u"Bamboo:1", 0, 0, 0);
    layout.add(u"Wind:east", 0, 0, 2, true);
    layout.add(u"Bamboo:2", 0, 0, 4);
    layout.add(u"Bamboo:1", 0, 4, 0);
    layout.add(u"Circle:9", 0, 8, 0).state = kelMahjongTileState::FadingOut;
    layout.add(u"Bamboo:2", 0, 4, 2);
    layout.add(u"Circle:9", 0, 12, 0).state = kelMahjongTileState::FadingOut;
    layout.add(u"Dragon:red", 0, 16, 0);
    layout.add(u"Dragon:red", 0, 20, 0);
    // The draws alternate 2 and 0 over nine tiles. At i = 0, j = 0 + 2 % 9 = 2, and Bamboo:1 and
    // Bamboo:2 change places. At i = 2, j = 4 is a fading tile, and tiles 4 and 6 are fading
    // themselves. Odd i draw 0, so j = i. A draw is spent even where no exchange is allowed, which
    // keeps the total at 8.
    Script script{{2, 0}};
    layout.rules.random = script.random();
    std::vector<std::u16string> before = faces(layout);
    const bool passed = layout.rules.shuffleFaces();
    const std::vector<std::u16string> after = faces(layout);
    EXPECT_EQ(after[1], u"Wind:east");
    EXPECT_EQ(after[4], u"Circle:9");
    EXPECT_EQ(after[6], u"Circle:9");
    // Sorting takes the order away, so the lists are equal only if each face occurs as often as
    // before.
    std::vector<std::u16string> sortedBefore = before, sortedAfter = after;
    std::sort(sortedBefore.begin(), sortedBefore.end());
    std::sort(sortedAfter.begin(), sortedAfter.end());
    EXPECT_EQ(sortedAfter, sortedBefore) << "faces only move";
    EXPECT_EQ(passed, layout.rules.isSolvable(layout.rules.tiles));
    EXPECT_TRUE(passed) << "this layout has arrangements that pass";
    EXPECT_EQ(script.draws, 8u) << "one pass of n - 1 draws";
    // j = i + 2 % (n - i) at even i: the first tile takes the third's face;
    // every other exchange would touch a fading tile.
    EXPECT_EQ(after, (std::vector<std::u16string>{u"Bamboo:2", u"Wind:east", u"Bamboo:1", u"Bamboo:1", u"Circle:9",
                                                  u"Bamboo:2", u"Circle:9", u"Dragon:red", u"Dragon:red"}));
}

// Three different faces can never pair, so no pass succeeds. With n = 3 a pass takes 2 draws,
// which makes 1000 for all 500.
TEST(MahjongShuffle, GivesUpAfterFiveHundredPasses) {
    Layout layout;
    layout.add(u"Bamboo:1", 0, 0, 0);
    layout.add(u"Bamboo:2", 0, 4, 0);
    layout.add(u"Bamboo:3", 0, 8, 0);
    Script script{{0, 1, 2}};
    layout.rules.random = script.random();
    EXPECT_FALSE(layout.rules.shuffleFaces());
    EXPECT_EQ(script.draws, 500u * 2u);
}

// Choosing a hint leaves the tile states alone: the second call still finds a pair, although the
// first one returned its choice.
TEST(MahjongHint, LightsAnIdleFreePairAndWaitsForARunningOne) {
    Layout layout;
    layout.add(u"Bamboo:1", 0, 0, 0);
    layout.add(u"Bamboo:1", 0, 4, 0);
    layout.add(u"Circle:5", 0, 8, 0);
    layout.add(u"Circle:5", 0, 12, 0);
    layout.add(u"Dragon:red", 0, 16, 0);
    layout.settle();
    Script script{{0}};
    layout.rules.random = script.random();
    auto first = layout.rules.chooseHint();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->first->face.value, u"1") << "k = 0 leaves the list as counted";
    script.numbers = {1};
    auto second = layout.rules.chooseHint();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->first->face.value, u"5") << "k = 1 exchanges the first two";

    layout.store[2].state = kelMahjongTileState::FadingOut;
    // One pair is left to choose from, and a draw of 1 must still lead to it.
    script.numbers = {1};
    auto onlyIdle = layout.rules.chooseHint();
    ASSERT_TRUE(onlyIdle) << "the pair with a fading tile is not counted";
    EXPECT_EQ(onlyIdle->first->face.value, u"1");

    layout.store[0].state = kelMahjongTileState::Hinting;
    EXPECT_FALSE(layout.rules.chooseHint()) << "a hint still pulses";
}

// The upper tile covers the lower one, so just one of the two equal tiles is free.
TEST(MahjongHint, NothingWithoutAFreePair) {
    Layout layout;
    layout.add(u"Bamboo:1", 0, 0, 0);
    layout.add(u"Bamboo:1", 1, 0, 0);
    layout.settle();
    EXPECT_FALSE(layout.rules.chooseHint());
}
