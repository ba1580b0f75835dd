// Match-three in the running game on the sample data: the campaign level's
// board behind the doors, the tutorial's two bubbles, the hint, the pause
// and the end, played by the mouse.
#include <gtest/gtest.h>

#include "engine/xuiNodeSearchTraversal.h"
#include "src/kelClock.h"
#include "src/kelLeaveDialog.h"
#include "src/kelMirelunePda.h"
#include "src/kelLevel.h"
#include "src/kelMatchThreeGame.h"
#include "src/kelMatchThreeGameBoard.h"
#include "src/kelMatchThreeGameItem.h"
#include "src/kelMatchThreeGameTile.h"
#include "src/kelMireluneMap.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelMissionLevels.h"
#include "src/kelScore.h"
#include "tests/support/GameKit.h"
#include "tests/support/MatchThreePlay.h"
#include "tests/support/MenuSteps.h"

using namespace kel;
using kel::test::GameKit;

namespace {

// Plays the sample campaign's match-three level through button presses and cell clicks, then
// checks the game, its board and the player's profile. Each test calls startLevel first, because
// that is what sets m3. The call is wrapped in ASSERT_NO_FATAL_FAILURE since a fatal assertion
// inside a helper returns only from the helper. From there the tests wait on states with runUntil,
// act, and compare with values read before the act.
class MatchThreePlay : public kel::test::SampleDisplayTest {
protected:
    // A new player at the campaign's match-three level, its board up behind
    // the opened doors.
    void startLevel(bool firstTime) {
        kelMirelune& app = game.app;
        attachDisplay(app);
        ASSERT_TRUE(test::startToMainMenu(game));
        ASSERT_TRUE(test::createPlayerFromMenu(game, "Ada"));
        // Decides how the level opens: with true the test waits for FirstHelp, with false the
        // others wait for Idle.
        app.profile->isfirsttimematchthreegame = firstTime;
        app.profile->gamesplayed = 1;
        ASSERT_TRUE(game.pressButton(u"adventureBtn"));
        ASSERT_TRUE(test::runUntil(game, [&] { return app.dialogState == 2; }));
        ASSERT_TRUE(game.press(u"startmissiondlg"));
        ASSERT_TRUE(test::runUntil(game, [&] { return app.dialogState == 0 && app.map->state == kelMapState::Idle; }));
        ASSERT_NE(app.levelList, nullptr);
        // Cleared so that the assertion after the loop proves a match was found; a level left from
        // the campaign's start would satisfy it too. The loop has no break, so the last matching
        // level wins.
        app.currentLevel = nullptr;
        for (std::int32_t i = 0; i < app.levelList->childCount(); ++i)
            if (auto* level = kelLevel::fromNode(app.levelList->childAt(i)); level && level->minigame == u"match3_harbor.mtg")
                app.currentLevel = level;
        ASSERT_NE(app.currentLevel, nullptr) << "the campaign has a match-three level";
        app.profile->level = 4;
        // Called directly, so the level's hidden objects need not be found first.
        app.startLevelMiniGame();
        // The scene alone is not enough: input is dropped while a fade runs, and the doors still
        // cover the board until they open.
        ASSERT_TRUE(test::runUntil(game, [&] {
            return app.activeScene == Scene::MatchThree && !app.fadeInProgress && test::doorsOpen(game);
        }));
        m3 = app.matchThreeGame;
        ASSERT_NE(m3, nullptr);
        ASSERT_NE(m3->board(), nullptr);
    }

    // Reads the container's own Render flag, not its parents'. An id that isn't found also gives
    // false, so the first test sees each bubble shown before it expects it gone.
    bool shown(const char16_t* id) {
        xuiNode* node = xuiNodeSearchTraversal::findById(m3, xuiNodeType::Container, id);
        return node && node->hasFlags(xuiNodeFlags::Render);
    }

    GameKit game;
    kelMatchThreeGame* m3 = nullptr;
};

TEST_F(MatchThreePlay, TheTutorialShowsBothBubblesAndTheLevelIsWonBySwaps) {
    ASSERT_NO_FATAL_FAILURE(startLevel(true));
    kelMatchThreeGameBoard* board = m3->board();
    ASSERT_TRUE(test::runUntil(game, [&] { return m3->state() == kelMatchThreeGameState::FirstHelp; }));
    EXPECT_TRUE(shown(u"match3_help_db1"));
    kelMatchThreeGameTile* a = board->cellAt(2, 3);
    kelMatchThreeGameTile* b = board->cellAt(2, 4);
    ASSERT_TRUE(a && b && a->item && b->item);
    EXPECT_EQ(a->item->state, kelMatchThreeItemState::Pulsing);

    // Any press closes the first bubble; the shown swap makes a row of four.
    game.app.dispatchEvent(test::down(10, 10));
    game.app.dispatchEvent(test::up(10, 10));
    game.advance();
    EXPECT_FALSE(shown(u"match3_help_db1"));
    ASSERT_EQ(m3->state(), kelMatchThreeGameState::Idle);
    // Read before the swap, as the row it makes must raise the total.
    const std::int32_t before = game.app.score->total;
    test::clickCell(game, a);
    test::clickCell(game, b);
    ASSERT_TRUE(test::runUntil(game, [&] { return m3->state() == kelMatchThreeGameState::SecondHelp; }));
    EXPECT_TRUE(shown(u"match3_help_db2"));
    EXPECT_FALSE(board->hasFlags(xuiNodeFlags::Update)) << "the board waits for the bubble";
    // The power-up is checked twice, in the rules by cell index and on the item by its armed flag,
    // so the logic and the displayed board must agree.
    EXPECT_EQ(board->rules().cell(board->indexOf(a)).powerUp, kelMatchThreePowerUp::Horizontal);
    EXPECT_TRUE(a->item && a->item->armed);
    EXPECT_GT(game.app.score->total, before);

    game.advance(15);  // the bubble fades in
    ASSERT_TRUE(game.pressButton(u"match3Help2OkBtn"));
    game.advance(2);
    EXPECT_FALSE(shown(u"match3_help_db2"));
    EXPECT_TRUE(board->hasFlags(xuiNodeFlags::Update));

    // Taken before the board is played out, because finishing the level adds a clue.
    const std::int32_t clues = game.app.profile->clues;
    int moves = 0;
    ASSERT_TRUE(test::playMatchThreeToEnd(game, 400, &moves))
        << moves << " moves, state " << m3->state() << " board " << board->state() << " cleared "
        << board->rules().clearedCount() << " of " << board->cellCount();
    EXPECT_EQ(board->rules().clearedCount(), board->cellCount());
    EXPECT_EQ(m3->finishCount(), 1);
    // The level goes on to its clue, once.
    ASSERT_TRUE(test::runUntil(game, [&] { return game.app.profile->clues == clues + 1; }));
    // Waiting for clues + 1 stops at the first award; these extra frames give a second one time to
    // show.
    game.advance(60);
    EXPECT_EQ(game.app.profile->clues, clues + 1);
}

TEST_F(MatchThreePlay, TheHintButtonShowsAPairAndThePauseHidesTheBoard) {
    ASSERT_NO_FATAL_FAILURE(startLevel(false));
    ASSERT_TRUE(test::runUntil(game, [&] { return m3->state() == kelMatchThreeGameState::Idle; }));
    kelMatchThreeGameBoard* board = m3->board();
    game.advance(30);
    ASSERT_TRUE(game.press(u"hintbutton"));
    game.advance(2);
    int hinted = 0;
    // Each comparison adds 0 or 1, so the sum is the number of items in the Hint state.
    for (kelMatchThreeGameItem* item : board->items()) hinted += item->state == kelMatchThreeItemState::Hint;
    EXPECT_EQ(hinted, 2);

    ASSERT_TRUE(game.press(u"pausebutton"));
    ASSERT_TRUE(test::runUntil(game, [&] { return game.app.gamePaused; }));
    for (kelMatchThreeGameItem* item : board->items()) ASSERT_FALSE(item->hasFlags(xuiNodeFlags::Render));
    EXPECT_FALSE(board->hasFlags(xuiNodeFlags::Update));
}

}  // namespace

TEST_F(MatchThreePlay, ABoardWithoutMovesAsksToShuffleAndItsButtonShufflesFree) {
    ASSERT_NO_FATAL_FAILURE(startLevel(false));
    ASSERT_TRUE(test::runUntil(game, [&] { return m3->state() == kelMatchThreeGameState::Idle; }));
    kelMatchThreeGameBoard* board = m3->board();
    // Three kinds in diagonal stripes: no line, and no swap makes one.
    kelMatchThreeRules& rules = board->rules();
    // The kind is (row + column) % 3. With eight columns, cell 10 is row 1, column 2 and gets kind
    // 0, between kinds 2 and 1. After a swap of neighbours, each moved item has at most one of its
    // kind beside it in line, so no three meet.
    for (std::int32_t i = 0; i < rules.cellCount(); ++i)
        if (rules.cell(i).exists) rules.createItem(i, (i / rules.cols() + i % rules.cols()) % 3);
    ASSERT_TRUE(rules.hasNoMoves());
    game.advance(40);
    const std::int32_t score = game.app.score->total;
    // No pair is left to point out, so the hint is expected to lead to the dialog.
    ASSERT_TRUE(game.press(u"hintbutton"));
    // An open dialog may still be fading in, and a press on its button would then be lost.
    ASSERT_TRUE(test::runUntil(game, [&] {
        return GameKit::dialogState(game.app.matchThreeGameNoMoreMovesDlg) == kelDialogOpenState::Open && game.app.dialogState != 0 &&
               !game.app.fadeInProgress;
    }));
    game.advance(10);
    // A copy of the item pointers in their order. The wait below compares it with the live list,
    // so a shuffle counts once any position holds a different item.
    const std::vector<kelMatchThreeGameItem*> before = board->items();
    ASSERT_TRUE(game.pressButton(u"match3NoMoreMovesOkBtn"));
    ASSERT_TRUE(test::runUntil(game, [&] {
        return GameKit::dialogState(game.app.matchThreeGameNoMoreMovesDlg) != kelDialogOpenState::Open &&
               m3->state() == kelMatchThreeGameState::Idle && board->items() != before;
    }));
    EXPECT_EQ(game.app.score->total, score) << "this shuffle is free";
}

TEST_F(MatchThreePlay, TheSkipSweepsTheBoardAndEndsTheLevelOnce) {
    ASSERT_NO_FATAL_FAILURE(startLevel(false));
    ASSERT_TRUE(test::runUntil(game, [&] { return m3->state() == kelMatchThreeGameState::Idle; }));
    // Skipping must earn the same single clue as winning, so the count is taken before it.
    const std::int32_t clues = game.app.profile->clues;
    ASSERT_TRUE(game.pressButton(u"pdaSkipBtn"));
    ASSERT_TRUE(test::runUntil(game, [&] {
        return GameKit::dialogState(game.app.skipPuzzleDlg) == kelDialogOpenState::Open && !game.app.fadeInProgress;
    }));
    game.advance(10);
    ASSERT_TRUE(game.pressButton(u"skipPuzzleYesBtn"));
    // Completing is waited for before Finished, so the test sees the sweep begin as well as end.
    ASSERT_TRUE(test::runUntil(game, [&] { return m3->state() == kelMatchThreeGameState::Completing; }));
    ASSERT_TRUE(test::runUntil(game, [&] { return m3->board()->state() == kelMatchThreeBoardState::Finished; }));
    for (kelMatchThreeGameItem* item : m3->board()->items()) EXPECT_EQ(item->state, kelMatchThreeItemState::Gone);
    ASSERT_TRUE(test::runUntil(game, [&] { return game.app.profile->clues == clues + 1; }));
    // Time for a second ending to show itself in the clues or in finishCount.
    game.advance(90);
    EXPECT_EQ(game.app.profile->clues, clues + 1);
    EXPECT_EQ(m3->finishCount(), 1);
}
