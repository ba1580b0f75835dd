/*
 * Plays word search games by pointer events on a 9 by 9 grid and checks finding, hints, pause, the
 * end and the clearing of a level. The fixture builds the node tree first, seeds the generator and
 * then sets up the level, which places the words. Tests read where a word lies from the rules and
 * drag over those cells; a release on the right pair of cells removes the word from the rules and
 * marks its cells. Time passes only through direct calls to update.
 */
#include "src/kelWordSearchGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/nblPath.h"
#include "engine/xuiLabel.h"
#include "src/kelImage.h"
#include "src/kelScore.h"
#include "src/kelWordSearchGameTile.h"
#include "src/kelWordSearchGameTiles.h"
#include "tests/support/FakePicture.h"
#include "tests/support/PointerEvents.h"

namespace kel {
namespace {

using test::down;
using test::FakePicture;
using test::motion;
using test::up;

constexpr int kCell = 40;
constexpr int kOriginX = 100;
constexpr int kOriginY = 50;

// A game on a 9 by 9 grid of 40-pixel cells at (100, 50), with ten word
// labels and their strokes, built from the given word list and seed.
struct Fixture {
    // The textures below point into these pictures, so the pictures are declared first and
    // destroyed last.
    FakePicture cellPicture{kCell, kCell};
    FakePicture strokePicture{kCell, kCell};
    xuiTexture normal{&cellPicture.record};
    xuiTexture stroke{&strokePicture.record};
    kelWordSearchGame game;
    // These three point into the tree owned by the game and hold only as long as the nodes stay in
    // it.
    kelWordSearchGameTiles* grid = nullptr;
    xuiContainer* labels = nullptr;
    xuiContainer* strokes = nullptr;

    explicit Fixture(const std::u16string& words, std::uint32_t seed = 7, bool withLocked = true) {
        game.originX = kOriginX;
        game.originY = kOriginY;
        labels = add(game, u"labels");
        strokes = add(game, u"strokes");
        // A label and the stroke through it belong together by index, so both containers get the
        // same number of children.
        for (int i = 0; i < 10; ++i) {
            labels->addChild(std::make_unique<xuiLabel>());
            strokes->addChild(std::make_unique<kelImage>());
        }
        auto tiles = std::make_unique<kelWordSearchGameTiles>();
        grid = tiles.get();
        grid->rows = grid->columns = 9;
        grid->normal[0] = &normal;
        grid->selected = grid->ns = grid->we = grid->se = grid->sw = &stroke;
        grid->text = words;
        // The order of these three matters: linePieces looks for the strokes at index 2, which is
        // right only when the locked container is present.
        add(*grid, u"tiles");
        if (withLocked) add(*grid, u"locked");
        add(*grid, u"lines");
        game.addChild(std::move(tiles));
        game.setLevelData(grid);
        // Seeded directly before the level is set up, so nothing else draws in between and the
        // same words and seed give the same layout.
        crtSrand(seed);
        game.setUpLevel(u"test");
    }

    static xuiContainer* add(xuiContainer& parent, const std::u16string& id) {
        auto c = std::make_unique<xuiContainer>();
        c->setId(id);
        // The pointer is taken before the container moves into its parent, which owns it from then
        // on.
        xuiContainer* raw = c.get();
        parent.addChild(std::move(c));
        return raw;
    }

    // The centre of a grid cell by index, on the screen.
    static int cx(std::int32_t cell, std::int32_t columns = 9) { return kOriginX + (cell % columns) * kCell + kCell / 2; }
    // Cell 11 lies in column 2 of row 1, so its centre is at (200, 110).
    static int cy(std::int32_t cell, std::int32_t columns = 9) { return kOriginY + (cell / columns) * kCell + kCell / 2; }

    // A drag through the cells in order, as the pointer would go.
    void drag(const std::vector<std::int32_t>& path) {
        // The path must hold at least one cell. Two are enough for a whole word, as the selection
        // runs in a line from the first cell to the current one.
        game.handleEvent(down(cx(path.front()), cy(path.front())));
        for (std::size_t i = 1; i < path.size(); ++i) game.handleEvent(motion(cx(path[i]), cy(path[i]), 1));
        // The path may refer to the cells stored with the word, and that entry goes when the
        // release finds it. The position is worked out before the call, so nothing reads the path
        // afterwards.
        game.handleEvent(up(cx(path.back()), cy(path.back())));
    }

    // Throws for a word that was not placed or has been found already. A test that needs the cells
    // after the drag therefore copies them first.
    const kelWordSearchWordPlacement& placement(const std::u16string& word) { return game.rules().words().at(word); }
    std::int32_t linePieces() const {
        auto* lines = xuiContainer::fromNode(grid->childAt(2));
        // -1 tells a missing container from one without strokes.
        return lines ? lines->childCount() : -1;
    }
};

TEST(kelWordSearchGame, DragsEitherWayAlongAWordFindItAndMarkItsCells) {
    Fixture f(u"HARBOR,LANTERN,ROPE");
    ASSERT_EQ(f.game.state, kelWordSearchState::Playing);
    ASSERT_EQ(f.game.rules().words().size(), 3u);
    const std::vector<std::int32_t> harbor = f.placement(u"HARBOR").cells;
    f.drag(harbor);
    EXPECT_EQ(f.game.rules().words().count(u"HARBOR"), 0u);
    for (std::int32_t i : harbor) EXPECT_TRUE(f.game.cells()[static_cast<std::size_t>(i)]->found);
    // Strokes join neighbouring letters: six letters in HARBOR need five.
    EXPECT_EQ(f.game.foundStrokes().size(), harbor.size() - 1);
    EXPECT_EQ(f.linePieces(), static_cast<std::int32_t>(harbor.size()) - 1);
    // From the last letter to the first.
    std::vector<std::int32_t> rope = f.placement(u"ROPE").cells;
    std::reverse(rope.begin(), rope.end());
    // The pointer jumps from the last letter straight to the first, with no motion over the
    // letters between.
    f.drag({rope.front(), rope.back()});
    EXPECT_EQ(f.game.rules().words().count(u"ROPE"), 0u);
    EXPECT_EQ(f.game.state, kelWordSearchState::Playing);
    // The stroke of the found word is struck through its label.
    const auto& shown = f.game.shownLabels();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0]->getText(), u"HARBOR");
    EXPECT_TRUE(f.strokes->childAt(0)->hasFlags(xuiNodeFlags::Visible));
    // The second label's word has not been found, so its stroke stays hidden.
    EXPECT_FALSE(f.strokes->childAt(1)->hasFlags(xuiNodeFlags::Visible));
}

TEST(kelWordSearchGame, ASelectionOffByOneOrOffTheWordIsNotFoundAndLeavesNoMarks) {
    Fixture f(u"LANTERN");
    const std::vector<std::int32_t> cells = f.placement(u"LANTERN").cells;
    // Both drags stay on the word's own line, so they select real letters of it and miss by a
    // single cell at one end.
    const std::vector<std::vector<std::int32_t>> misses = {
        {cells.front(), cells[cells.size() - 2]},  // one short
        {cells[1], cells.back()},                  // from the second letter
    };
    for (const auto& path : misses) {
        f.drag(path);
        EXPECT_EQ(f.game.rules().words().size(), 1u);
        EXPECT_EQ(f.linePieces(), 0);
        for (const kelWordSearchGameTile* cell : f.game.cells()) EXPECT_FALSE(cell->selected || cell->found);
    }
    // The same letters on cells that are not the word's are not the word.
    f.game.rules().words().at(u"LANTERN").cells.back() = -1;
    f.drag({cells.front(), cells.back()});
    EXPECT_EQ(f.game.rules().words().size(), 1u);
}

TEST(kelWordSearchGame, OffTheLineNothingIsMarkedAndBackOnTheStartOnlyThatCell) {
    Fixture f(u"ROPE");
    f.game.handleEvent(down(Fixture::cx(0), Fixture::cy(0)));
    f.game.handleEvent(motion(Fixture::cx(2), Fixture::cy(0), 1));
    // Three cells in a row are joined by two strokes.
    EXPECT_EQ(f.linePieces(), 2);
    auto marked = [&] {
        return std::count_if(f.game.cells().begin(), f.game.cells().end(), [](auto* c) { return c->selected; });
    };
    EXPECT_EQ(marked(), 3);
    // Two columns and one row from the start is neither straight nor diagonal, so the earlier
    // marks go, the start cell's included.
    f.game.handleEvent(motion(Fixture::cx(2 + 9), Fixture::cy(2 + 9), 1));  // (2, 1): off any line
    EXPECT_EQ(marked(), 0);
    EXPECT_EQ(f.linePieces(), 0);
    f.game.handleEvent(motion(Fixture::cx(0), Fixture::cy(0), 1));
    EXPECT_EQ(marked(), 1);
    EXPECT_TRUE(f.game.cells()[0]->selected);
    // A move inside the same cell changes nothing.
    EXPECT_FALSE(f.game.handleEvent(motion(Fixture::cx(0) + 3, Fixture::cy(0), 1)));
    // A release on the start cell ends the selection without finding anything, and the last mark
    // goes too.
    f.game.handleEvent(up(Fixture::cx(0), Fixture::cy(0)));
    EXPECT_EQ(marked(), 0);
    EXPECT_EQ(f.game.state, kelWordSearchState::Playing);
}

TEST(kelWordSearchGame, AHintBlinksTheLastWordForTwoAndAHalfSecondsAndCosts) {
    Fixture f(u"ROPE,SAIL");
    kelScore score;
    score.constants.kHintPenalty = 100;
    score.total = 1000;
    f.game.score = &score;
    // Finding one of the two words leaves SAIL as the one a hint can show, so the expected cells
    // are known.
    f.drag(f.placement(u"ROPE").cells);
    f.game.handleEvent(down(Fixture::cx(0), Fixture::cy(0)));
    f.game.showHint();  // during a selection: nothing
    EXPECT_EQ(f.game.state, kelWordSearchState::Selecting);
    f.game.handleEvent(up(Fixture::cx(0), Fixture::cy(0)));
    // Taken after the refused hint, so the drop measured below comes from the accepted one alone.
    const std::int32_t before = score.total;
    f.game.showHint();
    EXPECT_EQ(f.game.state, kelWordSearchState::Hinting);
    EXPECT_LT(score.total, before);
    ASSERT_EQ(f.game.hintCells().size(), 4u);
    EXPECT_EQ(f.game.hintCells()[0], f.game.cells()[static_cast<std::size_t>(f.placement(u"SAIL").cells[0])]);
    // The marks change about every quarter second: on after 0.26 s, off again after 0.52 s.
    f.game.update(0.26f);
    EXPECT_TRUE(f.game.hintCells()[0]->selected);
    f.game.update(0.26f);
    EXPECT_FALSE(f.game.hintCells()[0]->selected);
    // With the two updates above this makes ten, 2.6 s in all, just past the end of the blinking;
    // no cell may stay marked.
    for (int i = 0; i < 8; ++i) f.game.update(0.26f);
    EXPECT_EQ(f.game.state, kelWordSearchState::Playing);
    for (const kelWordSearchGameTile* cell : f.game.cells()) EXPECT_FALSE(cell->selected);
}

TEST(kelWordSearchGame, TheLastWordEndsTheGameThroughTheWaitAndTheFade) {
    Fixture f(u"ROPE");
    f.drag(f.placement(u"ROPE").cells);
    EXPECT_EQ(f.game.state, kelWordSearchState::Finishing);
    EXPECT_EQ(f.game.finishCount(), 1);
    f.game.update(1.4f);
    EXPECT_EQ(f.game.state, kelWordSearchState::Finishing);
    // 1.6 s in all. The wait ends between this and the 1.4 s above, and the cells then get their
    // fade times.
    f.game.update(0.2f);
    ASSERT_EQ(f.game.state, kelWordSearchState::Fading);
    for (const kelWordSearchGameTile* cell : f.game.cells()) {
        // The longest fade is a delay of 0.25 s and a duration of 1 s. The 40 frames below make
        // 1.32 s, so every cell is through by then.
        EXPECT_LE(cell->fadeDelay, 0.25f);
        EXPECT_GE(cell->fadeDuration, 0.25f);
        EXPECT_LE(cell->fadeDuration, 1.0f);
    }
    // Input is not taken while the grid fades.
    EXPECT_FALSE(f.game.handleEvent(down(Fixture::cx(0), Fixture::cy(0))));
    for (int i = 0; i < 40; ++i) {
        f.game.update(0.033f);
        // No traversal runs here, so the cells are updated by hand; without that their fades would
        // not advance.
        for (kelWordSearchGameTile* cell : f.game.cells()) cell->update(0.033f);
    }
    f.game.update(0.033f);
    // Without an application the end waits there, telling no one.
    EXPECT_EQ(f.game.state, kelWordSearchState::Ending);
}

TEST(kelWordSearchGame, PauseHidesLettersLabelsAndTheDragsMarksButKeepsTheSelection) {
    Fixture f(u"ROPE,SAIL");
    const std::vector<std::int32_t> rope = f.placement(u"ROPE").cells;
    f.game.handleEvent(down(Fixture::cx(rope.front()), Fixture::cy(rope.front())));
    f.game.handleEvent(motion(Fixture::cx(rope.back()), Fixture::cy(rope.back()), 1));
    f.game.setPaused(true);
    // The pause takes the marks off the screen but does not end the selection, which the release
    // below still needs.
    EXPECT_EQ(f.game.state, kelWordSearchState::Selecting);
    EXPECT_EQ(f.linePieces(), 0);
    for (const kelWordSearchGameTile* cell : f.game.cells()) {
        EXPECT_TRUE(cell->paused);
        EXPECT_FALSE(cell->selected);
    }
    for (xuiLabel* label : f.game.shownLabels()) EXPECT_FALSE(label->hasFlags(xuiNodeFlags::Render));
    f.game.setPaused(false);
    for (xuiLabel* label : f.game.shownLabels()) EXPECT_TRUE(label->hasFlags(xuiNodeFlags::Render));
    // Ending the pause must show the labels of placed words again and not the spare ones.
    EXPECT_FALSE(f.labels->childAt(2)->hasFlags(xuiNodeFlags::Render));  // not in use
    // The release after the pause checks the last start and end cells.
    f.game.handleEvent(up(0, 0));
    // The release was at (0, 0), outside the grid, and still finds the word: the cell reached
    // before the pause counts, not the place of the release.
    EXPECT_EQ(f.game.rules().words().count(u"ROPE"), 0u);
}

TEST(kelWordSearchGame, LabelsShowThePlacedWordsInTextOrder) {
    // "LIGHTHOUSES" is longer than the grid: chosen, never placed.
    Fixture f(u"sail,ROPE,LIGHTHOUSES,Anchor");
    ASSERT_EQ(f.game.rules().words().size(), 3u);
    // The word that could not be placed keeps its turn in the order, so its label stays empty and
    // hidden and the words after it do not move up.
    const std::vector<std::u16string> want = {u"Anchor", u"", u"ROPE", u"sail"};
    for (std::size_t j = 0; j < want.size(); ++j) {
        auto* label = static_cast<xuiLabel*>(f.labels->childAt(static_cast<std::int32_t>(j)));
        EXPECT_EQ(label->hasFlags(xuiNodeFlags::Visible), !want[j].empty()) << j;
        if (!want[j].empty()) {
            EXPECT_EQ(label->getText(), want[j]);
        }
    }
    // The gap is not part of this list, so its indices differ from those of the label container
    // once a word is missing.
    EXPECT_EQ(f.game.shownLabels().size(), 3u);
}

TEST(kelWordSearchGame, ClearingTheLevelRemovesItsCellsAndGoesIdle) {
    Fixture f(u"ROPE,SAIL");
    // Clearing in the middle of a hint is the harder case: the hint points at cells that are about
    // to be removed, so its list has to be emptied with them.
    f.game.showHint();
    f.game.clearLevel();
    EXPECT_TRUE(f.game.cells().empty());
    EXPECT_TRUE(f.game.hintCells().empty());
    EXPECT_TRUE(f.game.rules().words().empty());
    EXPECT_EQ(f.game.state, kelWordSearchState::Idle);
    EXPECT_EQ(xuiContainer::fromNode(f.grid->childAt(0))->childCount(), 0);
    // With no words left a hint must not start, and an update must find nothing to blink.
    f.game.showHint();
    f.game.update(0.5f);
    EXPECT_EQ(f.game.state, kelWordSearchState::Idle);
}

TEST(kelWordSearchGame, WithoutALockedContainerThereIsNoGridAndNoPlay) {
    Fixture f(u"ROPE", 7, false);
    EXPECT_TRUE(f.game.cells().empty());
    // Without the container the level stays idle: no cells, no labels in use, and presses are
    // refused.
    EXPECT_EQ(f.game.state, kelWordSearchState::Idle);
    EXPECT_TRUE(f.game.shownLabels().empty());
    EXPECT_FALSE(f.game.handleEvent(down(Fixture::cx(0), Fixture::cy(0))));
}

}  // namespace
}  // namespace kel

namespace kel {
namespace {

TEST(kelWordSearchGame, AGridDeletedWithItsLevelLeavesNoCellBehind) {
    Fixture f(u"ROPE,SAIL");
    f.game.showHint();
    ASSERT_FALSE(f.game.hintCells().empty());
    // The game lets go of the level data before the node is taken out. The returned owner ends
    // with its block, which deletes the grid and its cells while the game lives on.
    f.game.setLevelData(nullptr);
    { std::unique_ptr<xuiControl> gone = f.game.removeChild(f.grid); }
    // A hint was blinking when the grid went, so this update would reach deleted cells if the hint
    // still held them.
    f.game.update(0.3f);
    EXPECT_TRUE(f.game.cells().empty());
    EXPECT_TRUE(f.game.hintCells().empty());
    EXPECT_EQ(f.game.state, kelWordSearchState::Idle);
    // Pausing and clearing have to work without a grid as well. The fixture's own grid pointer is
    // stale from here on and is not used again.
    f.game.setPaused(true);
    f.game.clearLevel();
    EXPECT_FALSE(f.game.handleEvent(down(Fixture::cx(0), Fixture::cy(0))));
}

}  // namespace
}  // namespace kel
