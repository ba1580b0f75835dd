// The end of play: a search scene picked clean offers the level's puzzle,
// the clock's warnings and time up open their notices, pause and resume
// freeze and free each screen and always bring the music back, a skip
// finishes the screen's game, and levels, the bonus series and the
// adventure move the player on.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/Utf.h"
#include "engine/xuiButton.h"
#include "engine/xuiLabel.h"
#include "engine/xuiTexture.h"
#include "src/kelAllButton.h"
#include "src/kelBlockPuzzleGame.h"
#include "src/kelClock.h"
#include "src/kelEyeSpyArea.h"
#include "src/kelEyeSpyImage.h"
#include "src/kelEyeSpyPlaylist.h"
#include "src/kelEyeSpySet.h"
#include "src/kelFinalJigSawGame.h"
#include "src/kelImageFader.h"
#include "src/kelJigSawGame.h"
#include "src/kelLeaveDialog.h"
#include "src/kelLevel.h"
#include "src/kelLevels.h"
#include "src/kelMahjongGame.h"
#include "src/kelMainMenu.h"
#include "src/kelMatchThreeGame.h"
#include "src/kelMiniGameDoors.h"
#include "src/kelMirelune.h"
#include "src/kelMirelunePda.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelNodeTypes.h"
#include "src/kelPauseButton.h"
#include "src/kelPlaceGame.h"
#include "src/kelScore.h"
#include "src/kelSimonSaysGame.h"
#include "src/kelSpecialItem1.h"
#include "src/kelSpotDiffGame.h"
#include "src/kelTileGame.h"
#include "src/kelTileRotGame.h"
#include "src/kelUnpauseHotSpot.h"
#include "src/kelWordSearchGame.h"
#include "tests/support/GameKit.h"
#include "tests/support/OpaquePoint.h"
#include "tests/support/PointerEvents.h"
#include "tests/support/SearchSceneEntry.h"

using namespace kel;
using kel::test::GameKit;
using kel::test::opaquePoint;

namespace {

using A = kelApplication;
using DialogRef = kelLeaveDialog* kelApplication::*;

// The sample game with a player in a campaign level of the harbor alone.
class Flow : public kel::test::SampleDataTest {
protected:
    // Connects the fixture's own level and player to the application. The order matters: the
    // display library starts before the document loads, and the pda is read only after the load
    // because loading creates it. A skip in the base class returns early and leaves pda null.
    void SetUp() override {
        SampleDataTest::SetUp();
        if (IsSkipped()) return;
        level.scenes = {u"harbor"};
        level.clue = 2;
        ASSERT_NO_FATAL_FAILURE(test::startDisplayLibrary(true));
        game.loadMainDocument();
        game.app.currentLevel = &level;
        game.app.profile = &player;
        // A player who has read the search scene's instructions.
        player.isfirsttimeeyespy = false;
        pda = game.app.pda;
        ASSERT_TRUE(pda && pda->clock);
        // The panel keeps its own profile pointer beside the application's, so both have to be set
        // here and both cleared in TearDown.
        pda->profile = &player;
    }
    // The application and the panel hold plain pointers to player and level, which are destroyed
    // before game because they are declared after it. Lists made inside a test are already gone by
    // now, so levelList, and a currentLevel that points into such a list, must be dropped here
    // too. The check on pda covers a skipped SetUp.
    void TearDown() override {
        if (pda) pda->profile = nullptr;
        game.app.profile = nullptr;
        game.app.currentLevel = nullptr;
        game.app.levelList = nullptr;
    }

    // Brings the harbor scene to the Playing state by stepping frames, at most 100 for the fade
    // and 400 for the scene, so a scene that hangs fails instead of looping forever. It uses fatal
    // assertions, which return only from this helper; callers therefore wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    void enterHarbor() {
        game.app.enterLocation(u"harbor");
        for (int i = 0; i < 100 && game.app.fadeInProgress; ++i) game.advance();
        area = test::enterLoadedScene(game.app, u"harbor", player, false);
        ASSERT_NE(area, nullptr);
        for (const char16_t* id : {u"eyespyscreen", u"pda"})
            if (xuiNode* n = game.find(id)) n->setFlags(xuiNodeFlags::Visible, true);
        for (int i = 0; i < 400 && area->sceneState != kelSceneState::Playing; ++i) game.advance();
        ASSERT_EQ(area->sceneState, kelSceneState::Playing);
    }

    // Plays the scene through real pointer events instead of calling the handlers. Each piece is
    // pressed and released at a point where its picture is opaque, with one frame after each set.
    // The waits at the end run in order: first the list has to cross off its slots, then the
    // pending scene completion has to clear, which is when the results can be checked.
    void findEverySet() {
        for (kelEyeSpySet* set : area->objectList->slots) {
            for (kelEyeSpyImage* piece : set->pieces) {
                const std::optional<xuiPoint> p = opaquePoint(*piece);
                ASSERT_TRUE(p);
                game.app.dispatchEvent(test::down(p->x, p->y));
                game.app.dispatchEvent(test::up(p->x, p->y));
            }
            game.advance();
        }
        for (int i = 0; i < 400 && !area->objectList->allSlotsCrossedOff(); ++i) game.advance();
        for (int i = 0; i < 400 && area->sceneCompletePending; ++i) game.advance();
    }

    // Takes pointers to members, so the application's dialog is looked up at the moment of the
    // call. The zero fade closes each one without frames in between, which lets a loop reuse the
    // same dialogs.
    void closeAll(std::initializer_list<DialogRef> dialogs) {
        for (DialogRef d : dialogs) game.app.hideDialog(game.app.*d, 0.0f);
    }
    bool open(DialogRef d) const { return GameKit::dialogState(game.app.*d) == 1; }
    // The dialog fade ended: the panel is back in its place.
    void settle() {
        // Returns as soon as the fade ends and gives up after 100 frames. Nodes inside a dialog
        // can be looked up only after this.
        for (int i = 0; i < 100 && game.app.fadeInProgress; ++i) game.advance();
    }
    // A missing node is recorded as a failure and also returns false, so a check that something is
    // not shown cannot pass just because the id is wrong.
    bool shown(const char16_t* id) const {
        xuiNode* node = game.find(id);
        EXPECT_NE(node, nullptr) << "no node " << toUtf8(id);
        return node && node->hasFlags(xuiNodeFlags::Render);
    }

    // Declared first so that it is destroyed last, after the player and level it has been pointed
    // at.
    GameKit game;
    kelMirelunePlayerProfile player;
    kelLevel level;
    kelMirelunePda* pda = nullptr;
    // Stays null until enterHarbor has run. Like pda, it is a borrowed pointer that the fixture
    // never deletes.
    kelEyeSpyArea* area = nullptr;
};

// Three stages: a report that comes too early, a real search down to the last object, and then
// direct calls that walk through the choice of dialog. The direct calls work because the handler
// decides from the player's counters, which the table sets by hand.
TEST_F(Flow, PickingTheScenesLastObjectOffersThePuzzleAndEachReportChoosesItsDialog) {
    ASSERT_NO_FATAL_FAILURE(enterHarbor());
    const std::initializer_list<DialogRef> dialogs = {&A::itemsPickedSolvePuzzleDlg, &A::allObjectsPickedDlg,
                                                      &A::allObjectsPickedUnlimitedDlg};
    // Objects still to find with open slots in the list: nothing is offered.
    player.objects = 3;
    game.app.onAllObjectsPicked();
    for (DialogRef d : dialogs) EXPECT_FALSE(open(d));

    // Ten matches the ten sets of the scene. Each set crossed off lowers this count by one and
    // raises the level's picked count by one, so the search ends at 0 and 10.
    player.objects = 10;
    ASSERT_NO_FATAL_FAILURE(findEverySet());
    EXPECT_TRUE(open(&A::itemsPickedSolvePuzzleDlg)) << "the whole level is picked";
    EXPECT_EQ(player.objects, 0);
    EXPECT_EQ(player.pickedobjectslevels, 10);
    EXPECT_EQ(player.gemhint, 6) << "ten sets crossed off, the hint counter stops at 6";
    // A second report while the offer is open changes nothing.
    game.app.fadeDelay = 0.0f;
    // The delay was zeroed just before as a marker; if this call changed it, the offer would have
    // been started a second time.
    game.app.onAllObjectsPicked();
    EXPECT_FLOAT_EQ(game.app.fadeDelay, 0.0f);

    // In level play the choice rests on two counters. With 0 left and 10 picked the one-scene
    // level is done and the puzzle is offered; with 4 picked, or with 2 objects still left, the
    // plain notice comes instead. In unlimited play the mode counts as finished when the unlimited
    // picked count is 0, but not when it is 3.
    const struct {
        bool unlimited;
        std::int32_t objects, pickedLevels, pickedUnlimited;
        DialogRef shown;
        bool modeFinished;
    } cases[] = {
        {false, 0, 10, 0, &A::itemsPickedSolvePuzzleDlg, false},
        {false, 0, 4, 0, &A::allObjectsPickedDlg, false},    // more scenes of the level to search
        {false, 2, 10, 0, &A::allObjectsPickedDlg, false},   // no list slot left open
        {true, 5, 0, 0, &A::allObjectsPickedUnlimitedDlg, true},
        {true, 5, 0, 3, &A::allObjectsPickedUnlimitedDlg, false},
    };
    for (const auto& c : cases) {
        // Packs two columns into one number for the failure message: the third row, with 2 objects
        // and 10 picked, reads 210.
        SCOPED_TRACE(c.pickedLevels + 100 * c.objects);
        // An offer left open would make the next report do nothing, so each row starts with all
        // three closed.
        closeAll(dialogs);
        player.playingUnlimited = c.unlimited;
        player.objects = c.objects;
        player.pickedobjectslevels = c.pickedLevels;
        player.pickedobjectsunlimited = c.pickedUnlimited;
        // The fourth row sets this flag, and without the reset the fifth would see it still true.
        player.isunlimitedsaffinish = false;
        game.app.onAllObjectsPicked();
        // Checks all three dialogs, so a second one opening beside the right one also fails.
        for (DialogRef d : dialogs) EXPECT_EQ(open(d), d == c.shown);
        EXPECT_EQ(player.isunlimitedsaffinish, c.modeFinished);
    }
}

// The reward comes in two steps: the score is paid on the click, while the player's counters wait
// until the item has finished its flight. The charm is given time to land; the coin is cut short
// to show that leaving the scene does not lose it.
TEST_F(Flow, TheCharmFliesIntoThePanelAndTheCharmAndCoinAreKeptAsTaken) {
    ASSERT_NO_FATAL_FAILURE(enterHarbor());
    kelScore& score = *game.app.score;
    score.setTotal(0);
    // A player who has taken a charm before: no notice stops the scene.
    player.isfirsttimefoundspecialitem1 = false;
    // Uses EXPECT and early returns because the fatal assertions need a function that returns
    // void. The result is null when the node is missing or of another type, so callers check it
    // before use.
    auto click = [&](const char16_t* id) {
        auto* item = dynamic_cast<kelSpecialItem1*>(game.find(id));
        EXPECT_NE(item, nullptr) << toUtf8(id);
        if (!item) return item;
        const std::optional<xuiPoint> p = opaquePoint(*item);
        EXPECT_TRUE(p);
        if (!p) return item;
        game.app.dispatchEvent(test::down(p->x, p->y));
        game.app.dispatchEvent(test::up(p->x, p->y));
        return item;
    };
    kelSpecialItem1* charm = click(u"charm_harbor");
    ASSERT_TRUE(charm && charm->collecting);
    // Looks up the harbor's own indicator on the panel, whose rectangle the charm must have taken
    // as its target at the click.
    xuiImage* indicator = pda->findSpecialItem1Image(u"harbor");
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(charm->collectTarget, indicator->getRect(false)) << "it flies to the panel's indicator";
    EXPECT_EQ(score.total, score.constants.kSpecialItem1Found);
    // Sixty frames let the flight finish. The three counters below are read only after that.
    game.advance(60);
    EXPECT_EQ(player.specialitem1, 1);
    EXPECT_EQ(player.levelspecialitem1, 1);
    EXPECT_EQ(player.countPickups(u"harbor"), 1);

    // The coin, taken on the way out of the scene, still counts as taken.
    kelSpecialItem1* coin = click(u"coin_harbor");
    ASSERT_TRUE(coin && coin->collecting);
    EXPECT_EQ(score.total, score.constants.kSpecialItem1Found + score.constants.kHiddenItemAllFound);
    // Called with no frames stepped since the click, so the coin is still in flight and this call
    // alone has to settle it.
    game.app.collectPendingSceneItems();
    EXPECT_EQ(player.hiddenitem, 0) << "there are none to collect";
    // The proof that the coin was kept is the scene's name in the player's name set 2, since the
    // hidden item counter stays at 0.
    EXPECT_TRUE(player.isInNameSet(2, u"harbor", nullptr));
}

// Starts the clock just short of a threshold and lets frames carry it across, so the real path
// from clock to application to dialog is tested. Which lost dialog opens depends on the active
// scene.
TEST_F(Flow, TheClockWarnsAtThreeMinutesAndTimeUpOpensTheLostDialogOfTheScene) {
    ASSERT_NO_FATAL_FAILURE(enterHarbor());
    kelClock& clock = *pda->clock;
    pda->setRelaxedMode(false);
    clock.limit = 600.0f;
    // Restarts the clock each time because an open notice leaves it stopped; without that, setting
    // the elapsed time alone would never reach the limit. Forty frames are enough to cover the
    // half second that is left.
    auto runClockFrom = [&](float elapsed) {
        pda->setClockStopped(false);
        clock.setElapsed(elapsed);
        game.advance(40);
    };
    // With a limit of 600 seconds, three minutes remain at 420, so starting at 419.5 crosses the
    // mark after half a second.
    runClockFrom(419.5f);
    EXPECT_TRUE(open(&A::timeWarningDlg)) << "at once, without a fade";
    EXPECT_FALSE(clock.hasFlags(xuiNodeFlags::Update)) << "the HUD is off under the notice";
    closeAll({&A::timeWarningDlg});

    const struct {
        kelSceneId scene;
        DialogRef lost;
    } cases[] = {{4, &A::gameLostDlg}, {6, &A::gameLostDlg}, {18, &A::finalPuzzleLostDlg},
                 {19, &A::finalPuzzleLostDlg}, {20, &A::finalPuzzleLostDlg}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        // Closes both dialogs first, so one left open by the row before cannot satisfy this row.
        closeAll({&A::gameLostDlg, &A::finalPuzzleLostDlg});
        game.app.activeScene = c.scene;
        runClockFrom(599.5f);
        EXPECT_TRUE(open(c.lost));
        // The other lost dialog must stay closed, which shows that the scene chose between them.
        EXPECT_FALSE(open(c.lost == &A::gameLostDlg ? &A::finalPuzzleLostDlg : &A::gameLostDlg));
    }
    // In unlimited play the clock only counts.
    closeAll({&A::gameLostDlg, &A::finalPuzzleLostDlg});
    player.playingUnlimited = true;
    // These handlers are called directly, without running the clock, so the check rests on their
    // own test for unlimited play.
    game.app.onTimeUp();
    game.app.onTimeWarning(3);
    EXPECT_FALSE(open(&A::gameLostDlg));
    EXPECT_FALSE(open(&A::timeWarningDlg));
}

// Covers pausing on an open screen, under a dialog and during a fade. In all three the music stops
// at once, but the game itself freezes only when the screen is free to be frozen, so gamePaused
// and musicPaused are checked separately.
TEST_F(Flow, PauseFreezesEachScreenAndResumeFreesItWithTheMusic) {
    kelApplication& app = game.app;
    // Looks at both flags together because a running clock needs to update and to receive events.
    auto running = [&] { return pda->clock->hasFlags(xuiNodeFlags::Update | xuiNodeFlags::Events); };
    // The three clock columns are its state before the pause, during it and after the resume. The
    // map row starts with the clock stopped and expects it to stay stopped, so a resume may not
    // simply start the clock on all screens.
    const struct {
        kelSceneId scene;
        bool clockBefore, clockPaused, clockResumed;
    } cases[] = {
        {1, true, true, true},    // the main menu stops nothing
        {2, false, false, false}, // the map leaves the clock alone
        {4, true, false, true},
        {6, true, false, true},
        {10, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        app.activeScene = c.scene;
        xuiControl* screen = app.sceneContainer(c.scene);
        ASSERT_NE(screen, nullptr);
        screen->setFlags(xuiNodeFlags::Visible, true);
        pda->setClockStopped(!c.clockBefore);
        app.pauseGame();
        EXPECT_TRUE(app.gamePaused);
        EXPECT_TRUE(app.musicPaused);
        EXPECT_EQ(running(), c.clockPaused);
        // Only the main menu, scene 1, keeps updating. The other screens lose Update but keep
        // Render, so they stay visible while frozen.
        EXPECT_EQ(screen->hasFlags(xuiNodeFlags::Update), c.scene == 1) << "frozen";
        EXPECT_TRUE(screen->hasFlags(xuiNodeFlags::Render)) << "and still drawn";
        // The word search keeps a pause state of its own, which must follow only when it is the
        // active scene and must be released again by the resume.
        EXPECT_EQ(app.wordSearchGame->isPaused(), c.scene == 10);
        app.resumeGame();
        EXPECT_FALSE(app.gamePaused);
        EXPECT_FALSE(app.musicPaused);
        EXPECT_EQ(running(), c.clockResumed);
        EXPECT_TRUE(screen->hasFlags(xuiNodeFlags::Update | xuiNodeFlags::Events));
        EXPECT_FALSE(app.wordSearchGame->isPaused());
    }

    // With a dialog open only the music pauses, and the resume still brings it back.
    app.activeScene = 4;
    // The zero fade puts the dialog up at once, so this pause meets an open dialog and not a
    // running fade.
    app.showDialog(app.timeWarningDlg, 1, 0.0f);
    app.pauseGame();
    EXPECT_TRUE(app.musicPaused);
    EXPECT_FALSE(app.gamePaused);
    EXPECT_TRUE(app.searchArea->hasFlags(xuiNodeFlags::Update));
    // The game was never marked as paused here, so the resume must not return early on that ground
    // or the music would stay silent.
    app.resumeGame();
    EXPECT_FALSE(app.musicPaused);
    app.hideDialog(app.timeWarningDlg, 0.0f);

    // During a screen fade the music pauses at once, the screen once the fade is over.
    app.gotoState(6, true);
    ASSERT_TRUE(app.fadeInProgress);
    app.pauseGame();
    EXPECT_TRUE(app.musicPaused);
    EXPECT_FALSE(app.gamePaused);
    for (int i = 0; i < 100 && app.fadeInProgress; ++i) game.advance();
    // The loop stops on the frame in which the fade ends; one more frame lets the waiting pause
    // take hold.
    game.advance();
    EXPECT_TRUE(app.gamePaused);
    app.resumeGame();
    EXPECT_FALSE(app.musicPaused);
}

// Enters four games through the normal screen change and checks what entry has to prepare: one
// set-up, the doors, the music, the clock and the overlay's target. It then stays in the last
// game, the finale, to try the pause button and the hot spot.
TEST_F(Flow, EnteringAGameSetsItUpBehindItsDoorsAndThePauseButtonFreezesIt) {
    kelApplication& app = game.app;
    ASSERT_TRUE(app.miniGameDoors && app.pauseButton && app.unpauseHotSpot);
    // The level name passed to a set-up comes from here: states 10 and 20 receive it, while 12 and
    // 22 are set up with an empty name.
    level.minigamescene = u"harbor";
    const struct {
        kelScreenId state;
        kelMiniGameLevel* game;
        xuiControl* screen;
        bool doors;
        std::int32_t theme;
        bool clockRuns;
        const char16_t* instructionsOk;  // instructions shown every time, closed by this button
    } cases[] = {
        {10, app.tileGame, app.tileGame, true, 3, false, nullptr},  // the first time waits for its how-to-play
        {12, app.placeGame, app.placeGame, false, 3, false, nullptr},
        {20, app.mahjongGame, app.mahjongGame, true, 3, false, nullptr},
        // The finale's clock runs once its instructions are read.
        {22, app.finalJigSawGame, app.finalJigSawGame, false, 5, true, u"howToPlayFinalJigSawOkBtn"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        // Cleared before each entry, so a duration of 5 can only come from this entry and 0 means
        // the doors were left alone.
        app.miniGameDoors->duration = 0.0f;
        // The games are members of one application, so the test compares with the count before
        // entry; exactly one more means it was set up and not set up twice.
        const std::int32_t setUps = c.game->setUpCount();
        app.gotoState(c.state, true);
        settle();
        EXPECT_EQ(c.game->setUpCount(), setUps + 1);
        EXPECT_EQ(c.game->setUpLevelName(), c.state == 10 || c.state == 20 ? u"harbor" : u"");
        EXPECT_FLOAT_EQ(app.miniGameDoors->duration, c.doors ? 5.0f : 0.0f);
        EXPECT_EQ(app.musicTheme, c.theme);
        if (c.instructionsOk) {
            EXPECT_FALSE(pda->clock->hasFlags(xuiNodeFlags::Update)) << "the HUD is off under the instructions";
            // The instructions do not open in the same step as the screen, so up to 30 frames are
            // allowed for them to appear.
            for (int i = 0; i < 30 && !open(&A::howToPlayFinalJigSawDlg); ++i) game.advance();
            EXPECT_TRUE(open(&A::howToPlayFinalJigSawDlg)) << "shown each time the finale begins";
            // What its OK button sends; headless frames draw no button to click.
            app.onButtonClicked(c.instructionsOk);
            settle();
        }
        EXPECT_EQ(pda->clock->hasFlags(xuiNodeFlags::Update), c.clockRuns);
        // The button and the hot spot are shared by the games and have to be pointed at the new
        // screen on each entry; otherwise a pause would work on the screen left behind.
        EXPECT_EQ(app.pauseButton->underlay, c.screen);
        EXPECT_EQ(app.unpauseHotSpot->underlay, c.screen);
    }
    // Read after the last row, so this is the finale's limit: 1800 seconds, or 30 minutes.
    EXPECT_FLOAT_EQ(pda->clock->limit, 1800.0f);

    // The pause button freezes the game under the overlay; the hot spot frees it.
    pda->setFlags(xuiNodeFlags::Visible, true);
    // Turns the HUD on before the press, so the clock and the panel are running when the pause
    // button has to stop them.
    app.setHudActive(true);
    ASSERT_TRUE(game.press(u"pausebutton"));
    // Headless frames draw nothing; drawing the released button is what readies its click.
    if (app.framesRendered == 0) app.pauseButton->clickReady = true;
    game.advance();
    EXPECT_TRUE(app.gamePaused);
    EXPECT_FALSE(app.finalJigSawGame->hasFlags(xuiNodeFlags::Update));
    EXPECT_FALSE(pda->clock->hasFlags(xuiNodeFlags::Update));
    // The results below are checked without stepping a frame, so the press on the hot spot has to
    // resume the game immediately.
    ASSERT_TRUE(game.press(u"unpausehotspot"));
    EXPECT_FALSE(app.gamePaused);
    EXPECT_TRUE(app.finalJigSawGame->hasFlags(xuiNodeFlags::Update | xuiNodeFlags::Events));
    EXPECT_TRUE(pda->clock->hasFlags(xuiNodeFlags::Update));
    EXPECT_FALSE(game.find(u"pauseoverlay")->hasFlags(xuiNodeFlags::Render));
}

// The number of differences comes from the level when nothing is stored for the scene, and from
// the profile's stored list when the player left a round unfinished. Both times the location is
// loaded before the screen is entered.
TEST_F(Flow, SpotTheDifferenceStartsANewRoundOrTheOneThePlayerLeft) {
    kelApplication& app = game.app;
    level.stdobjects = 7;
    app.loadSpotDiffLocation(u"harbor");
    // An obviously high value in both bonuses, so that finding their minimums afterwards proves
    // that entry reset them.
    app.score->stdSpeedBonus = app.score->searchSpeedBonus = 9999;
    app.gotoState(9, true);
    settle();
    EXPECT_EQ(player.objects, 7);
    EXPECT_EQ(app.spotDiffGame->differencesLeft(), 7);
    EXPECT_EQ(app.score->stdSpeedBonus, app.score->constants.kStdSpeedBonusMin);
    EXPECT_EQ(app.score->searchSpeedBonus, app.score->constants.kISpySpeedBonusMin);

    // Leaves for another screen first, so that the second visit is a real entry and not a change
    // to the screen already showing.
    app.gotoState(6, true);
    settle();
    // What the player left of it, kept in the profile.
    player.storeStdList({{u"diff_star", 0, true}, {u"diff_moon", 1, false}, {u"diff_fish", 0, false}}, u"harbor", false);
    // Loaded after the list is stored. The star is marked as found and the moon and fish are not,
    // so 2 remain where a new round would give 7.
    app.loadSpotDiffLocation(u"harbor");
    app.gotoState(9, true);
    settle();
    EXPECT_EQ(player.objects, 2) << "the differences still to find";
}

// Runs one skip per scene against the whole set of games, so finishing the wrong game fails as
// well as finishing none. The skips left and the score are checked along the way.
TEST_F(Flow, SkipFinishesTheScreensGameOnceWithThePenalty) {
    kelApplication& app = game.app;
    ASSERT_NE(app.score, nullptr);
    const std::int32_t penalty = app.score->constants.kSkipPuzzlePenalty;
    const struct {
        kelSceneId scene;
        kelMiniGameLevel* game;
    } cases[] = {
        {5, app.spotDiffGame},     {6, app.tileGame},         {7, app.tileRotGame},     {8, app.placeGame},
        {9, app.jigSawGame},       {10, app.wordSearchGame},  {14, app.matchThreeGame}, {15, app.blockPuzzleGame},
        {16, app.mahjongGame},     {17, app.simonSaysGame},   {2, nullptr},
    };
    std::vector<kelMiniGameLevel*> games;
    for (const auto& c : cases)
        if (c.game) games.push_back(c.game);
    // Two skips for a longer run of calls: the count reaches 0 early and the later skips must hold
    // it there.
    player.setRemainingSkips(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        // Catches a game the application did not create, which the games list would leave out;
        // only the map, scene 2, has none by design.
        ASSERT_TRUE(c.game || c.scene == 2);
        std::vector<std::int32_t> before;
        for (kelMiniGameLevel* g : games) before.push_back(g->finishCount());
        app.activeScene = c.scene;
        // Seven above the penalty, so each skip must leave exactly 7. The map row expects the same
        // charge although no game is finished there.
        app.score->setTotal(penalty + 7);
        app.skipPuzzle();
        EXPECT_EQ(app.score->total, 7);
        // The comparison adds 1 for the skipped game and 0 for the others, so one line checks both
        // that it finished once and that the rest did not.
        for (std::size_t i = 0; i < games.size(); ++i) EXPECT_EQ(games[i]->finishCount(), before[i] + (games[i] == c.game));
    }
    EXPECT_EQ(player.remainingSkips(), 0) << "never below 0";
    EXPECT_EQ(pda->buttons[kelPdaButton::Skip]->getState(), xuiButtonState::Disabled);

    // The pairs are finished by the application: the level is complete.
    app.activeScene = 13;
    app.skipPuzzle();
    EXPECT_EQ(player.level, 2);
}

// Completes a level three times: with a next level to go to, on the last level, and without a clue
// dialog. The flow is clue first, then summary, and the summary is reached through
// continueToLevelSummary when the clue dialog exists.
TEST_F(Flow, ALevelWonShowsItsClueThenTheSummaryAndTheLastOneLeadsToTheFinale) {
    kelApplication& app = game.app;
    auto list = std::make_unique<kelLevels>();
    // Plain pointers for comparing with currentLevel. The list owns the levels once addChild has
    // taken them, so they are valid as long as the list lives.
    kelLevel* levels[2];
    for (kelLevel*& l : levels) {
        auto made = std::make_unique<kelLevel>();
        made->scenes = {u"harbor"};
        l = made.get();
        list->addChild(std::move(made));
    }
    app.levelList = list.get();
    app.currentLevel = levels[0];
    // Gives the level some progress to lose: this count and the harbor's stored list must both be
    // cleared when the next level begins.
    player.pickedobjectslevels = 10;
    player.storePickedList(u"harbor", {}, false);

    app.onLevelComplete();
    EXPECT_EQ(player.level, 2);
    EXPECT_EQ(player.clues, 1);
    EXPECT_EQ(app.currentLevel, levels[1]);
    EXPECT_EQ(player.pickedobjectslevels, 0);
    EXPECT_FALSE(player.isSceneCompleted(u"harbor", false));
    EXPECT_TRUE(player.islevelsummary);
    EXPECT_TRUE(open(&A::clueFoundDlg));
    app.continueToLevelSummary();
    EXPECT_TRUE(open(&A::levelSummaryDlg));
    closeAll({&A::clueFoundDlg, &A::levelSummaryDlg});

    // The last level: the current level stays, the finale is next.
    app.onLevelComplete();
    // There is no level after the second, so currentLevel stays on it, and the two finale flags
    // carry the player on instead.
    EXPECT_EQ(app.currentLevel, levels[1]);
    EXPECT_TRUE(player.isfinalpuzzle);
    EXPECT_TRUE(player.isfinaljigsaw);
    closeAll({&A::clueFoundDlg});

    // Without the clue dialog the level still ends with its summary.
    app.clueFoundDlg = nullptr;
    app.onLevelComplete();
    // The summary was closed above, so finding it open shows that this completion went straight to
    // it.
    EXPECT_TRUE(open(&A::levelSummaryDlg));
}

// The match-three and the board game end through different methods but share one series, so one
// half of the test uses each. The choice depends on the bonus level against its maximum.
TEST_F(Flow, TheBonusSeriesOffersTheNextLevelUntilItsLastThenAsksBeforeARestart) {
    kelApplication& app = game.app;
    player.playingUnlimited = true;
    player.unlimitedmode = kelGameModes::BonusGame;
    player.bonusgamelevel = 2;
    player.maxbonusgamelevel = 6;
    app.score->setTotal(4200);
    app.completeMatchThreeLevel();
    EXPECT_TRUE(open(&A::nextBonusGameLevelDlg));
    // The caption is read only after the fade, when the label can be found in the tree again.
    settle();
    EXPECT_EQ(game.caption(u"bonusgamelevellabel"), u"Level 2 of 6");
    EXPECT_EQ(player.bestunlimitedbonusscore, 4200);
    closeAll({&A::nextBonusGameLevelDlg});

    // Level 6 of 6 has no successor, so the closing dialog must open in place of the next-level
    // offer, and the finished flag is exchanged for the restarted one.
    player.bonusgamelevel = 6;
    player.isunlimitedbonusfinish = true;
    app.completeBoardLevel();
    EXPECT_TRUE(open(&A::finishBonusGameDlg));
    EXPECT_FALSE(open(&A::nextBonusGameLevelDlg));
    EXPECT_TRUE(player.isunlimitedbonusrestarted);
    EXPECT_FALSE(player.isunlimitedbonusfinish);
}

TEST_F(Flow, ARankRisePopsUpUnlessADialogIsUpAndAFallIsSilent) {
    kelApplication& app = game.app;
    // Thresholds at 1000, 2000, 3000 and so on, starting from index 1. A total of 2500 lies
    // between the second and third and gives rank 1; 500 lies under the first and gives -1.
    for (std::int32_t k = 1; k < kelPlayerProfile::kRanks; ++k) player.rankThresholds[k] = 1000 * k;
    xuiLabel title;
    title.setText(u"Deckhand");
    // The profile keeps only a pointer to this local label, so it has to outlive the calls below.
    // Index 1 is the rank that 2500 points reach.
    player.rankTitles[1] = &title;
    const struct {
        std::int32_t total;
        bool dialogUp;
        std::int32_t rank;
        // The middle row drops the rank so that the third is a rise again. That last rise changes
        // the rank as before but opens nothing, because a dialog is already up.
        bool popup;
    } cases[] = {{2500, false, 1, true}, {500, false, -1, false}, {2500, true, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        closeAll({&A::rankUpDlg});
        // Sets the state by hand to stand for a dialog being up, without opening a real one.
        app.dialogState = c.dialogUp ? 1 : 0;
        app.score->setTotal(c.total);
        app.checkScoreMilestones();
        EXPECT_EQ(player.rank, c.rank);
        EXPECT_EQ(open(&A::rankUpDlg), c.popup);
    }
    EXPECT_EQ(game.caption(u"lblrank1"), u"2,500 - Deckhand");
}

TEST_F(Flow, TheAdventureEndsWithTheProfileReadyForANewGame) {
    kelApplication& app = game.app;
    // The first threshold, 100000, is far above the 1200 points used here, so the rank of 5 is not
    // one the score would give and must be kept as it is.
    for (std::int32_t k = 1; k < kelPlayerProfile::kRanks; ++k) player.rankThresholds[k] = 100000 * k;
    // A first finished adventure and a later one: only the player with 0 games before gets the
    // first-restart flag, while the games played go up by one in both.
    for (std::int32_t played : {0, 3}) {
        SCOPED_TRACE(played);
        player.gamesplayed = played;
        player.level = 4;
        player.score = 9000;
        player.rank = 5;
        player.isfinaljigsaw = player.isfinalpuzzle = true;
        app.score->setTotal(1200);
        app.completeAdventure();
        EXPECT_EQ(player.gamesplayed, played + 1);
        EXPECT_EQ(player.isfirsttimerestartgame, played == 0);
        EXPECT_EQ(player.level, 1);
        EXPECT_EQ(player.score, 0);
        EXPECT_EQ(player.levelscore, 0);
        EXPECT_TRUE(player.isunlimitedsafunlocked && player.isunlimitedbonusunlocked);
        EXPECT_FALSE(player.isfinaljigsaw || player.isfinalpuzzle);
        EXPECT_EQ(app.score->total, 1200) << "the final total stays shown";
        EXPECT_EQ(player.rank, 5);
    }
    // The base application's form starts the total and the rank again as well.
    app.kelApplication::completeAdventure();
    // The qualified call above skips virtual dispatch and runs the base class's version. That one
    // clears the total and the rank, which the derived version has just been shown to keep.
    EXPECT_EQ(app.score->total, 0);
    EXPECT_EQ(player.rank, 0);

    // The dialog's panel is out of the tree while it fades: its pieces are held from before.
    const std::initializer_list<const char16_t*> ids = {u"endmissionimage", u"endmissionlabel1", u"endmissionbutton"};
    std::vector<const xuiNode*> pieces;
    for (const char16_t* id : ids) pieces.push_back(game.find(id));
    app.showEndMissionDialog();
    EXPECT_TRUE(open(&A::endMissionDlg));
    // No frame has been stepped since the dialog was opened, so these pointers see the pieces at
    // the very start of the fade.
    for (const xuiNode* piece : pieces) {
        ASSERT_NE(piece, nullptr);
        EXPECT_FALSE(piece->hasFlags(xuiNodeFlags::Render)) << "hidden while the dialog fades in";
    }
    settle();
    // Found by id again now that the panel is back in the tree, so this also checks that the
    // pieces can be reached there.
    for (const char16_t* id : ids) EXPECT_TRUE(shown(id)) << "brought in once the dialog is up";
}

// The notice carries two labels of which one is shown. Without a level list the final one is used;
// with a list, the player's level is compared with the number of levels.
TEST_F(Flow, TheBeginLevelNoticeMarksOnlyTheLastLevelAsFinal) {
    kelApplication& app = game.app;
    app.showBeginLevel();
    EXPECT_TRUE(open(&A::beginLevelDlg));
    settle();
    EXPECT_TRUE(shown(u"beginfinallevellabel")) << "without a level list";
    EXPECT_FALSE(shown(u"beginlevellabel"));

    kelLevels list;
    // Two levels, so level 1 must show the ordinary label and level 2, the last, the final one.
    for (int i = 0; i < 2; ++i) list.addChild(std::make_unique<kelLevel>());
    app.levelList = &list;
    for (std::int32_t level : {1, 2}) {
        // Closed between rounds, so each label shown comes from a new opening for that level.
        closeAll({&A::beginLevelDlg});
        player.level = level;
        app.showBeginLevel();
        settle();
        EXPECT_EQ(shown(u"beginlevellabel"), level == 1) << level;
        EXPECT_EQ(shown(u"beginfinallevellabel"), level == 2) << level;
    }
}

TEST_F(Flow, TheMainMenuShowsWhatThePlayerHasBegunAndUnlocked) {
    kelApplication& app = game.app;
    ASSERT_NE(app.mainMenu, nullptr);
    kelMainMenu& menu = *app.mainMenu;
    // All the nodes are checked up front because the checks below follow these pointers without
    // looking again.
    for (xuiNode* n : std::initializer_list<xuiNode*>{menu.levelsStart, menu.levelsPlayed, menu.unlimitedStart,
                                                     menu.unlimitedLocked, menu.bonusStart, menu.bonusLocked,
                                                     menu.unlimitedButton, menu.disabledUnlimitedButton,
                                                     menu.bonusButton, menu.lockUnlimited})
        ASSERT_NE(n, nullptr);
    auto drawn = [](const xuiNode* n) { return n->hasFlags(xuiNodeFlags::Render); };
    // Each row adds one thing to the row before: a player, then a begun game with unlimited play,
    // then the bonus mode. The trace numbers are 0, 8, 14 and 15.
    const struct {
        bool player, begun, unlimited, bonus;
    } cases[] = {{false, false, false, false}, {true, false, false, false}, {true, true, true, false},
                 {true, true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.player * 8 + c.begun * 4 + c.unlimited * 2 + c.bonus);
        // The first row runs the refresh without a profile, which has to show the locked look and
        // the start caption.
        app.profile = c.player ? &player : nullptr;
        player.isfirsttimemap = !c.begun;
        player.isunlimitedsafunlocked = c.unlimited;
        player.isunlimitedbonusunlocked = c.bonus;
        app.refreshMainMenu();
        EXPECT_EQ(drawn(menu.unlimitedButton), c.unlimited);
        EXPECT_EQ(drawn(menu.disabledUnlimitedButton), !c.unlimited);
        EXPECT_EQ(drawn(menu.lockUnlimited), !c.unlimited);
        EXPECT_EQ(drawn(menu.bonusButton), c.bonus);
        EXPECT_EQ(game.caption(u"mainbtn"), c.begun ? menu.mainText : menu.mainStartText);
        // The remaining nodes describe a player's progress, so they are not checked for the row
        // that has no player.
        if (!c.player) continue;
        EXPECT_EQ(drawn(menu.levelsPlayed), c.begun);
        EXPECT_EQ(drawn(menu.levelsStart), !c.begun);
        EXPECT_EQ(drawn(menu.unlimitedStart), c.unlimited);
        EXPECT_EQ(drawn(menu.unlimitedStart->image), c.unlimited) << "its picture comes back with it";
        EXPECT_EQ(drawn(menu.unlimitedLocked), !c.unlimited);
        EXPECT_EQ(drawn(menu.bonusLocked), !c.bonus);
        // In the third row the button is drawn, yet its state is 4 because only one of the two
        // modes is unlocked. State 0 needs both.
        EXPECT_EQ(menu.unlimitedButton->getState(), c.unlimited && c.bonus ? 0 : 4) << "both modes or neither";
    }
}

// The bookkeeping with the achievements it unlocks written down, on bare nodes.
struct Recorder : kelMirelune {
    // Replaces the application's own handling and only notes the index, so a test can compare the
    // order and number of unlocks.
    void unlockAchievement(std::int32_t index) override { unlocked.push_back(index); }
    std::vector<std::int32_t> unlocked;
};

// Connects plain objects to the application by hand, with no document loaded and no frames
// stepped. The handlers are called directly, so a failure here lies in the counting and not in the
// screens.
class Bookkeeping : public ::testing::Test {
protected:
    void SetUp() override {
        app.profile = &player;
        app.pda = &panel;
        app.score = &keeper;
        app.searchArea = &area;
        app.currentLevel = &level;
        // The searched scene must match the level's list, since the level's share of special items
        // is counted against its scenes.
        area.sceneKey = u"harbor";
        level.scenes = {u"harbor"};
    }
    void TearDown() override { app.profile = nullptr; }

    Recorder app;
    kelMirelunePlayerProfile player;
    kelMirelunePda panel;
    kelScore keeper;
    kelEyeSpyArea area;
    kelLevel level;
};

// The total and the level's share are capped separately. From 5 with the level already at 2, the
// total still rises to 6 but the share stays; from 50 neither moves. Unlocks come on reaching 5
// and 25 exactly, so 6 and 50 give none.
TEST_F(Bookkeeping, SpecialItemsCountUpToTheirCapsAndUnlockAtFiveAndTwentyFive) {
    const struct {
        std::int32_t before, levelBefore, after, levelAfter;
        std::vector<std::int32_t> unlocked;
    } cases[] = {
        {4, 0, 5, 1, {0}}, {24, 1, 25, 2, {1}}, {5, 2, 6, 2, {}}, {50, 2, 50, 2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        // Emptied for each row, because the recorder would otherwise carry unlocks over from the
        // row before.
        app.unlocked.clear();
        player.specialitem1 = c.before;
        player.levelspecialitem1 = c.levelBefore;
        app.onSpecialItemFound(1, nullptr);
        EXPECT_EQ(player.specialitem1, c.after);
        EXPECT_EQ(player.levelspecialitem1, c.levelAfter) << "at most two per scene of the level";
        EXPECT_EQ(app.unlocked, c.unlocked);
    }
}

// The stored score and the running total count together: 999000 plus 999 falls one point short,
// and plus 1000 reaches the million exactly, which is enough. The same sum in unlimited play
// unlocks nothing.
TEST_F(Bookkeeping, OneMillionPointsUnlocksItsAchievementOutsideUnlimitedPlay) {
    const struct {
        std::int32_t score, total;
        bool unlimited;
        bool unlocked;
    } cases[] = {{999000, 999, false, false}, {999000, 1000, false, true}, {0, 2000000, false, true},
                 {999000, 1000, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        app.unlocked.clear();
        player.score = c.score;
        player.playingUnlimited = c.unlimited;
        // Written straight to the field, so the milestone check below is the only call that can
        // unlock anything.
        keeper.total = c.total;
        app.checkScoreMilestones();
        EXPECT_EQ(app.unlocked == std::vector<std::int32_t>{3}, c.unlocked);
    }
}

// Calls the handlers more often than their bounds allow, then again without a set and without a
// player, to show where counting stops and which calls are ignored.
TEST_F(Bookkeeping, CountersStopAtTheirBoundsAndTheRandomClickNoticeComesOnce) {
    kelEyeSpySet set;
    player.objects = 2;
    // Eight sets against 2 objects left: the objects stop at 0 and the hints at 6, while the
    // picked count has no such bound here and reaches 8.
    for (int i = 0; i < 8; ++i) app.onSearchSetDone(&set);
    EXPECT_EQ(player.objects, 0);
    EXPECT_EQ(player.pickedobjectslevels, 8);
    EXPECT_EQ(player.gemhint, 6);
    // A null set is ignored, so the picked count stays at 8.
    app.onSearchSetDone(nullptr);
    EXPECT_EQ(player.pickedobjectslevels, 8);

    // A difference found counts down without a floor.
    app.onDifferenceFound();
    EXPECT_EQ(player.objects, -1);

    // The result tells whether the notice has already been given. The first call returns false and
    // sets the flag, and the second returns true.
    EXPECT_FALSE(app.noteRandomClicking());
    EXPECT_TRUE(player.isshownmissedpenalty);
    EXPECT_TRUE(app.noteRandomClicking());
    app.profile = nullptr;
    // Without a profile the answer is true, as if the notice had been given, so there is nothing
    // to show.
    EXPECT_TRUE(app.noteRandomClicking());
    // Without a player nothing is counted or unlocked.
    app.onSpecialItemFound(1, nullptr);
    app.onHiddenItemFound(true);
    app.onTimeUp();
    // The calls above must return without following the null profile, and the recorder must still
    // be empty.
    EXPECT_TRUE(app.unlocked.empty());
}

}  // namespace
