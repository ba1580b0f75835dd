// The notices and first-time dialogs, and the in-play buttons, run through
// the real game headless on the sample data: screens entered, frames run,
// buttons pressed by their values.
#include <gtest/gtest.h>

#include <string>

#include "engine/Utf.h"
#include "engine/xuiButton.h"
#include "engine/xuiCheckbox.h"
#include "engine/xuiLabel.h"
#include "engine/xuiSlider.h"
#include "platform/audio/Audio.h"
#include "src/kelClock.h"
#include "src/kelEyeSpyArea.h"
#include "src/kelEyeSpyPlaylist.h"
#include "src/kelLeaveDialog.h"
#include "src/kelMireluneMap.h"
#include "src/kelMirelunePda.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelScore.h"
#include "src/kelSpotDiffGame.h"
#include "tests/support/GameKit.h"
#include "tests/support/MenuSteps.h"
#include "tests/support/SearchSceneEntry.h"

using namespace kel;
using kel::test::GameKit;

namespace {

using A = kelApplication;
using Dialog = kelLeaveDialog* A::*;

// Fixture that loads the main document straight into the game, without the start-up or menu, and
// puts a player on it whose map notices are already read. The tests then drive the application by
// screen number, by button value or by calling its notice methods, and judge the outcome by dialog
// state, by the HUD's Events flag and by the clock's Update flag.
class Notices : public kel::test::SampleDisplayTest {
protected:
    void SetUp() override {
        SampleDisplayTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so it has to be looked for
        // here before the game is touched.
        if (IsSkipped()) return;
        attachDisplay(app);
        app.loadOptions();
        game.loadMainDocument();
        // The panel and its clock are checked here because clockRuns() and hintEnabled()
        // dereference the panel without a check of their own.
        ASSERT_NE(app.pda, nullptr);
        ASSERT_NE(app.pda->clock, nullptr);
        play(player);
    }
    void TearDown() override {
        // TearDown also runs after a skipped or failed SetUp, when the search area or the panel
        // may not exist, hence the null checks. The profile pointers are overwritten and not read:
        // player is destroyed before game, and a test may have left a profile of its own here that
        // has since gone out of scope.
        if (app.searchArea) app.searchArea->profile = nullptr;
        if (app.pda) app.pda->profile = nullptr;
        app.profile = nullptr;
    }

    // A player past the map's own first notices.
    void play(kelMirelunePlayerProfile& p) {
        // With both flags down, a test that passes through the map is not held up by a dialog it
        // does not expect.
        p.isfirsttimemap = false;
        p.isnewmissionlevel = false;
        // The application keeps the address, not a copy, so the profile must live for as long as
        // frames are run with it.
        app.profile = &p;
    }
    // The screen state entered and its fade and any notice's fade run out.
    void enter(kelScreenId screen) {
        // The screen is requested first and the frames then carry the change out. The 50 frames
        // have to cover the screen's fade and that of a notice opened at its end, otherwise open()
        // would look too early.
        app.gotoState(screen);
        game.advance(50);
    }
    void press(const char16_t* value) {
        // A fatal assertion in a helper leaves just the helper: the test goes on after a button
        // that could not be pressed, but without the 12 frames, and is reported as failed with the
        // button's value.
        ASSERT_TRUE(game.pressButton(value)) << kel::toUtf8(value);
        game.advance(12);
    }
    // Reads the dialog through a member pointer, so that tables can name dialogs before any game
    // exists. A dialog that is in any other state than Open counts as closed, so frames must run
    // between a request and this check.
    bool open(Dialog dialog) const { return GameKit::dialogState(app.*dialog) == kelDialogOpenState::Open; }
    // The application asked for a notice, its fade run out: whether it is open.
    bool opened(void (A::*show)(), Dialog dialog) {
        (app.*show)();
        game.advance(12);
        return open(dialog);
    }
    // The scene takes input: the HUD is on.
    bool hudOn() const { return app.sceneContainer(app.activeScene)->hasFlags(xuiNodeFlags::Events); }
    // The clock advances through its node's Update flag, so a pause shows here at once, without
    // comparing elapsed times over several frames.
    bool clockRuns() const { return app.pda->clock->hasFlags(xuiNodeFlags::Update); }
    bool hintEnabled() const { return app.pda->buttons[kelPdaButton::Hint]->state != xuiButtonState::Disabled; }

    // Declared before app and player: app is a reference into it and needs it constructed, and
    // player is destroyed ahead of it, which is why TearDown clears the pointers.
    GameKit game;
    kelMirelune& app = game.app;
    kelMirelunePlayerProfile player;
};

// Each row is entered three times: by a new player, by the same one again and by another one.
// Screen 10 shows its dialog, clears its flag and stays silent on the second visit. Screen 9 shows
// its dialog, keeps its flag and shows it again. Screen 21 has no dialog, yet clears its flag and
// starts at once.
TEST_F(Notices, EachGameExplainsItselfOncePerPlayerAndItsOkLetsTheGameRun) {
    const struct Case {
        kelScreenId screen;
        Dialog dialog;  // null: the game has no instructions to show
        const char16_t* ok;
        // The profile's own record that the game is still unexplained, as a pointer to member of
        // the base profile class; it can be applied to the derived profiles below.
        bool kelPlayerProfile::*flag;
        // True where the flag survives the showing, so that the instructions return on each visit
        // to the screen.
        bool everyTime;
    } cases[] = {
        {9, &A::howToPlaySTDGameDlg, u"howToPlaySTDGameOkBtn", &kelPlayerProfile::isfirsttimestdgame, true},
        {10, &A::howToPlayTileGameDlg, u"howToPlayTileGameOkBtn", &kelPlayerProfile::isfirsttimetilegame, false},
        {11, &A::howToPlayTileRotGameDlg, u"howToPlayTileRotGameOkBtn", &kelPlayerProfile::isfirsttimetilerotgame, false},
        {12, &A::howToPlayPlaceGameDlg, u"howToPlayPogGameOkBtn", &kelPlayerProfile::isfirsttimeplacegame, true},
        {13, &A::howToPlayJigSawDlg, u"howToPlayJigSawGameOkBtn", &kelPlayerProfile::isfirsttimejigsaw, false},
        {14, &A::howToPlayWordSearchGameDlg, u"howToPlayWordSearchGameOkBtn", &kelPlayerProfile::isfirsttimewordsearchgame, false},
        {17, &A::howToPlayMatchTwoGameDlg, u"howToPlayMatchTwoGameOkBtn", &kelPlayerProfile::isfirsttimematchtwogame, false},
        {19, &A::howToPlayBlockPuzzleGameDlg, u"howToPlayBlockPuzzleGameOkBtn", &kelPlayerProfile::isfirsttimeblockpuzzlegame, false},
        {20, &A::howToPlayMahjongGameDlg, u"howToPlayMahjongGameOkBtn", &kelPlayerProfile::firstTimeMahjong, false},
        {21, nullptr, nullptr, &kelPlayerProfile::isfirsttimesimonsaysgame, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        // Made anew for each row, so that flags cleared by one game cannot hide a notice of the
        // next.
        kelMirelunePlayerProfile first, second;
        play(first);
        enter(c.screen);
        // Checked before OK is pressed: the flag falls when the instructions are shown, not when
        // they are confirmed.
        EXPECT_EQ(first.*c.flag, c.everyTime);
        // A null member pointer must not be applied to app, so each use of the dialog is guarded,
        // and so is the press that would close it.
        if (c.dialog) {
            EXPECT_TRUE(open(c.dialog));
            // While the instructions are up the scene takes no input and the clock stands still,
            // so reading costs the player no time.
            EXPECT_FALSE(hudOn());
            EXPECT_FALSE(clockRuns());
            press(c.ok);
            EXPECT_FALSE(open(c.dialog));
        }
        // Without instructions the game starts as if they had been read.
        EXPECT_TRUE(hudOn());
        EXPECT_TRUE(clockRuns());

        // Again for the same player: only the two that always explain themselves.
        enter(7);
        // Screen 7 comes in between so that this is a real change of screen and the game goes
        // through its start again.
        enter(c.screen);
        if (c.dialog) {
            EXPECT_EQ(open(c.dialog), c.everyTime);
        }
        // The HUD mirrors the dialog: off for screens 9 and 12, which explain themselves again,
        // and on for the others. The dialogless row has everyTime false, so it fits the same
        // check.
        EXPECT_EQ(hudOn(), !c.everyTime);
        if (c.everyTime) press(c.ok);

        // Another player is told too.
        play(second);
        // The profile is exchanged first and the screen is left afterwards, so the game's next
        // start reads the new player's flag.
        enter(7);
        enter(c.screen);
        if (c.dialog) {
            EXPECT_TRUE(open(c.dialog));
            press(c.ok);
        }
        // Leaves the game while second still exists, and gives the next row the same screen to
        // start from.
        enter(7);
    }
}

// A new player from the main menu: the map welcomes the first game, the
// search scene explains itself, each once.
class FirstGame : public kel::test::SampleDisplayTest {};

// Builds its own GameKit and goes through the start-up and the menu, because the Notices fixture
// clears the very map flags this test depends on. Waits are on conditions instead of frame counts,
// as the way through menu, map and scene has several fades of differing length.
TEST_F(FirstGame, ANewPlayerIsWelcomedOnTheMapAndTheSearchIsExplainedOnce) {
    GameKit fresh;
    kelMirelune& game = fresh.app;
    attachDisplay(game);
    // The result is asserted at each call, so a condition that is never met ends the test there
    // instead of failing at a later press.
    auto runUntil = [&](auto done) { return test::runUntil(fresh, done); };
    auto shown = [&](kelLeaveDialog* dialog) { return GameKit::dialogState(dialog) == kelDialogOpenState::Open; };
    ASSERT_TRUE(test::startToMainMenu(fresh));
    ASSERT_TRUE(test::createPlayerFromMenu(fresh, "  Ann "));
    // The typed name has two spaces before and one after; the profile holds it without them.
    EXPECT_EQ(game.profile->username, u"Ann");

    ASSERT_TRUE(fresh.pressButton(u"adventureBtn"));
    // Waits for the dialog's own state and for the application's dialogState together, so that the
    // press that follows meets a dialog both agree is up. After the last one is closed the
    // application's value is back to 0.
    ASSERT_TRUE(runUntil([&] { return shown(game.startMissionDlg) && game.dialogState == 2; }));
    ASSERT_TRUE(fresh.press(u"startmissiondlg"));
    ASSERT_TRUE(runUntil([&] { return shown(game.howToPlayGameDlg) && game.dialogState == 2; }));
    // The map beneath must ignore clicks while the notice is up, or a scene could be picked
    // through it.
    EXPECT_FALSE(game.map->hasFlags(xuiNodeFlags::Events));
    ASSERT_TRUE(fresh.pressButton(u"howToPlayMapOkBtn"));
    ASSERT_TRUE(runUntil([&] { return game.map->state == kelMapState::Idle && game.dialogState == 0; }));
    EXPECT_FALSE(shown(game.howToPlayGameDlg));
    EXPECT_TRUE(game.map->hasFlags(xuiNodeFlags::Events));

    ASSERT_TRUE(fresh.press(u"scenebutton_harbor"));
    ASSERT_TRUE(runUntil([&] { return shown(game.howToPlayISpyDlg) && game.dialogState == 2; }));
    EXPECT_EQ(game.activeScene, 4);
    // Already false before OK is pressed, so the notice counts as given from the moment it is
    // shown.
    EXPECT_FALSE(game.profile->isfirsttimeeyespy);
    EXPECT_FALSE(game.pda->clock->hasFlags(xuiNodeFlags::Update));
    ASSERT_TRUE(fresh.pressButton(u"howToPlayISpyOkBtn"));
    fresh.advance(12);
    EXPECT_FALSE(shown(game.howToPlayISpyDlg));
    EXPECT_TRUE(game.searchArea->hasFlags(xuiNodeFlags::Events));
    EXPECT_TRUE(game.pda->clock->hasFlags(xuiNodeFlags::Update));

    // Back on the map and into the scene again: nothing more to explain.
    ASSERT_TRUE(fresh.pressButton(u"pdaMapBtn"));
    // All three are needed: the scene has changed, the map is idle and the fade is over. Pressing
    // the scene button earlier would test the transition and not the map.
    ASSERT_TRUE(runUntil([&] { return game.activeScene == 2 && game.map->state == kelMapState::Idle && !game.fadeInProgress; }));
    EXPECT_FALSE(shown(game.howToPlayGameDlg));
    ASSERT_TRUE(fresh.press(u"scenebutton_harbor"));
    ASSERT_TRUE(runUntil([&] { return game.activeScene == 4 && game.searchArea->sceneState == kelSceneState::Playing; }));
    // Extra frames after play has begun give a notice the time to appear; without them its absence
    // would prove nothing.
    fresh.advance(12);
    EXPECT_FALSE(shown(game.howToPlayISpyDlg));
    EXPECT_TRUE(game.searchArea->hasFlags(xuiNodeFlags::Events));
}

// The game's own state stays 0 under its instructions and goes to 1 with the OK button, which is
// separate from the HUD flag the other tests look at.
TEST_F(Notices, SpotTheDifferenceTakesClicksOnceItsInstructionsAreRead) {
    ASSERT_NE(app.spotDiffGame, nullptr);
    enter(9);
    EXPECT_EQ(app.spotDiffGame->state, 0);
    press(u"howToPlaySTDGameOkBtn");
    EXPECT_EQ(app.spotDiffGame->state, 1);
    EXPECT_TRUE(hintEnabled());
}

TEST_F(Notices, ANoticeMissingFromTheDataLetsPlayGoOn) {
    // Instructions of a game.
    app.howToPlayWordSearchGameDlg = nullptr;
    // The pointer set to null stands for a dialog the document does not define. The start must
    // clear the flag and set the scene going itself, since no OK button will ever do it.
    enter(14);
    EXPECT_FALSE(player.isfirsttimewordsearchgame);
    EXPECT_TRUE(hudOn());
    EXPECT_TRUE(clockRuns());

    // The silhouettes have none at all: two panel labels go, play goes on.
    enter(24);
    // The two labels lose their Render flag, which hides them; the labels themselves stay in the
    // panel and can be asked for their flags.
    for (std::int32_t label : {kelPdaValueLabel::RoundsLeft, kelPdaValueLabel::ItemsData})
        EXPECT_FALSE(app.pda->valueLabels[label]->hasFlags(xuiNodeFlags::Render));
    EXPECT_TRUE(hudOn());
    EXPECT_TRUE(clockRuns());

    // The first-restart notice: taken as read.
    app.firstTimeRestartGameDlg = nullptr;
    player.isfirsttimerestartgame = true;
    app.activeScene = 2;
    // With no dialog to open, the call itself clears the flag, so no frames are run before the
    // checks.
    app.showFirstTimeRestartNotice();
    EXPECT_FALSE(player.isfirsttimerestartgame);
    EXPECT_TRUE(hudOn());

    // The end of the final jigsaw goes straight on to the final puzzle.
    app.finalJigSawGameCompleteDlg = nullptr;
    app.showFinalJigsawComplete();
    // Both effects are there directly after the call. With the dialog present, the change of
    // screen waits for its button, as the next test shows.
    EXPECT_EQ(player.finalpuzzle, 1);
    EXPECT_EQ(app.requestedScreen, 25);
}

// Follows the order of the finale: screen 22 with its instructions, the jigsaw's completion, then
// screen 25 with instructions of its own.
TEST_F(Notices, TheFinaleExplainsEachStageAndTheCompletedJigsawLeadsOn) {
    enter(22);
    EXPECT_TRUE(open(&A::howToPlayFinalJigSawDlg));
    EXPECT_FALSE(hudOn());
    press(u"howToPlayFinalJigSawOkBtn");
    EXPECT_TRUE(hudOn());
    EXPECT_TRUE(clockRuns());

    EXPECT_TRUE(opened(&A::showFinalJigsawComplete, &A::finalJigSawGameCompleteDlg));
    // Set while the completion dialog is still open, so the progress is recorded before the player
    // presses anything.
    EXPECT_EQ(player.finalpuzzle, 1);
    press(u"finalJigSawGameCompleteBtn");
    EXPECT_EQ(app.currentScreen, 25);
    // press() ran only 12 frames, enough for the screen to change but not counted on for the fade
    // and the notice after it; 40 more bring it to 52, about what enter() gives.
    game.advance(40);
    EXPECT_TRUE(open(&A::howToPlayFinalPuzzleDlg2));
    EXPECT_EQ(app.musicTheme, 5);
    press(u"howToPlayFinalPuzzle2OkBtn");
    EXPECT_TRUE(hudOn());
}

// Enters the scene piece by piece instead of through enter(), then takes its notices in turn. Each
// block closes its dialog before the next begins, because an open dialog holds others back.
TEST_F(Notices, TheSearchSceneExplainsItselfThenHintsOnceWhenThePlayerWaits) {
    app.activeScene = 4;
    app.enterLocation(u"harbor");
    // The loop is bounded, so a fade that never ends cannot hang the run; the assertions that
    // follow would then fail instead.
    for (int i = 0; i < 100 && app.fadeInProgress; ++i) game.advance();
    kelEyeSpyArea* area = test::enterLoadedScene(app, u"harbor", player, false);
    ASSERT_NE(area, nullptr);
    // What the scene's start does.
    for (const char16_t* id : {u"eyespyscreen", u"pda"})
        if (xuiNode* n = game.find(id)) n->setFlags(xuiNodeFlags::Visible, true);
    // Bounded at 200 frames. If play does not begin by then, the instructions do not open and the
    // assertion below stops the test.
    for (int i = 0; i < 200 && area->sceneState != kelSceneState::Playing; ++i) game.advance();
    game.advance(12);
    ASSERT_TRUE(open(&A::howToPlayISpyDlg));
    EXPECT_FALSE(player.isfirsttimeeyespy);
    EXPECT_FALSE(hudOn());
    press(u"howToPlayISpyOkBtn");
    EXPECT_TRUE(hudOn());
    EXPECT_TRUE(clockRuns());
    EXPECT_TRUE(hintEnabled());

    // Half a minute without a click: the hint notice, once.
    game.advance(30 * 31);
    EXPECT_TRUE(open(&A::eyeSpyHintDlg));
    EXPECT_FALSE(player.isfirsttimehintsaf);
    // Ordinary and unlimited play keep separate flags, so the hint just shown leaves the one for
    // unlimited play untouched.
    EXPECT_TRUE(player.isfirsttimehintunlimited);
    press(u"eyeSpyHintOkBtn");
    EXPECT_FALSE(open(&A::eyeSpyHintDlg));
    EXPECT_FALSE(opened(&A::showEyeSpyHintOnce, &A::eyeSpyHintDlg));
    // In unlimited play once more, but never over another dialog.
    player.playingUnlimited = true;
    // Any other dialog would do here; it only has to be open when the hint is asked for.
    app.showDialog(app.randomClickingDlg, 1, 0.2f);
    game.advance(12);
    app.showEyeSpyHintOnce();
    // The refused request must not use up the flag, or the player would never see the hint. It
    // opens a few lines on, once the other dialog has been closed.
    EXPECT_TRUE(player.isfirsttimehintunlimited);
    press(u"randomClickingOkBtn");
    EXPECT_TRUE(opened(&A::showEyeSpyHintOnce, &A::eyeSpyHintDlg));
    press(u"eyeSpyHintOkBtn");
    // Back to ordinary play for the notices that follow.
    player.playingUnlimited = false;

    // The charms' hint while sets are still to find; not once all are found.
    EXPECT_TRUE(opened(&A::showFindSpecialItemsHint, &A::findHiddenSpecialItemsDlg));
    press(u"findHiddenSpecialItemsOkBtn");
    EXPECT_TRUE(hudOn());
    // Empties the list's slots, which leaves no set to find, so the same request now opens
    // nothing.
    area->objectList->resetSlots();
    EXPECT_FALSE(opened(&A::showFindSpecialItemsHint, &A::findHiddenSpecialItemsDlg));

    // A hidden item's notice once; all found as a popup that leaves the HUD on.
    EXPECT_TRUE(opened(&A::showHiddenItemFoundOnce, &A::hiddenItemFoundDlg));
    press(u"foundHiddentItemOkBtn");
    EXPECT_FALSE(opened(&A::showHiddenItemFoundOnce, &A::hiddenItemFoundDlg));
    app.showAllHiddenItemsFound();
    // Open without a frame having been run, unlike the dialogs above that go through opened().
    EXPECT_TRUE(open(&A::allHiddenItemsFoundDlg));
    EXPECT_TRUE(hudOn());
}

// Calls the base class's handler by its qualified name, which bypasses an override in the game.
// The profile is exchanged midway to compare a player with locked modes and one with both modes
// open.
TEST_F(Notices, SpecialItemNoticesTellOfTheCharmsAndOfTheModesUnlocked) {
    app.activeScene = 4;
    // The application's own answers (the game's are its achievements' part).
    auto collected = [&] { app.kelApplication::onSpecialItem1Collected(); };
    // The first charm while the modes are locked: its notice, once.
    collected();
    game.advance(12);
    EXPECT_TRUE(open(&A::specialItem1FoundDlg));
    // Cleared on showing, which is why the second call below opens nothing although the modes are
    // still locked.
    EXPECT_FALSE(player.isfirsttimefoundspecialitem1);
    press(u"foundSpecialItem1OkBtn");
    collected();
    game.advance(12);
    EXPECT_FALSE(open(&A::specialItem1FoundDlg));
    // With the modes open already, the first charm clears its flag quietly.
    kelMirelunePlayerProfile unlocked;
    play(unlocked);
    // Both modes have to be open. The flag still falls then, so the notice cannot turn up later.
    unlocked.isunlimitedsafunlocked = unlocked.isunlimitedbonusunlocked = true;
    collected();
    game.advance(12);
    EXPECT_FALSE(unlocked.isfirsttimefoundspecialitem1);
    EXPECT_FALSE(open(&A::specialItem1FoundDlg));

    // The second kind: every item of both kinds unlocks the modes, with the bonus.
    play(player);
    // The first kind is made complete by hand, so that the one collection below is what tips the
    // balance.
    player.specialitem1 = player.specialItem1Total;
    ASSERT_NE(app.score, nullptr);
    // Taken before the call, so the check measures the difference and holds whatever the score was
    // and whatever the bonus constant is.
    const std::int32_t total = app.score->total;
    EXPECT_TRUE(opened(&A::onSpecialItem2Collected, &A::unlimitedModesUnlockedDlg));
    EXPECT_TRUE(player.isunlimitedsafunlocked && player.isunlimitedbonusunlocked);
    EXPECT_EQ(app.score->total, total + app.score->constants.kUnlockedUnlimited);
    press(u"unlimitedModesUnlockedOkBtn");
    EXPECT_TRUE(hudOn());
}

TEST_F(Notices, TheInGameMenuPausesOffersHelpOptionsAndTheWayOut) {
    // Cleared beforehand so that the word search starts without instructions and the HUD is on,
    // which the menu checks need as their starting point.
    player.isfirsttimewordsearchgame = false;
    enter(14);
    ASSERT_TRUE(hudOn());
    // The panel is shown by the games' own starts; its menu button is sent as it would.
    auto menu = [&] {
        // Goes straight to the application's handler, so it works although the button itself is
        // not on display.
        app.onButtonClicked(u"pdaMenuBtn");
        game.advance(12);
    };
    // From the menu: back to the game, the word search's help page, the options.
    const struct {
        const char16_t* choice;
        Dialog opens;  // null: none
        const char16_t* close;
        // Tells whether closing the choice's dialog leads back to the menu. Help replaces the menu
        // and closing it resumes the game, while the options leave the menu open and need a
        // further resume.
        bool menuStays;  // the options open over the menu
    } choices[] = {
        {u"menuResumeGameBtn", nullptr, nullptr, false},
        {u"menuIntructionsBtn", &A::helpDlg8, u"helpDoneBtn8", false},
        {u"menuOptionsBtn", &A::inGameOptionsDlg, u"inGameOptionsCancelBtn", true},
    };
    // Each round ends with the HUD on, so the next can open the menu from a running game. For the
    // options that takes two presses, cancel and then resume.
    for (const auto& c : choices) {
        SCOPED_TRACE(kel::toUtf8(c.choice));
        menu();
        EXPECT_TRUE(open(&A::menuDialog));
        EXPECT_FALSE(hudOn());
        press(c.choice);
        if (c.opens) {
            EXPECT_TRUE(open(c.opens));
            press(c.close);
            EXPECT_FALSE(open(c.opens));
        }
        EXPECT_EQ(open(&A::menuDialog), c.menuStays);
        if (c.menuStays) press(u"menuResumeGameBtn");
        EXPECT_TRUE(hudOn());
    }

    // The options of the game in play: what the controls show plays and is kept.
    menu();
    press(u"menuOptionsBtn");
    xuiControl* panel = app.inGameOptionsDlg->fadeControl();
    // The search is limited to this dialog's panel, so a control of the same name elsewhere cannot
    // be picked up. A missing control or one of another type gives null, caught by the assertion
    // below.
    auto* music = dynamic_cast<xuiSlider*>(kelFindNodeByNameAndType(u"slidermusic", xuiNodeType::Slider, panel));
    auto* relaxed = dynamic_cast<xuiCheckbox*>(kelFindNodeByNameAndType(u"checkboxrelaxed", xuiNodeType::Checkbox, panel));
    ASSERT_TRUE(music && relaxed);
    // Changes the controls alone; the values reach the options, the sound library and the panel
    // through the OK button.
    music->setValue(25);
    relaxed->setState(xuiCheckboxState::On);
    press(u"inGameOptionsOkBtn");
    EXPECT_FALSE(open(&A::inGameOptionsDlg));
    EXPECT_EQ(app.options.soundmusic, 25);
    // Asks BASS itself for its global stream volume, which shows that the setting was applied and
    // not merely stored. BASS returns an unsigned value, hence 25u.
    EXPECT_EQ(BASS_GetConfig(BASS_CONFIG_GVOL_STREAM), 25u);
    EXPECT_TRUE(app.options.relaxedmode);
    EXPECT_TRUE(app.pda->relaxedMode);
    // The saved file must match the options as they are in memory, so the OK button has to write
    // after it has taken over both values.
    EXPECT_EQ(game.savedFile("options.vko"), app.options.serialize());
    EXPECT_FALSE(hudOn()) << "back to the menu, which still holds the game";
    EXPECT_TRUE(open(&A::menuDialog));
    press(u"menuResumeGameBtn");
    EXPECT_TRUE(hudOn());

    // Staying, with "leave at once" ticked; the next time the menu leaves at once.
    menu();
    press(u"menuMainMenuBtn");
    ASSERT_TRUE(open(&A::leaveGameDlg));
    auto* box = dynamic_cast<xuiCheckbox*>(game.find(u"leavegamecheckbox"));
    ASSERT_NE(box, nullptr);
    box->setState(xuiCheckboxState::On);
    // The tick is kept even when the answer is no: the player stays, but isimmediateexit is set
    // for the next time.
    press(u"leaveGameNoBtn");
    EXPECT_FALSE(open(&A::leaveGameDlg));
    EXPECT_TRUE(player.isimmediateexit);
    // The no button goes back to the running game, not to the menu the question was asked from.
    EXPECT_TRUE(hudOn());
    menu();
    press(u"menuMainMenuBtn");
    EXPECT_FALSE(open(&A::leaveGameDlg));
    // The same button now asks for screen 6 directly, with no question in between.
    EXPECT_EQ(app.requestedScreen, 6);
}

TEST_F(Notices, ShufflesAndSkipsChargeWhereTheyShould) {
    ASSERT_NE(app.score, nullptr);
    // Set here so that the expected totals do not depend on the data: 1000 less 50 is 950.
    app.score->constants.kMatchThreeShufflePenalty = 50;
    const struct {
        // Scene numbers are not screen numbers: scene 16 goes with the mahjong button here, while
        // the mahjong screen is 20. The scene decides about the charge as much as the button does,
        // as the mahjong OK costs points in scene 16 and none in scene 4.
        kelSceneId scene;
        const char16_t* id;
        bool charged;
    } cases[] = {
        {14, u"pdaShuffleBtn", true},          {16, u"pdaShuffleBtn", true},
        {2, u"pdaShuffleBtn", false},          {4, u"pdaShuffleBtn", false},
        {14, u"match3NoMoreMovesOkBtn", false}, {16, u"mahjongNoMoreMovesOkBtn", true},
        {4, u"mahjongNoMoreMovesOkBtn", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(kel::toUtf8(c.id) + " in scene " + std::to_string(c.scene));
        app.activeScene = c.scene;
        // Reset for each row, so that a charge in one cannot carry over into the next.
        app.score->setTotal(1000);
        app.onButtonClicked(c.id);
        EXPECT_EQ(app.score->total, c.charged ? 950 : 1000);
    }

    // Skipping asks the first time only, once the player has said yes.
    enter(14);
    app.onButtonClicked(u"pdaSkipBtn");
    game.advance(12);
    EXPECT_TRUE(open(&A::skipPuzzleDlg));
    EXPECT_FALSE(hudOn());
    press(u"skipPuzzleNoBtn");
    // A no leaves the flag set, so the question comes again; the yes further down is what clears
    // it.
    EXPECT_TRUE(player.isfirsttimeskippuzzle);
    EXPECT_TRUE(hudOn());
    app.onButtonClicked(u"pdaSkipBtn");
    game.advance(12);
    press(u"skipPuzzleYesBtn");
    EXPECT_FALSE(player.isfirsttimeskippuzzle);
    app.onButtonClicked(u"pdaSkipBtn");
    game.advance(12);
    // The frames were run first, so a question would have had time to open.
    EXPECT_FALSE(open(&A::skipPuzzleDlg));
}

TEST_F(Notices, TheMissionSummaryRestartsTheClockWithTheLevelsTime) {
    kelClock& clock = *app.pda->clock;
    // Neither 123 nor 40 is a value the handler would leave, so the checks prove that it replaced
    // the limit and set the elapsed time back.
    clock.limit = 123.0f;
    clock.setElapsed(40.0f);
    player.mission = 99;  // beyond the last mission
    // Starts at 3 so that the level seen afterwards, 1, can only come from the handler. The limit
    // of 900 is the one it gives for a mission past the last.
    player.level = 3;
    app.onButtonClicked(u"missionSummaryBtnOk");
    EXPECT_EQ(clock.limit, 900.0f);
    EXPECT_EQ(clock.elapsed, 0.0f);
    EXPECT_EQ(player.level, 1);
}

TEST_F(Notices, RestartsAreAskedAndTheFirstRestartIsExplained) {
    player.isunlimitedsafunlocked = player.isunlimitedbonusunlocked = true;
    // The questions are about starting over, so both modes are marked as unlocked and as begun
    // before.
    player.isunlimitedsafrestarted = player.isunlimitedbonusrestarted = true;
    app.activeScene = 1;
    const struct {
        const char16_t* button;
        Dialog question;
        const char16_t* no;
    } questions[] = {
        {u"unlimitedBtn", &A::restartUnlimitedDlg, u"restartUnlimitedNoBtn"},
        {u"unlimitedBonusBtn", &A::restartUnlimitedBonusGameDlg, u"restartBonusGameNoBtn"},
    };
    for (const auto& q : questions) {
        app.onButtonClicked(q.button);
        game.advance(12);
        EXPECT_TRUE(open(q.question));
        press(q.no);
        EXPECT_FALSE(open(q.question));
        // Pressing the mode's button must not switch to unlimited play by itself; after a no the
        // player is where they were.
        EXPECT_FALSE(player.playingUnlimited);
    }

    player.isfirsttimerestartgame = true;
    EXPECT_TRUE(opened(&A::showRestartGameDialog, &A::restartGameDlg));
    // The restart question clears the first-restart flag too, so the flag is set again below
    // before the notice is tried on its own.
    EXPECT_FALSE(player.isfirsttimerestartgame);
    press(u"restartGameNoBtn");

    player.isfirsttimerestartgame = true;
    EXPECT_TRUE(opened(&A::showFirstTimeRestartNotice, &A::firstTimeRestartGameDlg));
    press(u"firstTimeRestartGameOkBtn");
    EXPECT_FALSE(open(&A::firstTimeRestartGameDlg));
    EXPECT_FALSE(player.isfirsttimerestartgame);
}

TEST_F(Notices, EveryNoticeAndQuestionOfTheDataClosesByItsButton) {
    const struct {
        Dialog dialog;
        const char16_t* button;
        // The default lets the rows leave it out; the one for the won tile game names a successor,
        // the level summary.
        Dialog next = nullptr;  // the dialog the button leads on to
    } cases[] = {
        {&A::timeWarningDlg, u"timeWarningOkBtn"},
        {&A::eyeSpyHintDlg, u"eyeSpyHintOkBtn"},
        {&A::findHiddenSpecialItemsDlg, u"findHiddenSpecialItemsOkBtn"},
        {&A::specialItem1FoundDlg, u"foundSpecialItem1OkBtn"},
        {&A::specialItem2FoundDlg, u"foundSpecialItem2OkBtn"},
        {&A::hiddenItemFoundDlg, u"foundHiddentItemOkBtn"},
        {&A::unlimitedModesUnlockedDlg, u"unlimitedModesUnlockedOkBtn"},
        {&A::allSpecialItemsFoundDlg, u"allSpecialItemsFoundOkBtn"},
        {&A::randomClickingDlg, u"randomClickingOkBtn"},
        {&A::firstTimeRestartGameDlg, u"firstTimeRestartGameOkBtn"},
        {&A::restartGameDlg, u"restartGameNoBtn"},
        {&A::restartUnlimitedDlg, u"restartUnlimitedNoBtn"},
        {&A::restartUnlimitedBonusGameDlg, u"restartBonusGameNoBtn"},
        {&A::skipPuzzleDlg, u"skipPuzzleNoBtn"},
        {&A::spotDiffGameDoneDlg, u"spotDiffGameDoneOkBtn"},
        {&A::itemsPickedSolvePuzzleDlg, u"itemsPickedSolveContinueBtn"},
        {&A::matchThreeGameNoMoreMovesDlg, u"match3NoMoreMovesOkBtn"},
        {&A::mahjongGameNoMoreMovesDlg, u"mahjongNoMoreMovesOkBtn"},
        {&A::gameLostDlg, u"gameLostOkBtn"},
        {&A::finalPuzzleLostDlg, u"finalPuzzleLostOkBtn"},
        {&A::tileGameWonDlg, u"tileGameWonOkBtn", &A::levelSummaryDlg},
        {&A::beginLevelDlg, u"beginLevelOkBtn"},
        {&A::levelSummaryDlg, u"levelSummaryBtnOk"},
        {&A::howToPlayGameDlg, u"howToPlayMapOkBtn"},
        {&A::howToPlayISpyDlg, u"howToPlayISpyOkBtn"},
        {&A::howToPlayTileGameDlg, u"howToPlayTileGameOkBtn"},
        {&A::howToPlayTileRotGameDlg, u"howToPlayTileRotGameOkBtn"},
        {&A::howToPlaySTDGameDlg, u"howToPlaySTDGameOkBtn"},
        {&A::howToPlayPlaceGameDlg, u"howToPlayPogGameOkBtn"},
        {&A::howToPlayJigSawDlg, u"howToPlayJigSawGameOkBtn"},
        {&A::howToPlayMatchTwoGameDlg, u"howToPlayMatchTwoGameOkBtn"},
        {&A::howToPlayWordSearchGameDlg, u"howToPlayWordSearchGameOkBtn"},
        {&A::howToPlayBlockPuzzleGameDlg, u"howToPlayBlockPuzzleGameOkBtn"},
        {&A::howToPlayMahjongGameDlg, u"howToPlayMahjongGameOkBtn"},
        {&A::howToPlayFinalJigSawDlg, u"howToPlayFinalJigSawOkBtn"},
        {&A::howToPlayFinalPuzzleDlg2, u"howToPlayFinalPuzzle2OkBtn"},
        {&A::howToPlayFinalPuzzleDlg3, u"howToPlayFinalPuzzle3OkBtn"},
        {&A::inGameOptionsDlg, u"inGameOptionsCancelBtn"},
        {&A::leaveGameDlg, u"leaveGameNoBtn"},
        {&A::menuDialog, u"menuResumeGameBtn"},
        {&A::helpDlg1, u"helpDoneBtn1"},   {&A::helpDlg2, u"helpDoneBtn2"},   {&A::helpDlg4, u"helpDoneBtn4"},
        {&A::helpDlg5, u"helpDoneBtn5"},   {&A::helpDlg6, u"helpDoneBtn6"},   {&A::helpDlg6a, u"helpDoneBtn6a"},
        {&A::helpDlg7, u"helpDoneBtn7"},   {&A::helpDlg8, u"helpDoneBtn8"},   {&A::helpDlg9, u"helpDoneBtn9"},
        {&A::helpDlg10, u"helpDoneBtn10"}, {&A::helpDlg11, u"helpDoneBtn11"}, {&A::helpDlg12, u"helpDoneBtn12"},
        {&A::helpDlg13, u"helpDoneBtn13"}, {&A::helpDlg14, u"helpDoneBtn14"}, {&A::helpDlg15, u"helpDoneBtn15"},
        {&A::helpDlg16, u"helpDoneBtn16"}, {&A::helpDlg17, u"helpDoneBtn17"}, {&A::helpDlg18, u"helpDoneBtn18"},
    };
    app.activeScene = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(kel::toUtf8(c.button));
        // Opened directly with the same arguments for each row, without the conditions the game's
        // own show methods check, so that what is tested is the button's way of closing.
        app.showDialog(app.*c.dialog, 1, 0.2f);
        game.advance(12);
        // Fatal, because pressing the button of a dialog that did not open would say nothing about
        // how it closes.
        ASSERT_TRUE(open(c.dialog));
        press(c.button);
        EXPECT_FALSE(open(c.dialog));
        if (c.next) {
            EXPECT_TRUE(open(c.next));
            // The successor's fade is waited out, for 60 frames at most, before it is hidden, so
            // that no fade is left running into the next row.
            for (int i = 0; i < 60 && app.fadeInProgress; ++i) game.advance();
            // Hidden with a duration of zero, so it is gone at once and the check below needs no
            // further frames.
            app.hideDialog(app.*c.next, 0.0f);
        }
        // The application must count no dialog as open after each row, or a leftover would stand
        // in the way of the next one.
        EXPECT_EQ(app.dialogState, 0);
    }
}

}  // namespace
