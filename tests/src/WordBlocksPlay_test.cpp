// The word search and the sliding blocks played in the real game on the
// sample data: a new player, the campaign level's mini-game started by the
// application's start operation, its notice closed by its button, every word
// found and every block moved by pointer drags through the game's event path,
// until the level's clue comes up.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Exception.h"
#include "engine/Utf.h"
#include "engine/xuiButton.h"
#include "engine/xuiLabel.h"
#include "src/kelBlockPuzzleGame.h"
#include "src/kelBlockPuzzleGameBlock.h"
#include "src/kelBlockPuzzleGameBoard.h"
#include "src/kelLeaveDialog.h"
#include "src/kelLevel.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelMirelunePda.h"
#include "src/kelMissionLevels.h"
#include "src/kelScore.h"
#include "src/kelWordSearchGame.h"
#include "src/kelWordSearchGameTile.h"
#include "tests/support/GameKit.h"
#include "tests/support/MenuSteps.h"
#include "tests/support/PointerEvents.h"

using namespace kel;
using kel::test::GameKit;

namespace {

using A = kelApplication;

// Each test starts on the map with a new player and the sample data. The levels are started
// directly from the campaign's list and not by a press on the map.
class WordBlocksPlay : public kel::test::SampleDisplayTest {
protected:
    void SetUp() override {
        SampleDisplayTest::SetUp();
        if (IsSkipped()) return;
        game.emplace();
        attachDisplay(app());
        ASSERT_TRUE(test::startToMainMenu(*game));
        ASSERT_TRUE(test::createPlayerFromMenu(*game, "Wren"));
        ASSERT_TRUE(game->pressButton(u"adventureBtn"));
        // The level list is awaited along with the map, because startLevel() reads it without a
        // null check.
        ASSERT_TRUE(until([&] { return app().activeScene == 2 && !app().fadeInProgress && app().levelList; }));
    }

    kelMirelune& app() { return game->app; }

    // The condition is tested before each frame and once after the last. The result is false when
    // the frames run out, so callers assert it.
    template <class Done>
    bool until(Done done, int frames = 1800) {
        for (int i = 0; i < frames && !done(); ++i) {
            game->advance();
            closeNotices();
        }
        return done();
    }
    // Closes the how-to-play notices and the mission dialog, and no others. The clue and the level
    // summary stay up until the tests press their buttons, so the tests can look at them first.
    void closeNotices() {
        if (app().fadeInProgress) return;
        for (auto [dialog, button] : {std::pair{&A::howToPlayWordSearchGameDlg, u"howToPlayWordSearchGameOkBtn"},
                                      {&A::howToPlayBlockPuzzleGameDlg, u"howToPlayBlockPuzzleGameOkBtn"},
                                      {&A::startMissionDlg, u""}, {&A::howToPlayGameDlg, u"howToPlayMapOkBtn"}}) {
            // A dialog that is open while no dialog state is set isn't ready for a press, so it is
            // left for a later frame.
            if (GameKit::dialogState(app().*dialog) != kelDialogOpenState::Open || app().dialogState == 0) continue;
            if (*button) game->pressButton(button);
            else game->press(u"startmissiondlg");
        }
    }

    // The campaign level with that mini-game started as its level is.
    void startLevel(const std::u16string& miniGame, kelSceneId scene) {
        // The walk ends at the first index that gives no level. If two levels name the same
        // mini-game, the later one is taken.
        kelLevel* found = nullptr;
        for (std::int32_t i = 0; kelLevel* level = kelLevel::fromNode(app().levelList->levelAt(i)); ++i)
            if (level->minigame == miniGame) found = level;
        ASSERT_NE(found, nullptr) << toUtf8(miniGame);
        // The level must be set before the start, which takes its mini-game from it.
        app().currentLevel = found;
        app().startLevelMiniGame();
        ASSERT_TRUE(until([&] { return app().activeScene == scene && !app().fadeInProgress && app().dialogState == 0; }));
    }

    // A press at the first point, moves through the others with the button
    // held, a release at the last, a frame after each.
    void drag(const std::vector<xuiPoint>& path) {
        // The pointer is first moved to the spot without a button, as a real one would be, and
        // then pressed. The path needs at least one point, since its first and last are read
        // unchecked. A path of one point is a plain click.
        app().dispatchEvent(test::motion(path.front().x, path.front().y));
        app().dispatchEvent(test::down(path.front().x, path.front().y));
        game->advance();
        for (std::size_t i = 1; i < path.size(); ++i) {
            app().dispatchEvent(test::motion(path[i].x, path[i].y, 1));
            game->advance();
        }
        app().dispatchEvent(test::up(path.back().x, path.back().y));
        game->advance();
    }

    // Tells that the dialog is open and nothing about a running fade. The button press that
    // follows is asserted on its own.
    bool clueShown() {
        return GameKit::dialogState(app().clueFoundDlg) == kelDialogOpenState::Open;
    }

    std::optional<GameKit> game;
};

// Halves are cut to whole pixels: a cell at 10, 20 of size 33 by 33 gives 26, 36, which lies well
// inside it.
xuiPoint centre(xuiControl* control) {
    const xuiRect r = control->getRect(true);
    return {r.x + r.w / 2, r.y + r.h / 2};
}

// Plays both grids in one game, one after the other. The second level therefore starts from what
// the first has left: the player's clues, the score and the map.
TEST_F(WordBlocksPlay, EveryWordOfBothGridsIsFoundByDragsAndTheLevelEnds) {
    for (const std::u16string& level : {std::u16string(u"ws_harbor.wsg"), std::u16string(u"ws_night.wsg")}) {
        SCOPED_TRACE(toUtf8(level));
        // Read before each level starts, so the check at its end covers this level's clue alone.
        const std::int32_t clues = app().profile->clues;
        ASSERT_NO_FATAL_FAILURE(startLevel(level, Scene::WordSearch));
        kelWordSearchGame* ws = app().wordSearchGame;
        ASSERT_EQ(ws->state, kelWordSearchState::Playing);
        ASSERT_GE(ws->rules().words().size(), 5u);
        EXPECT_GE(ws->shownLabels().size(), 5u);
        EXPECT_GT(ws->cells().front()->getRect(true).w, 0) << "the cells have their pictures";
        if (level == u"ws_harbor.wsg") {
            // The panel's hint blinks a word and costs; the pause hides the letters until resumed.
            const std::int32_t total = app().score->total;
            ASSERT_TRUE(game->press(u"hintbutton"));
            game->advance();  // the button runs its click on the next frame
            EXPECT_EQ(ws->state, kelWordSearchState::Hinting);
            EXPECT_FALSE(ws->hintCells().empty());
            // The comparison allows an equal total, because a new player may have no points that
            // the hint could take.
            EXPECT_LE(app().score->total, total);
            // The drags below need the Playing state, so the blinking word has to end before the
            // pause is tried.
            ASSERT_TRUE(until([&] { return ws->state == kelWordSearchState::Playing; }));
            ASSERT_TRUE(game->press(u"pausebutton"));
            ASSERT_TRUE(until([&] { return app().gamePaused; }, 60));
            // One cell and one label stand for the whole grid. The pause must reach both, as the
            // labels carry the letters and are separate controls.
            EXPECT_TRUE(ws->cells().front()->paused);
            EXPECT_FALSE(ws->shownLabels().front()->hasFlags(xuiNodeFlags::Render));
            ASSERT_TRUE(game->press(u"unpausehotspot"));
            ASSERT_TRUE(until([&] { return !app().gamePaused; }, 60));
            EXPECT_FALSE(ws->cells().front()->paused);
            EXPECT_TRUE(ws->shownLabels().front()->hasFlags(xuiNodeFlags::Render));
        }
        bool reversed = false;
        // A word leaves the map when it is found, so the loop ends when none is left. The first
        // remaining entry is taken each time.
        while (!ws->rules().words().empty()) {
            const auto placed = ws->rules().words().begin();
            // The word and its cells are copied. The drag erases the map entry, and a reference
            // into it would then point at nothing.
            const std::u16string word = placed->first;
            std::vector<std::int32_t> cells = placed->second.cells;
            // Every second word is dragged from its last letter to its first: cells 12, 13, 14
            // become 14, 13, 12. Both directions must count as a find.
            if (reversed) std::reverse(cells.begin(), cells.end());
            reversed = !reversed;
            std::vector<xuiPoint> path;
            // The path touches the centre of each cell in turn, so the selection grows cell by
            // cell and no cell is jumped over.
            for (std::int32_t i : cells) path.push_back(centre(ws->cells()[static_cast<std::size_t>(i)]));
            drag(path);
            EXPECT_EQ(ws->rules().words().count(word), 0u) << toUtf8(word);
            // A word that stays in the map would be taken again on the next pass without end, so
            // the loop stops at the first one that isn't found.
            if (ws->rules().words().count(word)) break;
        }
        // The last word found: the panel is off at once, the grid fades after a wait.
        EXPECT_EQ(ws->state, kelWordSearchState::Finishing);
        // Entries of the panel's button list may be null and are passed over.
        for (xuiButton* button : app().pda->buttons)
            if (button) EXPECT_EQ(button->getState(), xuiButtonState::Disabled);
        ASSERT_TRUE(until([&] { return clueShown(); }));
        EXPECT_EQ(ws->state, kelWordSearchState::Idle);
        EXPECT_EQ(app().profile->clues, clues + 1);
        ASSERT_TRUE(game->pressButton(u"clueFoundBtnOk"));
        // An open summary isn't enough for the press. The dialog state must be set and the fade
        // over, or the press would be lost.
        ASSERT_TRUE(until([&] { return GameKit::dialogState(app().levelSummaryDlg) == kelDialogOpenState::Open && app().dialogState != 0 && !app().fadeInProgress; }));
        ASSERT_TRUE(game->pressButton(u"levelSummaryBtnOk"));
        // The next level is started from the map, so the return to it is awaited before the loop
        // goes on.
        ASSERT_TRUE(until([&] { return app().activeScene == 2 && !app().fadeInProgress; }));
    }
}

// The moves that solve each sample board: block id, cells to move (+ down or
// right), in order; the key block last.
struct Move {
    const char16_t* block;
    std::int32_t cells;
};

// Solves each board by its listed moves and checks the position of each block after its drag. The
// order matters, because a block can't pass another that is still in its way.
TEST_F(WordBlocksPlay, BothBoardsAreSolvedByDragsAndTheKeyBlockLeaves) {
    const struct {
        const char16_t* level;
        std::vector<Move> moves;
    } boards[] = {
        {u"blocks1.bpg", {{u"b", -1}, {u"a", 3}, {u"c", 2}, {u"key", 6}}},
        {u"blocks2.bpg", {{u"f", -1}, {u"a", -1}, {u"d", -2}, {u"c", 3}, {u"key", 6}}},
    };
    // Both boards run in the same game, and the clue count is read anew for each.
    for (const auto& b : boards) {
        SCOPED_TRACE(toUtf8(b.level));
        const std::int32_t clues = app().profile->clues;
        ASSERT_NO_FATAL_FAILURE(startLevel(b.level, Scene::Blocks));
        kelBlockPuzzleGame* bp = app().blockPuzzleGame;
        ASSERT_EQ(bp->state, kelBlockGameState::Play);
        ASSERT_FALSE(bp->blocks().empty());
        if (std::u16string(b.level) == u"blocks1.bpg") {
            // Paused, the board takes no drags; resumed, it does again.
            ASSERT_TRUE(game->press(u"pausebutton"));
            ASSERT_TRUE(until([&] { return app().gamePaused; }, 60));
            EXPECT_FALSE(bp->hasFlags(xuiNodeFlags::Events));
            kelBlockPuzzleGameBlock* free = nullptr;  // "b" could move a cell to the left
            for (kelBlockPuzzleGameBlock* candidate : bp->blocks())
                if (candidate->getId() == u"b") free = candidate;
            ASSERT_NE(free, nullptr);
            const xuiRect before = free->getRect(true);
            // The drag goes from 20 pixels inside the block to 44 pixels left of it, 64 in all,
            // which is one full cell. Were the board running, it would take the block from column
            // 1 to column 0, so an unchanged block shows that the pause held it.
            drag({{before.x + 20, before.y + 20}, {before.x - 12, before.y + 20}, {before.x - 44, before.y + 20}});
            // A few frames are run so that a move that only shows later would still be seen by the
            // checks below.
            for (int i = 0; i < 5; ++i) game->advance();
            EXPECT_EQ(free->getRect(true), before);
            EXPECT_EQ(free->layout.col, 1);
            ASSERT_TRUE(game->press(u"unpausehotspot"));
            ASSERT_TRUE(until([&] { return !app().gamePaused; }, 60));
            EXPECT_TRUE(bp->hasFlags(xuiNodeFlags::Events));
        }
        for (const Move& m : b.moves) {
            kelBlockPuzzleGameBlock* block = nullptr;
            for (kelBlockPuzzleGameBlock* candidate : bp->blocks())
                if (candidate->getId() == m.block) block = candidate;
            ASSERT_NE(block, nullptr) << toUtf8(m.block);
            // A copy, because the drag changes the block's own layout and the check below needs
            // the starting cell.
            const kelBlockLayout before = block->layout;
            const bool vertical = block->layout.orientation == kelBlockOrientation::Vertical;
            // Grab the block near its first cell and move in half-cell steps.
            const xuiRect r = block->getRect(true);
            // The point lies 20 pixels inside the first cell, so the block itself is grabbed and
            // not its edge.
            xuiPoint p{r.x + 20, r.y + 20};
            std::vector<xuiPoint> path{p};
            // A cell is 64 pixels, so each step of 32 is half of one. A move of 3 cells takes six
            // steps, 192 pixels, and a move of -1 takes two steps back. Small steps let the block
            // follow the pointer as in a real drag.
            for (std::int32_t step = 0; step < std::abs(m.cells) * 2; ++step) {
                (vertical ? p.y : p.x) += m.cells > 0 ? 32 : -32;
                path.push_back(p);
            }
            drag(path);
            // The key block leaves the board, so it has no cell to check and may not be looked at
            // again. It is the last move in both lists.
            if (std::u16string(m.block) == u"key") break;
            for (int i = 0; i < 5; ++i) game->advance();
            // The row or the column is compared, depending on the direction of the block. On the
            // first board "b" starts in column 1, is moved by -1 and must end in column 0.
            EXPECT_EQ(vertical ? block->layout.row : block->layout.col,
                      (vertical ? before.row : before.col) + m.cells) << toUtf8(m.block);
        }
        ASSERT_TRUE(until([&] { return clueShown(); }));
        EXPECT_EQ(bp->state, kelBlockGameState::Idle);
        EXPECT_EQ(app().profile->clues, clues + 1);
        ASSERT_TRUE(game->pressButton(u"clueFoundBtnOk"));
        ASSERT_TRUE(until([&] { return GameKit::dialogState(app().levelSummaryDlg) == kelDialogOpenState::Open && app().dialogState != 0 && !app().fadeInProgress; }));
        ASSERT_TRUE(game->pressButton(u"levelSummaryBtnOk"));
        ASSERT_TRUE(until([&] { return app().activeScene == 2 && !app().fadeInProgress; }));
    }
}

}  // namespace

namespace {

// The bytes are taken from the string's own range, so no closing zero gets into the entry.
mirpack::Entry textEntry(const std::u16string& name, const std::string& text) {
    return {name, std::vector<unsigned char>(text.begin(), text.end()), false};
}

using WordBlocksLoading = kel::test::SampleDataTest;

// A level the game cannot play stops the game with its reason when it is
// started, instead of hanging or playing on a broken board.
TEST_F(WordBlocksLoading, ABadLevelIsRejectedWithItsReasonWhenItStarts) {
    // The first board has 4 columns counted from 0, and its block starts in column 3 and is 2
    // long, so it would reach column 4, which doesn't exist. The second grid has one side of 65,
    // and its message names the columns before the rows.
    const struct {
        const char* file;
        std::string text;
        std::u16string message;
    } cases[] = {
        {"bad.bpg",
         "<xui xmlns:mir=\"urn:mirelune\"><mir:blockpuzzlegameboard rows=\"4\" cols=\"4\" blockwidth=\"10\" "
         "blockheight=\"10\"><mir:blockpuzzlegameblock row=\"1\" col=\"3\" numblocks=\"2\" blockdir=\"horizontal\" "
         "iskey=\"true\"/></mir:blockpuzzlegameboard></xui>",
         u"bad block data: block 1: lies outside the board"},
        {"bad.wsg",
         "<xui xmlns:mir=\"urn:mirelune\"><mir:wordsearchgametiles rows=\"65\" columns=\"10\" text=\"A\"/></xui>",
         u"word-search grid too large: 10 by 65"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Each case gets a game of its own, since the one before was stopped in the middle of a
        // start.
        GameKit::Setup setup;
        setup.entries.push_back(textEntry(fromAscii(c.file), c.text));
        GameKit game(std::move(setup));
        game.loadMainDocument();
        kelLevel level;
        level.minigame = fromAscii(c.file);
        level.minigamescene = u"bad";
        game.app.currentLevel = &level;
        try {
            // The error may come from the start itself or from one of the frames after it, so both
            // stand inside the try. Reaching the line after them is the failure.
            game.app.startLevelMiniGame();
            game.advance(60);
            ADD_FAILURE() << "no error";
        } catch (const ArgumentException& e) {
            EXPECT_EQ(e.message(), c.message);
        }
        // The level is a local that goes away before the game does. The pointer is cleared so that
        // the game isn't left holding a dead level.
        game.app.currentLevel = nullptr;
    }
}

}  // namespace
