// The campaign played in the real game on the sample data as a player plays
// it: a new player made through the menu, every first-time notice closed by
// its button, every object found by a click on its opaque pixels, each
// level's question, clue and summary answered, the game left and started
// again on the same save folder, and a location searched in unlimited play.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/Utf.h"
#include "engine/xuiContainer.h"
#include "engine/xuiControl.h"
#include "engine/xuiImage.h"
#include "engine/xuiUse.h"
#include "engine/xuiLabel.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiTexture.h"
#include "src/kelClock.h"
#include "engine/xuiGroup.h"
#include "src/kelEditBox.h"
#include "src/kelEyeSpyArea.h"
#include "src/kelEyeSpyImage.h"
#include "src/kelEyeSpyPlaylist.h"
#include "src/kelEyeSpySet.h"
#include "src/kelFinalJigSawGame.h"
#include "src/kelFloatingPoints.h"
#include "src/kelFormatNumber.h"
#include "src/kelHScoreRow.h"
#include "src/kelHScoreTable.h"
#include "src/kelHint.h"
#include "src/kelImage.h"
#include "src/kelJigSawGame.h"
#include "src/kelMiniGameDoors.h"
#include "src/kelLeaveDialog.h"
#include "src/kelLevel.h"
#include "src/kelListBox.h"
#include "src/kelMatchTwoGameBoard.h"
#include "src/kelMatchTwoGameTile.h"
#include "src/kelMahjongGame.h"
#include "src/kelMahjongGameBoard.h"
#include "src/kelMiniGameDoors.h"
#include "src/kelMireluneMap.h"
#include "src/kelMissionLevels.h"
#include "src/kelMirelunePda.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelSceneButton.h"
#include "src/kelScore.h"
#include "src/kelSimonSaysGame.h"
#include "src/kelSimonSaysGameObject.h"
#include "src/kelUnpauseHotSpot.h"
#include "tests/support/AdventureSteps.h"
#include "tests/support/GameKit.h"
#include "tests/support/JigsawDrags.h"
#include "tests/support/MahjongPlay.h"
#include "tests/support/MatchThreePlay.h"
#include "tests/support/MenuSteps.h"
#include "tests/support/OpaquePoint.h"
#include "tests/support/PointerEvents.h"
#include "tests/support/SceneFinds.h"
#include "tests/support/TestPictures.h"
#include "tests/support/TilePuzzlePlay.h"

using namespace kel;
using kel::test::GameKit;
using kel::test::opaquePoint;

namespace {

using A = kelApplication;

// The campaign on the sample data, played by the shared adventure steps.
class Campaign : public kel::test::AdventureSteps {
protected:
    Campaign() : AdventureSteps("mircampaign") {}

    // The level's puzzle, once its screen has come in: played by the mouse
    // where this test knows how, else skipped through the panel (the
    // games' own tests play them); a level without one goes straight on.
    void playPuzzle() {
        // Two things can end this wait: a scene numbered 5 or higher with no fade still running,
        // or the clue dialog. Without the second, a level that goes straight to its clue would run
        // into the time limit here.
        ASSERT_TRUE(playUntil([&] { return (app().activeScene >= 5 && !app().fadeInProgress) || open(&A::clueFoundDlg); }));
        // The tile puzzle helpers take this callback as their way to let time pass, so their moves
        // are spread over the fixture's own steps.
        auto frame = [&] { step(); };
        switch (app().activeScene) {
        case Scene::TileSwap: EXPECT_TRUE(test::playTileSwap(app(), frame)); break;
        // A failed ASSERT inside a void helper returns from that helper alone. The wrapper makes
        // this function stop too, instead of going on with a half-played puzzle.
        case Scene::MemorySequence: ASSERT_NO_FATAL_FAILURE(playMemory()); break;
        case Scene::Pairs: ASSERT_NO_FATAL_FAILURE(playPairs()); break;
        case Scene::Mahjong: ASSERT_NO_FATAL_FAILURE(playMahjong()); break;
        case Scene::TileRotation: EXPECT_TRUE(test::playTileRotation(app(), frame)); break;
        case Scene::MatchThree:
            // Its tutorial included, played to its end.
            ASSERT_TRUE(test::playMatchThreeToEnd(*game, 600));
            break;
        case Scene::Jigsaw: {
            // Taken before the doors open, so the difference below covers this jigsaw alone and
            // not the points of the scenes before it.
            const std::int32_t before = app().score->total;
            // The doors come before the jigsaw: the pieces are dragged only after openDoors() has
            // returned without a fatal failure.
            ASSERT_NO_FATAL_FAILURE(openDoors());
            ASSERT_NO_FATAL_FAILURE(playJigsaw(app().jigSawGame, Screen::Jigsaw));
            // A floor and not an exact sum: 48 pieces at the score for a piece in place, with room
            // for other points earned on the way. With a piece worth 10, the total would have to
            // rise by at least 480.
            EXPECT_GE(app().score->total - before, 48 * app().score->constants.kJigsawPieceInPlace)
                << "every piece placed scores";
            break;
        }
        // Scenes without a case above end up here, the word search among them, and are left
        // through the panel.
        default: ASSERT_NO_FATAL_FAILURE(skipMiniGame()); break;
        }
    }

    // The floating score texts now on the screen.
    std::vector<kelFloatingPoints*> floatingTexts() {
        // Looks at the direct children of the main document and keeps the active ones. The
        // pointers still belong to the document, so call this again after time has passed instead
        // of keeping an old list. If the document is no group, the list is empty.
        std::vector<kelFloatingPoints*> texts;
        auto* document = xuiGroup::fromNode(app().mainDocument);
        for (std::int32_t i = 0; document && i < document->childCount(); ++i)
            if (auto* points = dynamic_cast<kelFloatingPoints*>(document->childAt(i)); points && points->active)
                texts.push_back(points);
        return texts;
    }

    // The ids of the map's achievement popups now drawn.
    std::vector<std::u16string> shownAchievementPopups() {
        std::vector<std::u16string> shown;
        auto* icons = xuiContainer::fromNode(game->find(u"achievement_icons"));
        // A missing icon row gives an empty list, which a caller expecting no popups cannot tell
        // from a row with none drawn.
        for (std::int32_t i = 0; icons && i < icons->childCount(); ++i) {
            auto* icon = xuiContainer::fromNode(icons->childAt(i));
            // The popup is found by its place, as the icon's fifth child. Changing the order of an
            // icon's children in the layout changes what is looked at here.
            xuiNode* popup = icon ? icon->childAt(4) : nullptr;
            if (drawn(popup)) shown.push_back(popup->getId());
        }
        return shown;
    }

    // Every scene of the current level searched, then the panel's Solve
    // question answered: the level's puzzle comes next.
    void searchLevelToItsPuzzle() {
        ASSERT_TRUE(playUntil([&] { return mapIdle(); }));
        // A copy, so the loop keeps its own list of scenes while the game plays on. The level
        // needs at least one scene, since back() is called on the list below.
        const std::vector<std::u16string> scenes = app().currentLevel->scenes;
        // Stops one short of the last scene, because the last one ends with a different dialog.
        // With harbor and library, the loop searches harbor and the line after it searches
        // library; with one scene the loop does not run. Writing s + 1 also avoids subtracting
        // from an unsigned size.
        for (std::size_t s = 0; s + 1 < scenes.size(); ++s) {
            ASSERT_NO_FATAL_FAILURE(searchScene(scenes[s], &A::allObjectsPickedDlg));
            ASSERT_NO_FATAL_FAILURE(answer(&A::allObjectsPickedDlg, u"allObjectsPickedOkBtn"));
        }
        ASSERT_NO_FATAL_FAILURE(searchScene(scenes.back(), &A::itemsPickedSolvePuzzleDlg));
        ASSERT_NO_FATAL_FAILURE(answer(&A::itemsPickedSolvePuzzleDlg, u"itemsPickedSolvePuzzleBtn"));
    }

    int crossedOffSets() {
        // Adds one for each filled slot whose set is crossed off. Slots can be null, and the count
        // covers what the list holds now, not every set ever found.
        int crossed = 0;
        for (kelEyeSpySet* set : app().searchArea->objectList->slots) crossed += set && set->crossedOff;
        return crossed;
    }

};

TEST_F(Campaign, ANewPlayerPlaysEveryLevelFromTheMenuToTheFinale) {
    // Plays through the whole level list in one run, checking the map before each level, the score
    // after it and the player's flags around the finale. Each step starts from the state the step
    // before left, so the order cannot be changed.
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_TRUE(test::createPlayerFromMenu(*game, "Mira"));
    ASSERT_TRUE(game->pressButton(u"adventureBtn"));
    ASSERT_TRUE(playUntil([&] { return mapIdle(); }));
    // The whole list is compared, so the order counts as well: the mission first, then the map's
    // explanation, and nothing else before the map is idle.
    EXPECT_EQ(closed, (std::vector<std::u16string>{u"startmissiondlg", u"howToPlayMapOkBtn"}));

    // Every level of the list, each with its scenes; a level's mini-game is
    // skipped through the panel (the games' own tests play them).
    std::vector<std::vector<std::u16string>> levels;
    // Kept beside the scenes under the same index, so levels[l] and miniGames[l] speak of the same
    // level.
    std::vector<bool> miniGames;
    // The condition fetches the level and tests it at once: the loop ends at the first index that
    // gives no level. Everything is gathered before play begins, while the current level changes
    // later.
    for (std::int32_t i = 0; kelLevel* level = kelLevel::fromNode(app().levelList->levelAt(i)); ++i) {
        levels.push_back(level->scenes);
        miniGames.push_back(!level->minigame.empty());
    }
    // Has to be fatal, since levels[2] is read next. The check on the third level ties the test to
    // the sample data, where a level with two scenes is needed to reach the all-picked notice.
    ASSERT_GE(levels.size(), 3u);
    EXPECT_EQ(levels[2], (std::vector<std::u16string>{u"harbor", u"library"}));
    std::int32_t scoreBefore = 0;
    for (std::size_t l = 0; l < levels.size(); ++l) {
        SCOPED_TRACE(l + 1);
        // Levels count from 1 while the list counts from 0: at l = 0 the player's level is 1 and
        // the current level's id is level1.
        ASSERT_EQ(player().level, static_cast<std::int32_t>(l + 1));
        ASSERT_EQ(app().currentLevel->getId(), u"level" + fromAscii(std::to_string(l + 1)));
        for (const char16_t* scene : {u"harbor", u"library"}) {
            bool inLevel = false;
            for (const std::u16string& s : levels[l]) inLevel = inLevel || s == scene;
            // Checked both ways: the button of a scene in the level must be drawn, and the button
            // of a scene outside it must not be.
            EXPECT_EQ(drawn(app().map->findSceneButton(scene)), inLevel) << toUtf8(scene);
            if (inLevel) {
                EXPECT_EQ(app().map->findSceneButton(scene)->number, 10) << "a new level's scene is full";
            }
        }
        // Every scene but the last ends with the all-picked notice back to the map.
        for (std::size_t s = 0; s + 1 < levels[l].size(); ++s) {
            ASSERT_NO_FATAL_FAILURE(searchScene(levels[l][s], &A::allObjectsPickedDlg));
            ASSERT_NO_FATAL_FAILURE(answer(&A::allObjectsPickedDlg, u"allObjectsPickedOkBtn"));
            ASSERT_TRUE(playUntil([&] { return mapIdle(); }));
            // The button's number counts down what is left to find, from 10 on a new level to 0
            // after the search.
            EXPECT_EQ(app().map->findSceneButton(levels[l][s])->number, 0);
        }
        // The level's last scene asks about the puzzle instead of giving the all-picked notice, so
        // it is searched outside the loop.
        ASSERT_NO_FATAL_FAILURE(searchScene(levels[l].back(), &A::itemsPickedSolvePuzzleDlg));
        EXPECT_EQ(player().objects, 0);
        ASSERT_NO_FATAL_FAILURE(answer(&A::itemsPickedSolvePuzzleDlg, u"itemsPickedSolvePuzzleBtn"));
        // A level without a mini-game goes from the question straight to its clue, so there is no
        // puzzle to wait for.
        if (miniGames[l]) ASSERT_NO_FATAL_FAILURE(playPuzzle());
        ASSERT_NO_FATAL_FAILURE(answer(&A::clueFoundDlg, u"clueFoundBtnOk"));
        // One clue for each finished level: after the first level l is 0 and the count is 1.
        EXPECT_EQ(player().clues, static_cast<std::int32_t>(l + 1));
        ASSERT_NO_FATAL_FAILURE(answer(&A::levelSummaryDlg, u"levelSummaryBtnOk"));
        EXPECT_GT(player().score, scoreBefore) << "the summary settles the level's points";
        scoreBefore = player().score;
        // The last level has no map after it, as the finale begins instead. Waiting for an idle
        // map there would fail.
        if (l + 1 < levels.size()) {
            ASSERT_TRUE(playUntil([&] { return mapIdle(); }));
            EXPECT_EQ(player().level, static_cast<std::int32_t>(l + 2)) << "the level is done";
        }
    }
    // After the last level the finale's jigsaw begins.
    ASSERT_TRUE(playUntil([&] { return app().currentScreen == 22 && !app().fadeInProgress; }));
    // Both flags are up while the jigsaw runs. Below, isfinaljigsaw falls when it is completed,
    // while isfinalpuzzle stays up and finalpuzzle moves on to 1.
    EXPECT_TRUE(player().isfinalpuzzle);
    EXPECT_TRUE(player().isfinaljigsaw);
    ASSERT_NO_FATAL_FAILURE(playJigsaw(app().finalJigSawGame, Screen::FinalJigsaw));
    ASSERT_NO_FATAL_FAILURE(answer(&A::finalJigSawGameCompleteDlg, u"finalJigSawGameCompleteBtn"));
    EXPECT_FALSE(player().isminigame);
    EXPECT_FALSE(player().isfinaljigsaw);
    EXPECT_TRUE(player().isfinalpuzzle);
    EXPECT_EQ(player().finalpuzzle, 1);
    // Waits for the screen alone; nothing is played on it, so the end of a fade does not matter
    // here.
    ASSERT_TRUE(playUntil([&] { return app().currentScreen == Screen::FinalPuzzle; })) << "on to the final puzzle";
    int mapNotices = 0, searchNotices = 0;
    // Runs over every notice closed since the start. The map and the scenes were entered many
    // times by then, so a count of 1 shows that the explanation did not come back.
    for (const std::u16string& b : closed) {
        mapNotices += b == u"howToPlayMapOkBtn";
        searchNotices += b == u"howToPlayISpyOkBtn";
    }
    EXPECT_EQ(mapNotices, 1) << "each game explains itself once";
    EXPECT_EQ(searchNotices, 1);
}

TEST_F(Campaign, TheMemoryGameStartsWithoutANoticeAndEndsOnceBySkipOrPause) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_TRUE(test::createPlayerFromMenu(*game, "Mira"));
    ASSERT_TRUE(game->pressButton(u"adventureBtn"));
    ASSERT_TRUE(playUntil([&] { return mapIdle(); }));
    // The flag has to be up beforehand, or finding it down after the start would prove nothing.
    ASSERT_TRUE(player().isfirsttimesimonsaysgame);
    // Jumps to the level that has this puzzle instead of playing up to it. The current level has
    // to be set before startLevelMiniGame(), which starts the puzzle of that level.
    app().currentLevel = levelWithPuzzle(u"memory1.ssg");
    ASSERT_NE(app().currentLevel, nullptr);
    app().startLevelMiniGame();
    // The fade must be over as well, since the panel and the clock are checked as the player gets
    // them.
    ASSERT_TRUE(playUntil([&] { return app().activeScene == Scene::MemorySequence && !app().fadeInProgress; }));
    // No notice exists for it: the first start still hands the player the panel and the clock.
    EXPECT_FALSE(player().isfirsttimesimonsaysgame);
    EXPECT_EQ(app().dialogState, 0);
    EXPECT_EQ(app().pda->buttons[kelPdaButton::Skip]->getState(), xuiButtonState::Normal);
    EXPECT_TRUE(app().pda->clock->hasFlags(xuiNodeFlags::Update));

    kelSimonSaysGame* memory = app().simonSaysGame;
    using Round = kelSimonSaysRounds::State;
    // The button checks below need the player's turn, because the buttons do not take clicks while
    // the sequence is being shown.
    ASSERT_TRUE(playUntil([&] { return memory->rounds().state() == Round::PlayersTurn; }));
    // The hand over a button that takes clicks; the arrow while the sequence shows.
    kelSimonSaysGameObject* first = memory->buttons().front();
    EXPECT_FALSE(first->busy());
    // Pausing takes the Events flag from each button and resuming gives it back, so no press can
    // reach the game while it is paused.
    app().pauseGame();
    for (kelSimonSaysGameObject* b : memory->buttons()) EXPECT_FALSE(b->hasFlags(xuiNodeFlags::Events));
    app().resumeGame();
    for (kelSimonSaysGameObject* b : memory->buttons()) EXPECT_TRUE(b->hasFlags(xuiNodeFlags::Events));

    // Read before the skip, so that the two checks below measure the level's end: one step up
    // after the clue, and still one step up after complete() is called again.
    const std::int32_t level = player().level;
    ASSERT_TRUE(game->pressButton(u"pdaSkipBtn"));
    ASSERT_NO_FATAL_FAILURE(answer(&A::skipPuzzleDlg, u"skipPuzzleYesBtn"));
    // The game passes through its ending before the clue appears. The first button must be busy
    // during that time, so a late click cannot add to the round.
    ASSERT_TRUE(playUntil([&] { return memory->rounds().state() == Round::Ending; }));
    EXPECT_TRUE(first->busy());
    ASSERT_NO_FATAL_FAILURE(answer(&A::clueFoundDlg, u"clueFoundBtnOk"));
    EXPECT_EQ(player().level, level + 1);
    memory->complete();  // told again after its end: nothing more
    // Gives a second ending time to show itself; checking right after the call could miss one that
    // takes effect some frames later.
    for (int i = 0; i < 90; ++i) game->advance();
    EXPECT_EQ(player().level, level + 1);
}

TEST_F(Campaign, SkippingPairsWithAPairStillOpenEndsTheLevelOnceAndTakesTheCards) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_TRUE(test::createPlayerFromMenu(*game, "Mira"));
    ASSERT_TRUE(game->pressButton(u"adventureBtn"));
    ASSERT_TRUE(playUntil([&] { return mapIdle(); }));
    app().currentLevel = levelWithPuzzle(u"pairs1.m2g");
    ASSERT_NE(app().currentLevel, nullptr);
    app().startLevelMiniGame();
    // Waiting for dialogState 0 lets the game's explanation be closed first, so the last entry of
    // the closed list is its button.
    ASSERT_TRUE(playUntil([&] { return app().activeScene == Scene::Pairs && !app().fadeInProgress && app().dialogState == 0; }));
    EXPECT_EQ(closed.back(), u"howToPlayMatchTwoGameOkBtn") << "the pairs explain themselves";
    kelMatchTwoGameBoard* board = app().matchTwoBoard;
    const std::vector<kelMatchTwoGameTile*> cards = board->tiles();
    ASSERT_EQ(cards.size(), 16u);
    // Laid out four by four from the back's size, every card on the board.
    for (kelMatchTwoGameTile* card : cards) {
        // These rectangles are read with false, which gives places counted from the board's
        // corner. With cards 120 wide, four columns start at 0, 120, 240 and 360, all below 480,
        // and the rows do the same.
        const xuiRect r = card->getRect(false);
        EXPECT_EQ(r.x % 120, 0);
        EXPECT_EQ(r.y % 120, 0);
        EXPECT_LT(r.x, 480);
        EXPECT_LT(r.y, 480);
    }
    kelMatchTwoGameTile* partner = nullptr;
    // Looks for a card that pairs with the first one. The first card itself is left out, so the
    // two clicks below fall on two different cards.
    for (kelMatchTwoGameTile* c : cards)
        if (c != cards[0] && kelMatchTwoPairs::isPair(*cards[0], *c)) partner = c;
    ASSERT_NE(partner, nullptr);
    for (kelMatchTwoGameTile* card : {cards[0], partner}) {
        // Read with true this time, since a click needs the card's place on the screen and not on
        // the board.
        const xuiRect r = card->getRect(true);
        clickAt({r.x + r.w / 2, r.y + r.h / 2});
    }
    // The skip is of interest only while the pair is open and not yet judged. Either state will
    // do, since the comparison may or may not have come due by now.
    ASSERT_TRUE(board->pairs().waitingForTurn() || board->pairs().compareDue());
    const std::int32_t level = player().level;
    ASSERT_TRUE(game->pressButton(u"pdaSkipBtn"));
    ASSERT_NO_FATAL_FAILURE(answer(&A::skipPuzzleDlg, u"skipPuzzleYesBtn"));
    // One card serves as the sign that the board has been cleared, and then all sixteen are
    // checked.
    ASSERT_TRUE(playUntil([&] { return !drawn(cards[1]); }));
    for (kelMatchTwoGameTile* card : cards) EXPECT_FALSE(drawn(card));
    ASSERT_NO_FATAL_FAILURE(answer(&A::clueFoundDlg, u"clueFoundBtnOk"));
    EXPECT_EQ(player().level, level + 1);
    EXPECT_EQ(board->pairs().attempts(), 0) << "the open pair is never judged";
    // Long enough for a comparison left over from the open pair to come due. If it still ran, it
    // could end the level a second time.
    for (int i = 0; i < 150; ++i) game->advance();
    EXPECT_EQ(player().level, level + 1);
}

TEST_F(Campaign, ThePanelsSolveButtonComesOnlyOnceTheLevelIsPickedAndStartsThePuzzle) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_TRUE(test::createPlayerFromMenu(*game, "Mira"));
    ASSERT_TRUE(game->pressButton(u"adventureBtn"));
    ASSERT_TRUE(playUntil([&] { return mapIdle(); }));
    EXPECT_FALSE(drawn(game->find(u"pdasolvebtn"))) << "nothing to solve on a new level's map";
    // Nothing of the finale's screens stands over the map.
    for (const char16_t* id : {u"silhouettearrowleft", u"silhouettearrowright", u"finalpuzzlearrowleft"}) {
        // A node's own Render flag is not enough, because a hidden parent hides what is in it. The
        // walk goes up to the root, and the node counts as shown only if each node on the way has
        // the flag. An id that is not found counts as not shown.
        const xuiNode* node = game->find(id);
        bool shown = node != nullptr;
        for (; node; node = node->getParent()) shown = shown && node->hasFlags(xuiNodeFlags::Render);
        EXPECT_FALSE(shown) << toUtf8(id);
    }
    EXPECT_EQ(game->caption(u"playerinfo_playerscore"), u"Score 0") << "the map's player line";
    ASSERT_NO_FATAL_FAILURE(enterScene(u"harbor"));
    EXPECT_FALSE(drawn(game->find(u"pdasolvebtn"))) << "nor in a fresh scene";
    EXPECT_TRUE(drawn(game->find(u"pdaeyespytext")));
    // A hundred is far more than the ten objects of a full scene, so the search ends with the
    // dialog and not with the count.
    findSets(100, &A::itemsPickedSolvePuzzleDlg);
    // Going on instead of solving leaves the puzzle on the panel.
    ASSERT_NO_FATAL_FAILURE(answer(&A::itemsPickedSolvePuzzleDlg, u"itemsPickedSolveContinueBtn"));
    // Both parts are needed: the question must be gone and the button drawn, or the press below
    // could come while the dialog still stands.
    ASSERT_TRUE(playUntil([&] { return !open(&A::itemsPickedSolvePuzzleDlg) && drawn(game->find(u"pdasolvebtn")); }));
    EXPECT_FALSE(drawn(game->find(u"pdaeyespytext"))) << "the search instructions go";
    ASSERT_TRUE(game->pressButton(u"pdaSolveBtn"));
    // This level has no puzzle of its own, so Solve leads directly to the clue.
    ASSERT_NO_FATAL_FAILURE(answer(&A::clueFoundDlg, u"clueFoundBtnOk"));
    EXPECT_EQ(player().clues, 1);
}

TEST_F(Campaign, FloatingPointsStandStillUnderThePauseAndHideUnderTheRankPopup) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_TRUE(test::createPlayerFromMenu(*game, "Mira"));
    ASSERT_TRUE(game->pressButton(u"adventureBtn"));
    ASSERT_NO_FATAL_FAILURE(enterScene(u"harbor"));
    ASSERT_EQ(findSets(1), 1);
    std::vector<kelFloatingPoints*> texts = floatingTexts();
    ASSERT_FALSE(texts.empty()) << "a find shows its points";
    kelFloatingPoints* text = texts.front();
    // The height of the text's first line. Screen y grows downwards, so a rising text has a
    // falling value.
    auto lineY = [&] { return text->line(0).getRect(false).y; };
    ASSERT_TRUE(game->press(u"pausebutton"));
    // Two frames for the pause to take hold before the height is noted. Noted earlier, it could
    // differ from the height the text is held at.
    game->advance(2);
    const std::int32_t held = lineY();
    game->advance(10);
    EXPECT_EQ(lineY(), held) << "paused, the points stay where they are";
    ASSERT_TRUE(game->press(u"unpausehotspot"));
    game->advance(3);
    EXPECT_LT(lineY(), held) << "and rise again on resume";

    // Earlier levels' points, so that the next finds reach a new rank.
    player().score = 9000;
    // With the first find this makes at most 1 + 8 = 9 of the scene's ten, so the scene cannot run
    // out before the new rank is reached.
    for (int i = 0; i < 8 && !open(&A::rankUpDlg); ++i) {
        ASSERT_EQ(findSets(1), 1);
        // The result is left unused on purpose: no popup within this limit only means that this
        // find was not enough, and the loop makes another.
        playUntil([&] { return open(&A::rankUpDlg); }, 60);
    }
    ASSERT_TRUE(open(&A::rankUpDlg));
    // Read anew, because the texts gathered before the pause may have run out since then.
    texts = floatingTexts();
    ASSERT_FALSE(texts.empty());
    for (kelFloatingPoints* t : texts) EXPECT_FALSE(drawn(t)) << "nothing floats over the new rank";
    // Nor do the points of a find made while it stands.
    ASSERT_EQ(findSets(1), 1);
    // The popup must still be standing after the extra find. If it had closed, floating points
    // would be allowed again and the check below would mean nothing.
    ASSERT_TRUE(open(&A::rankUpDlg));
    for (kelFloatingPoints* t : floatingTexts()) EXPECT_FALSE(drawn(t)) << "a later find floats over the rank";
}

TEST_F(Campaign, AfterALevelThePanelTheMapLineTheSummaryAndTheHighScoresAgree) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_TRUE(test::createPlayerFromMenu(*game, "Mira"));
    ASSERT_TRUE(game->pressButton(u"adventureBtn"));
    ASSERT_NO_FATAL_FAILURE(searchLevelToItsPuzzle());
    // The level is taken as the data has it, so its puzzle is played only if it names one.
    if (!app().currentLevel->minigame.empty()) ASSERT_NO_FATAL_FAILURE(playPuzzle());
    ASSERT_NO_FATAL_FAILURE(answer(&A::clueFoundDlg, u"clueFoundBtnOk"));
    // The score is read while the summary stands, which is after the level's points have been
    // settled and before the next level can add anything.
    ASSERT_TRUE(playUntil([&] { return standing(&A::levelSummaryDlg); }));
    // The summary settles the level into the player's score, which the high scores take.
    const std::int32_t settled = player().score;
    ASSERT_GT(settled, 0);
    // The label is searched for inside the summary's container, by type and id, so the same id
    // elsewhere on the screen cannot be taken for it.
    auto* totalLine = dynamic_cast<xuiLabel*>(
        xuiNodeSearchTraversal::findById(game->find(u"wincontainer"), xuiNodeType::Label, u"totalscore"));
    ASSERT_NE(totalLine, nullptr);
    EXPECT_EQ(totalLine->getText(), kelFormatNumber(settled)) << "the summary's total";
    const kelHScoreRow* row = nullptr;
    // Goes through the whole table and keeps the last row with the player's name. Rows may be null
    // and are passed over.
    for (std::int32_t i = 0; i < app().highScoreTable->rowCount(); ++i)
        if (const kelHScoreRow* r = app().highScoreTable->rowAt(i); r && r->name == u"Mira") row = r;
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->score, settled) << "the high scores";
    ASSERT_NO_FATAL_FAILURE(answer(&A::levelSummaryDlg, u"levelSummaryBtnOk"));
    ASSERT_TRUE(playUntil([&] { return mapIdle(); }));
    // The panel counts the new level's points: on the map, only the bonus of
    // each achievement shown there; the player line is both together.
    const std::int32_t notices =
        static_cast<std::int32_t>(std::count(closed.begin(), closed.end(), u"achievementUnlockedContinueBtn"));
    EXPECT_EQ(player().score, settled);
    EXPECT_EQ(app().score->total, notices * app().score->constants.kAchievementUnlocked) << "the panel";
    // For example, with 5000 settled and one achievement shown, the panel holds that one bonus and
    // the player line reads 5000 plus the bonus. The bonus is not yet part of the player's own
    // score.
    EXPECT_EQ(game->caption(u"playerinfo_playerscore"), u"Score " + kelFormatNumber(settled + app().score->total))
        << "the map's player line";
    // With an achievement unlocked no popup waits for the pointer.
    app().dispatchEvent(test::motion(40, 40));
    // A few frames for the map to react to the pointer before the popups are gathered.
    game->advance(5);
    EXPECT_EQ(shownAchievementPopups(), std::vector<std::u16string>{});
}

TEST_F(Campaign, OnTheMapOnlyTheAchievementsGuideWaitsUntilOneIsUnlocked) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_TRUE(test::createPlayerFromMenu(*game, "Mira"));
    ASSERT_TRUE(game->pressButton(u"adventureBtn"));
    ASSERT_NO_FATAL_FAILURE(enterScene(u"harbor"));
    // One find leaves the player with points but without an achievement, which the check of
    // achievementCount() confirms before the popups are looked at.
    ASSERT_EQ(findSets(1), 1);
    ASSERT_TRUE(game->pressButton(u"pdaMapBtn"));
    ASSERT_TRUE(playUntil([&] { return mapIdle(); }));
    ASSERT_EQ(player().achievementCount(), 0);
    app().dispatchEvent(test::motion(40, 40));
    game->advance(5);
    // The exact list is compared, so a second popup standing beside the guide would fail the test
    // too.
    ASSERT_EQ(shownAchievementPopups(), std::vector<std::u16string>{u"info0"});
    // It reads as the guide to the row, not as one achievement's notice.
    auto* guide = xuiContainer::fromNode(game->find(u"info0"));
    ASSERT_NE(guide, nullptr);
    // The text is taken by its place, as the popup's second child, so it depends on the order in
    // the layout.
    auto* text = dynamic_cast<xuiLabel*>(guide->childAt(1));
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->getText().find(u"Point at an icon"), std::u16string::npos) << toUtf8(text->getText());
}

TEST_F(Campaign, ACharmIsTakenByAClickOnItsMiddle) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_TRUE(test::createPlayerFromMenu(*game, "Mira"));
    ASSERT_TRUE(game->pressButton(u"adventureBtn"));
    ASSERT_NO_FATAL_FAILURE(enterScene(u"harbor"));
    auto* charm = xuiControl::fromNode(game->find(u"charm_harbor"));
    ASSERT_TRUE(drawn(charm));
    // The count is compared with its value from before the click, so the test does not depend on
    // what the player starts with.
    const std::int32_t before = player().specialitem1;
    const xuiRect r = charm->getRect(true);
    app().dispatchEvent(test::down(r.x + r.w / 2, r.y + r.h / 2));
    app().dispatchEvent(test::up(r.x + r.w / 2, r.y + r.h / 2));
    // The count goes up only when the charm has arrived, not at the click, so it has to be waited
    // for.
    ASSERT_TRUE(playUntil([&] { return player().specialitem1 > before; }, 150)) << "the charm flies to the panel";
}

TEST_F(Campaign, ThePanelsBarRisesInASceneWithTheSearchsInstructionsOnIt) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_TRUE(test::createPlayerFromMenu(*game, "Mira"));
    ASSERT_TRUE(game->pressButton(u"adventureBtn"));
    ASSERT_NO_FATAL_FAILURE(enterScene(u"harbor"));
    // The bar's place within its parent is read. A smaller y is higher, so 4 or less means it has
    // come up nearly all the way.
    ASSERT_TRUE(playUntil([&] { return app().pda->slideBars[0]->getRect(false).y <= 4; }, 60)) << "the bar is up";
    auto* use = dynamic_cast<xuiUse*>(game->find(u"pdausetext"));
    ASSERT_NE(use, nullptr);
    // A use node shows another control in its place. Comparing the control itself tells that the
    // bar holds the search's panel, and the two checks below that it can be seen.
    EXPECT_EQ(use->getControl(), game->find(u"pdaeyespypanel")) << "the bar shows the search's text";
    EXPECT_TRUE(drawn(use->getControl()));
    EXPECT_TRUE(drawn(game->find(u"pdaeyespytext")));
}

TEST_F(Campaign, AMiniGameStartRedrawsThePanelsCharmsForTheLevel) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_TRUE(test::createPlayerFromMenu(*game, "Mira"));
    ASSERT_TRUE(game->pressButton(u"adventureBtn"));
    ASSERT_TRUE(playUntil([&] { return mapIdle(); }));
    // The same slot is checked again in the puzzle. Seen here first, its absence there shows that
    // starting the puzzle redrew the panel.
    EXPECT_TRUE(drawn(game->find(u"specialitem1found1"))) << "the map shows the charm slots";
    kelLevel* wordSearch = nullptr;
    for (std::int32_t i = 0; kelLevel* level = kelLevel::fromNode(app().levelList->levelAt(i)); ++i)
        if (level->minigame == u"ws_harbor.wsg") wordSearch = level;
    ASSERT_NE(wordSearch, nullptr);
    // The puzzle is started without its scene being searched, so no charm can have been taken in
    // this level.
    app().currentLevel = wordSearch;
    app().startLevelMiniGame();
    ASSERT_TRUE(playUntil([&] { return app().activeScene == Scene::WordSearch && !app().fadeInProgress; }));
    EXPECT_FALSE(drawn(game->find(u"specialitem1found1"))) << "no charm taken in the level's scene";
    EXPECT_FALSE(drawn(game->find(u"specialitem1found2")));
    // The slots' pictures go, but the value labels have to stay. The label's number is printed
    // when one of them is not drawn.
    for (std::int32_t label : {kelPdaValueLabel::SpecialItem1Picked, kelPdaValueLabel::SpecialItem1PickedData,
                               kelPdaValueLabel::SpecialItem2Picked})
        EXPECT_TRUE(drawn(app().pda->valueLabels[label])) << label;
}

TEST_F(Campaign, TheHintButtonMarksAnObjectInTheSceneAndCostsItsPenalty) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_TRUE(test::createPlayerFromMenu(*game, "Mira"));
    ASSERT_TRUE(game->pressButton(u"adventureBtn"));
    ASSERT_NO_FATAL_FAILURE(enterScene(u"harbor"));
    ASSERT_EQ(findSets(2), 2);  // points to pay the hint with
    // The hint is asked for only once the search is running again after the two finds.
    ASSERT_TRUE(playUntil([&] { return searching(); }));
    kelScore* score = app().score;
    ASSERT_NE(score, nullptr);
    // Read after the finds have settled, so the difference is the hint's penalty and not points
    // still coming in.
    const std::int32_t before = score->total;
    // The hint's mark plays as a copy of its template beside it.
    auto* hintMark = dynamic_cast<xuiImage*>(game->find(u"eyespyanimhint"));
    ASSERT_NE(hintMark, nullptr);
    auto* marks = xuiContainer::fromNode(hintMark->getParent());
    ASSERT_NE(marks, nullptr);
    // Counts the images beside the template that carry the same texture, leaving out the template
    // itself. Whatever else lies in the same container is told apart by its texture.
    auto hintMarks = [&] {
        int n = 0;
        for (std::int32_t i = 0; i < marks->childCount(); ++i) {
            auto* image = dynamic_cast<xuiImage*>(marks->childAt(i));
            n += image && image != hintMark && image->getTexture() == hintMark->getTexture();
        }
        return n;
    };
    // Must be zero at first, so that the one counted after the press is the mark of this hint.
    ASSERT_EQ(hintMarks(), 0);
    ASSERT_TRUE(game->press(u"hintbutton"));
    game->advance(3);
    EXPECT_TRUE(app().hintButton->recharging);
    // The penalty stops at zero: with 30 points and a penalty of 50 the total becomes 0, not -20.
    EXPECT_EQ(score->total, std::max(0, before - score->constants.kHintPenalty)) << "the hint is paid for";
    EXPECT_EQ(hintMarks(), 1) << "its mark is shown over an object";
    EXPECT_TRUE(app().searchArea->hintActive) << "a hinted search is no longer perfect";
}

TEST_F(Campaign, ALevelWhosePuzzleIsOfNoKnownKindWaitsAndSaysWhich) {
    // A small level list of its own: level 1 names a puzzle whose ending belongs to no known kind,
    // and level 2 is there so that a wrong win would have somewhere to lead.
    const std::string levels =
        "<xui xmlns:mir=\"urn:mirelune\"><mir:levels id=\"levels1\" mode=\"seekfind\">"
        "<mir:level id=\"level1\" scenes=\"harbor\" mapbg=\"1\" clue=\"1\" time=\"600\" minigame=\"x.TGL\"/>"
        "<mir:level id=\"level2\" scenes=\"library\" mapbg=\"1\" clue=\"2\" time=\"600\"/>"
        "</mir:levels></xui>";
    // Hands the game the list above under the name levels1.xui, so it is read in place of the
    // sample data's levels.
    ASSERT_NO_FATAL_FAILURE(startGame("", {{u"levels1.xui", {levels.begin(), levels.end()}, false}}));
    ASSERT_TRUE(test::createPlayerFromMenu(*game, "Mira"));
    ASSERT_TRUE(game->pressButton(u"adventureBtn"));
    ASSERT_NO_FATAL_FAILURE(searchScene(u"harbor", &A::itemsPickedSolvePuzzleDlg));
    ::testing::internal::CaptureStderr();
    ASSERT_NO_FATAL_FAILURE(answer(&A::itemsPickedSolvePuzzleDlg, u"itemsPickedSolvePuzzleBtn"));
    // Time for a clue or a summary to open, in case the level were wrongly counted as won.
    for (int i = 0; i < 90; ++i) step();
    const std::string said = ::testing::internal::GetCapturedStderr();
    // The puzzle's file name has to appear in the message, so that whoever edits the level list
    // can find the faulty entry.
    EXPECT_NE(said.find("x.TGL"), std::string::npos) << said;
    EXPECT_FALSE(open(&A::clueFoundDlg)) << "the level is not won by a puzzle that never ran";
    EXPECT_FALSE(open(&A::levelSummaryDlg));
    // The player stays on the level and is not marked as being in a mini-game, so a later start
    // does not lead into a puzzle that cannot run.
    EXPECT_EQ(player().level, 1);
    EXPECT_FALSE(player().isminigame);
}

TEST_F(Campaign, TheRestartNoticeGreetsThePlayerOnTheMenuFromAGameAndAfterAStart) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_TRUE(test::createPlayerFromMenu(*game, "Mira"));
    ASSERT_TRUE(game->pressButton(u"adventureBtn"));
    ASSERT_NO_FATAL_FAILURE(enterScene(u"harbor"));
    player().isfirsttimerestartgame = true;  // as a restarted adventure leaves it
    ASSERT_NO_FATAL_FAILURE(leaveToMainMenu());
    ASSERT_TRUE(playUntil([&] { return standing(&A::firstTimeRestartGameDlg); })) << "back from a game";
    ASSERT_TRUE(game->pressButton(u"firstTimeRestartGameOkBtn"));
    game->advance(3);
    // Closing the notice clears the flag, so the second half has to set it again.
    EXPECT_FALSE(player().isfirsttimerestartgame);

    player().isfirsttimerestartgame = true;
    // The flag has to be in the save before the game ends, because the next start reads the player
    // from there.
    app().saveCurrentPlayer(false);
    game.reset();
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_TRUE(playUntil([&] { return standing(&A::firstTimeRestartGameDlg); })) << "after the title";
    ASSERT_TRUE(game->pressButton(u"firstTimeRestartGameOkBtn"));
    // Goes on for a while after the button, so a notice opened a second time would be seen.
    for (int i = 0; i < 60; ++i) step();
    EXPECT_FALSE(open(&A::firstTimeRestartGameDlg)) << "shown once";
}

TEST_F(Campaign, OptionsFromTheInGameMenuStandOverItAndTheClockWaitsForBoth) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_TRUE(test::createPlayerFromMenu(*game, "Mira"));
    ASSERT_TRUE(game->pressButton(u"adventureBtn"));
    ASSERT_NO_FATAL_FAILURE(enterScene(u"harbor"));
    kelClock* clock = app().pda->clock;
    ASSERT_TRUE(game->pressButton(u"pdaMenuBtn"));
    ASSERT_TRUE(playUntil([&] { return standing(&A::menuDialog); }));
    ASSERT_TRUE(game->pressButton(u"menuOptionsBtn"));
    ASSERT_TRUE(playUntil([&] { return standing(&A::inGameOptionsDlg); }));
    // Drawn over the menu: later among the same parent's children.
    xuiNode* options = app().inGameOptionsDlg->overlay;
    xuiNode* menu = app().menuDialog->overlay;
    // The order of children tells what is drawn on top only among children of the same parent, so
    // this is made sure of first.
    ASSERT_EQ(options->getParent(), menu->getParent());
    // The parent may be a container or a group, and each has its own way to give a child's index.
    // With neither, the result is -1.
    auto index = [](xuiNode* node) {
        if (auto* container = xuiContainer::fromNode(node->getParent()))
            return container->indexOfChild(dynamic_cast<xuiControl*>(node));
        auto* group = dynamic_cast<xuiGroup*>(node->getParent());
        return group ? group->indexOfChild(node) : -1;
    };
    // Makes sure the menu was really found. With -1 for the menu, any place of the options would
    // pass the comparison below.
    ASSERT_GE(index(menu), 0);
    EXPECT_GT(index(options), index(menu));
    EXPECT_FALSE(menu->hasFlags(xuiNodeFlags::Events)) << "the menu under it takes no clicks";
    const float held = clock->elapsed;
    for (int i = 0; i < 60; ++i) step();
    // An exact comparison of floats is right here: a clock that stands still keeps the very same
    // value.
    EXPECT_EQ(clock->elapsed, held) << "no time passes under the options";
    ASSERT_TRUE(game->pressButton(u"inGameOptionsOkBtn"));
    ASSERT_TRUE(playUntil([&] { return !open(&A::inGameOptionsDlg); }));
    // The menu under the options was opened first and must still hold the clock after the options
    // close; resuming is left to the menu's own button.
    for (int i = 0; i < 60; ++i) step();
    EXPECT_TRUE(standing(&A::menuDialog)) << "back to the menu";
    EXPECT_EQ(clock->elapsed, held) << "nor under the menu";
    ASSERT_TRUE(game->pressButton(u"menuResumeGameBtn"));
    for (int i = 0; i < 60; ++i) step();
    // More than a whole second has to pass, so the clock is known to run again and not just to
    // have moved by one frame.
    EXPECT_GT(clock->elapsed, held + 1.0f) << "play goes on";
}

TEST_F(Campaign, TheTwoMinuteAwardGoesByTheLevelsClock) {
    constexpr std::int32_t kWithinTwoMinutes = 8;
    for (bool slow : {false, true}) {
        SCOPED_TRACE(slow ? "six minutes and more" : "at once");
        // Each run has a save folder of its own, so the award won in the fast run cannot be found
        // unlocked in the slow one.
        ASSERT_NO_FATAL_FAILURE(startGame(slow ? "slow" : "fast"));
        ASSERT_TRUE(test::createPlayerFromMenu(*game, "Mira"));
        ASSERT_TRUE(game->pressButton(u"adventureBtn"));
        ASSERT_NO_FATAL_FAILURE(enterScene(u"harbor"));
        // Nine of the ten, so the level stays open and the clock can run on before the last find.
        ASSERT_EQ(findSets(9), 9);
        if (slow) {
            kelClock* clock = app().pda->clock;
            // The condition moves the game on itself by calling step(100) and then looks at the
            // clock. It waits for 385 seconds, 6 minutes and 25 seconds, well past the two minutes
            // of the award.
            ASSERT_TRUE(playUntil([&] { step(100); return clock->elapsed >= 385.0f; }, 6000));
        }
        findSets(100, &A::itemsPickedSolvePuzzleDlg);
        ASSERT_NO_FATAL_FAILURE(answer(&A::itemsPickedSolvePuzzleDlg, u"itemsPickedSolvePuzzleBtn"));
        ASSERT_NO_FATAL_FAILURE(answer(&A::clueFoundDlg, u"clueFoundBtnOk"));
        EXPECT_EQ(player().isAchievementUnlocked(kWithinTwoMinutes), !slow);
        game.reset();
    }
}

TEST_F(Campaign, AGameLeftMidwayResumesWhereThePlayerWasAfterARestart) {
    for (bool fromScene : {false, true}) {
        SCOPED_TRACE(fromScene ? "left from the scene" : "left from the map");
        const std::string folder = fromScene ? "scene" : "map";
        // The list of closed notices belongs to the fixture and outlives a game, so it is emptied
        // before each run and again before the restart.
        closed.clear();
        ASSERT_NO_FATAL_FAILURE(startGame(folder));
        ASSERT_TRUE(test::createPlayerFromMenu(*game, "Mira"));
        ASSERT_TRUE(game->pressButton(u"adventureBtn"));
        ASSERT_NO_FATAL_FAILURE(enterScene(u"harbor"));
        ASSERT_EQ(findSets(4), 4);
        // The finds must be crossed off before the scene is left, as the restart expects all four
        // to come back that way.
        ASSERT_TRUE(playUntil([&] { return app().searchArea->countFoundSetsNotCrossedOff() == 0; }));
        EXPECT_GT(app().score->total, 0);
        if (!fromScene) {
            ASSERT_TRUE(game->pressButton(u"pdaMapBtn"));
            ASSERT_TRUE(playUntil([&] { return mapIdle(); }));
            // Ten objects less the four found.
            EXPECT_EQ(app().map->findSceneButton(u"harbor")->number, 6);
        }
        ASSERT_NO_FATAL_FAILURE(leaveToMainMenu());
        // Read after leaving, so it includes any bonus given on the map, and before the game
        // object goes.
        const std::int32_t points = app().score->total;

        // A new start of the game on the same save folder.
        game.reset();
        closed.clear();
        ASSERT_NO_FATAL_FAILURE(startGame(folder));
        ASSERT_NE(app().profile, nullptr) << "the last player comes back";
        EXPECT_EQ(player().username, u"Mira");
        ASSERT_TRUE(game->pressButton(u"adventureBtn"));
        ASSERT_TRUE(playUntil([&] { return mapIdle(); }));
        for (const char16_t* b : {u"startmissiondlg", u"howToPlayMapOkBtn"})
            EXPECT_EQ(std::count(closed.begin(), closed.end(), b), 0) << "presented before";
        // The achievement earned in the scene is presented on the map with its points.
        const bool presented = std::count(closed.begin(), closed.end(), u"achievementUnlockedContinueBtn") > 0;
        // Left from the map, the achievement was already presented there and its bonus is part of
        // the points. Left from the scene, it is still waiting and comes with the first map after
        // the restart.
        EXPECT_EQ(presented, fromScene);
        EXPECT_EQ(player().level, 1);
        EXPECT_EQ(app().currentLevel->getId(), u"level1");
        // From the scene, the total is the points at leaving plus one achievement bonus; from the
        // map it is the points alone. A bonus given twice or lost would show here.
        EXPECT_EQ(app().score->total, points + (presented ? app().score->constants.kAchievementUnlocked : 0));
        EXPECT_EQ(player().pickedListSize(u"harbor", false), 6);
        EXPECT_EQ(app().map->findSceneButton(u"harbor")->number, 6);
        ASSERT_NO_FATAL_FAILURE(enterScene(u"harbor"));
        EXPECT_EQ(crossedOffSets(), 4) << "the finds come back crossed off";
        EXPECT_EQ(std::count(closed.begin(), closed.end(), u"howToPlayISpyOkBtn"), 0) << "explained before";
        game.reset();
    }
}

TEST_F(Campaign, ANewPlayerStartsWithNoneOfThePreviousPlayersFinds) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_TRUE(test::createPlayerFromMenu(*game, "Mira"));
    ASSERT_TRUE(game->pressButton(u"adventureBtn"));
    ASSERT_NO_FATAL_FAILURE(enterScene(u"harbor"));
    ASSERT_EQ(findSets(3), 3);
    // Waits until the finds are fully entered for the first player, so there is something that
    // could wrongly be passed on to the second.
    ASSERT_TRUE(playUntil([&] { return app().searchArea->countFoundSetsNotCrossedOff() == 0; }));
    ASSERT_NO_FATAL_FAILURE(leaveToMainMenu());

    // With a player in play the menu offers the player list, whose first row makes a new one.
    ASSERT_TRUE(game->pressButton(u"selectPlayerBtn"));
    ASSERT_NO_FATAL_FAILURE(playUntil([&] { return standing(&A::selectPlayerDlg); }));
    // A click on the first row opens the new-player entry at once.
    const xuiRect list = app().listBox->getRect(true);
    // The click is placed by the list's corner: 40 to the right and 12 down lands on the first
    // row.
    app().dispatchEvent(test::down(list.x + 40, list.y + 12));
    app().dispatchEvent(test::up(list.x + 40, list.y + 12));
    ASSERT_TRUE(playUntil([&] { return standing(&A::newPlayerDlg); }));
    // The box has to open empty; a name left in it would be put in front of what is typed next.
    EXPECT_EQ(app().nameEditBox->getText(), u"");
    game->type("Nils");
    ASSERT_TRUE(game->pressButton(u"newPlayerOkBtn"));
    game->advance(12);
    ASSERT_EQ(player().username, u"Nils");
    // The list stands again with the new player on it; the player closes it.
    ASSERT_TRUE(open(&A::selectPlayerDlg));
    ASSERT_TRUE(game->pressButton(u"selectPlayerCancelBtn"));
    game->advance(12);
    ASSERT_TRUE(game->pressButton(u"adventureBtn"));
    ASSERT_NO_FATAL_FAILURE(enterScene(u"harbor"));
    // Both the list on the panel and the scene's own log of finds are checked, as either could
    // keep something of the previous player.
    EXPECT_EQ(crossedOffSets(), 0);
    EXPECT_TRUE(app().searchArea->findLog(false).empty());
}

TEST_F(Campaign, UnlimitedPlayRefillsTheListAsSetsAreFound) {
    // Unlimited play opens once the adventure is through; the player's saved
    // file is unlocked by hand instead.
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_TRUE(test::createPlayerFromMenu(*game, "Mira"));
    // The path is asked for while the game still exists. The game is then ended before the file is
    // changed, so it cannot write its own state over the change.
    const std::filesystem::path file = game->saveFolder() / "save0.vke";
    game.reset();
    std::string text = test::readFile(file);
    for (const std::string flag : {"isunlimitedsafunlocked", "isunlimitedbonusunlocked"}) {
        const std::size_t at = text.find(flag + "=\"false\"");
        ASSERT_NE(at, std::string::npos) << flag;
        // The length replaced is the flag's name plus 8, the number of characters in ="false" with
        // its equals sign and quotes.
        text.replace(at, flag.size() + 8, flag + "=\"true\"");
    }
    test::writeFile(file, text);

    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_NE(app().profile, nullptr);
    // Confirms that the edited file was read, before anything is built on it.
    ASSERT_TRUE(player().isunlimitedsafunlocked);
    ASSERT_TRUE(game->pressButton(u"unlimitedBtn"));
    ASSERT_TRUE(playUntil([&] { return mapIdle(); }));
    EXPECT_TRUE(player().playingUnlimited);
    EXPECT_TRUE(drawn(game->find(u"map_unlimitedtext")));
    ASSERT_NO_FATAL_FAILURE(enterScene(u"harbor"));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // The set now in the first slot is remembered. The test relies on findSets(1) finding just
        // this one, as it is this slot that has to change.
        kelEyeSpySet* found = app().searchArea->objectList->slots[0];
        ASSERT_NE(found, nullptr);
        ASSERT_EQ(findSets(1), 1);
        ASSERT_TRUE(playUntil([&] {
            kelEyeSpySet* now = app().searchArea->objectList->slots[0];
            // The slot may be empty for a while and the new set fades in, so the wait is for a
            // different set at full opacity. Only then does the next round begin.
            return now && now != found && now->alpha >= 1.0f;
        })) << "the found set's cell takes the next waiting set";
        EXPECT_FALSE(app().searchArea->objectList->slots[0]->crossedOff);
    }
}

}  // namespace

namespace {

// The screen's pixels in the rectangle, row after row.
std::vector<std::uint32_t> screenPixels(kelMirelune& app, const xuiRect& r) {
    // The right and lower edges are left out: a rectangle of 2 by 3 gives 6 pixels. Two lists can
    // be compared place by place if they come from the same rectangle, which has to lie within the
    // screen.
    std::vector<std::uint32_t> out;
    gfTexture* screen = app.screenTexture->getTexture();
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) out.push_back(test::texturePixel(screen, x, y));
    return out;
}

// The share of pixels alike in both, within a few levels per channel.
double alike(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    std::size_t same = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        bool near = true;
        // Compares the three lower bytes one by one and ignores the top one. A pixel is alike if
        // no channel differs by more than 6: 0x102030 and 0x162636 are alike, 0x102030 and
        // 0x172030 are not.
        for (int s = 0; s <= 16; s += 8) near = near && std::abs(int((a[i] >> s) & 0xff) - int((b[i] >> s) & 0xff)) <= 6;
        same += near;
    }
    // The share is taken of the first list's length, so missing pixels in the second count as
    // different. An empty first list gives 0 instead of a division by zero.
    return a.empty() ? 0.0 : double(same) / a.size();
}

TEST_F(Campaign, ThePanelIsDrawnWholeOnTheNextLevelsMap) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_TRUE(test::createPlayerFromMenu(*game, "Mira"));
    ASSERT_TRUE(game->pressButton(u"adventureBtn"));
    ASSERT_TRUE(playUntil([&] { return mapIdle(); }));
    // Lets the panel come to rest, so the first picture does not catch it while it is still
    // moving.
    for (int i = 0; i < 30; ++i) step();
    const xuiRect r = static_cast<xuiControl*>(app().pda)->getRect(true);
    const std::vector<std::uint32_t> first = screenPixels(app(), r);

    ASSERT_NO_FATAL_FAILURE(searchScene(u"harbor", &A::itemsPickedSolvePuzzleDlg));
    ASSERT_NO_FATAL_FAILURE(answer(&A::itemsPickedSolvePuzzleDlg, u"itemsPickedSolvePuzzleBtn"));
    ASSERT_NO_FATAL_FAILURE(answer(&A::clueFoundDlg, u"clueFoundBtnOk"));
    // The summary read while its values come in.
    ASSERT_TRUE(playUntil([&] { return standing(&A::levelSummaryDlg); }));
    for (int i = 0; i < 200; ++i) step();
    ASSERT_NO_FATAL_FAILURE(answer(&A::levelSummaryDlg, u"levelSummaryBtnOk"));
    // Soon after the map has faded in, whatever waits on it next.
    ASSERT_TRUE(test::runUntil(*game, [&] { return app().fadeInProgress; }));
    ASSERT_TRUE(test::runUntil(*game, [&] { return app().activeScene == 2 && !app().fadeInProgress; }));
    game->advance(30);  // the panel's bars slide back in
    // The panel's picture lies behind its values: nearly all of it is as it was.
    EXPECT_GT(alike(first, screenPixels(app(), r)), 0.9);
}

TEST_F(Campaign, ThePressThatResumesAPausedSceneFindsNothingUnderIt) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_TRUE(test::createPlayerFromMenu(*game, "Mira"));
    ASSERT_TRUE(game->pressButton(u"adventureBtn"));
    ASSERT_NO_FATAL_FAILURE(enterScene(u"harbor"));
    kelEyeSpyImage* piece = nullptr;
    // Takes a piece of the first filled slot. Slots can be empty, and so can a set's list of
    // pieces.
    for (kelEyeSpySet* set : app().searchArea->objectList->slots)
        if (set && !piece && !set->pieces.empty()) piece = set->pieces.front();
    ASSERT_TRUE(piece);
    const std::optional<xuiPoint> p = opaquePoint(*piece);
    ASSERT_TRUE(p);
    ASSERT_TRUE(game->press(u"pausebutton"));
    game->advance(5);
    ASSERT_TRUE(app().unpauseHotSpot && drawn(app().unpauseHotSpot));
    // The point has to lie under the resume area as well as on the piece. Otherwise the press
    // would not show which of the two took it.
    ASSERT_TRUE(app().unpauseHotSpot->getRect(true).contains(p->x, p->y));
    // The pointer is moved there first and then pressed and released, in the order a real mouse
    // gives these events.
    app().dispatchEvent(test::motion(p->x, p->y));
    app().dispatchEvent(test::down(p->x, p->y));
    app().dispatchEvent(test::up(p->x, p->y));
    game->advance(10);
    EXPECT_TRUE(searching()) << "the press resumed the scene";
    EXPECT_FALSE(piece->found) << "and found nothing beneath the pause";
}

// A puzzle left for the menu by the in-game menu is where Adventure goes
// back to, and it comes with the panel whose Skip the player needs.
TEST_F(Campaign, APuzzleLeftForTheMenuComesBackWithItsPanel) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_TRUE(test::createPlayerFromMenu(*game, "Mira"));
    ASSERT_TRUE(game->pressButton(u"adventureBtn"));
    // The first level has no puzzle, so the search leads straight to its clue. The second level is
    // played up to the word search, which is the puzzle to be left.
    ASSERT_NO_FATAL_FAILURE(searchLevelToItsPuzzle());
    ASSERT_NO_FATAL_FAILURE(answer(&A::clueFoundDlg, u"clueFoundBtnOk"));
    ASSERT_NO_FATAL_FAILURE(answer(&A::levelSummaryDlg, u"levelSummaryBtnOk"));
    ASSERT_NO_FATAL_FAILURE(searchLevelToItsPuzzle());
    const kelSceneId puzzle = Scene::WordSearch;
    ASSERT_TRUE(playUntil([&] { return inPlay(puzzle); }));
    ASSERT_NO_FATAL_FAILURE(leaveToMainMenu());

    ASSERT_TRUE(game->pressButton(u"adventureBtn"));
    // Adventure has to lead back into the puzzle without the map or a second search in between.
    ASSERT_TRUE(playUntil([&] { return inPlay(puzzle); })) << "the level goes on in its puzzle";
    EXPECT_TRUE(drawn(app().pda));
    ASSERT_TRUE(game->pressButton(u"pdaSkipBtn"));
    EXPECT_TRUE(playUntil([&] { return standing(&A::skipPuzzleDlg); }, 30)) << "the panel's Skip asks";
}

// While a question stands over the main menu, the menu's buttons around it
// take no press: Adventure behind a restart question would start a game.
TEST_F(Campaign, AQuestionOverTheMainMenuKeepsTheMenuStill) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_TRUE(test::createPlayerFromMenu(*game, "Mira"));
    ASSERT_TRUE(game->pressButton(u"adventureBtn"));
    ASSERT_NO_FATAL_FAILURE(enterScene(u"harbor"));
    // As a finished adventure and restarted modes leave the player.
    player().isfirsttimerestartgame = player().isgamerestarted = true;
    player().isunlimitedsafunlocked = player().isunlimitedbonusunlocked = true;
    player().isunlimitedsafrestarted = player().isunlimitedbonusrestarted = true;
    ASSERT_NO_FATAL_FAILURE(leaveToMainMenu());
    const struct {
        const char16_t* opens;  // the menu's button that asks; none for the notice on arrival
        // A pointer to a member of the application, so each row names its dialog and the dialog
        // itself is looked up afresh at each check.
        kelLeaveDialog* A::*question;
        const char16_t* answer;
    } cases[] = {
        {nullptr, &A::firstTimeRestartGameDlg, u"firstTimeRestartGameOkBtn"},
        {u"unlimitedBtn", &A::restartUnlimitedDlg, u"restartUnlimitedNoBtn"},
        {u"unlimitedBonusBtn", &A::restartUnlimitedBonusGameDlg, u"restartBonusGameNoBtn"},
    };
    // The order matters: the notice stands as soon as the menu is reached, and until it is
    // answered the buttons of the other two cases take no press.
    for (const auto& c : cases) {
        SCOPED_TRACE(toUtf8(c.answer));
        if (c.opens) ASSERT_TRUE(game->pressButton(c.opens));
        ASSERT_TRUE(playUntil([&] { return standing(c.question); }));
        for (const char16_t* behind : {u"adventureBtn", u"viewHighScoresBtn"}) {
            // The result is not checked, as a refused press is what is hoped for. The frames after
            // it give a wrongly accepted press time to start a fade or open a dialog.
            game->pressButton(behind);
            game->advance(10);
        }
        EXPECT_EQ(app().activeScene, Scene::MainMenu);
        EXPECT_TRUE(standing(c.question)) << "the question stands alone";
        EXPECT_FALSE(open(&A::highScoreDlg));
        ASSERT_TRUE(game->pressButton(c.answer));
        // The next case needs a menu at rest: the question gone, no other dialog up and no fade
        // running.
        ASSERT_TRUE(playUntil([&] { return !open(c.question) && app().dialogState == 0 && !app().fadeInProgress; }));
    }
    // The opposite check: the same button that did nothing behind a question must work now, so the
    // refusals above were not due to a button that never works.
    ASSERT_TRUE(game->pressButton(u"viewHighScoresBtn"));
    EXPECT_TRUE(playUntil([&] { return standing(&A::highScoreDlg); })) << "the menu takes presses again";
}

}  // namespace

// The game closed while a level's clue or summary stands, then Adventure
// on the next start: the level's points are in the player's score once,
// with the time bonus of the time the level took, as an unbroken play has it.
TEST_F(Campaign, ALevelEndLeftByClosingTheGameCountsOnceOnTheNextStart) {
    // Leaves the first level standing on its clue. An ASSERT in here ends only the lambda, so each
    // call is wrapped to stop the test as well.
    auto playLevelOne = [&](const std::string& folder) {
        closed.clear();
        ASSERT_NO_FATAL_FAILURE(startGame(folder));
        ASSERT_TRUE(test::createPlayerFromMenu(*game, "Mira"));
        ASSERT_TRUE(game->pressButton(u"adventureBtn"));
        ASSERT_NO_FATAL_FAILURE(searchLevelToItsPuzzle());
        ASSERT_TRUE(playUntil([&] { return standing(&A::clueFoundDlg); }));
    };
    // The unbroken run comes first and sets the score that both interrupted runs have to reach.
    ASSERT_NO_FATAL_FAILURE(playLevelOne("unbroken"));
    ASSERT_NO_FATAL_FAILURE(answer(&A::clueFoundDlg, u"clueFoundBtnOk"));
    ASSERT_TRUE(playUntil([&] { return standing(&A::levelSummaryDlg); }));
    const std::int32_t settled = player().score;
    ASSERT_GT(settled, 0);
    game.reset();

    // The loop goes over the two dialogs a player can close the game on: before the level is
    // settled into the score, and after.
    for (kelLeaveDialog* A::*closedOn : {&A::clueFoundDlg, &A::levelSummaryDlg}) {
        const bool summary = closedOn == &A::levelSummaryDlg;
        SCOPED_TRACE(summary ? "closed on the summary" : "closed on the clue");
        const std::string folder = summary ? "summary" : "clue";
        ASSERT_NO_FATAL_FAILURE(playLevelOne(folder));
        if (summary) {
            ASSERT_NO_FATAL_FAILURE(answer(&A::clueFoundDlg, u"clueFoundBtnOk"));
            ASSERT_TRUE(playUntil([&] { return standing(&A::levelSummaryDlg); }));
        }
        // What the window's close does.
        app().quit = true;
        // The save has to come before the game object is destroyed, since the next start works
        // from this file.
        app().saveCurrentPlayer(true);
        game.reset();

        ASSERT_NO_FATAL_FAILURE(startGame(folder));
        // No player is made this time; the last one comes back from the folder.
        ASSERT_TRUE(game->pressButton(u"adventureBtn"));
        ASSERT_TRUE(playUntil([&] { return mapIdle(); }));
        // In both cases the level counts as done at the next start, whichever of its dialogs had
        // not yet been answered.
        EXPECT_EQ(player().level, 2);
        EXPECT_FALSE(player().islevelsummary);
        // Equal to the unbroken run: a level settled twice would give more, and one settled
        // without its time bonus would give less.
        EXPECT_EQ(player().score, settled);
        const std::int32_t notices =
            static_cast<std::int32_t>(std::count(closed.begin(), closed.end(), u"achievementUnlockedContinueBtn"));
        EXPECT_EQ(app().score->total, notices * app().score->constants.kAchievementUnlocked)
            << "the new level's panel holds only the awards presented on the map";
        game.reset();
    }
}
