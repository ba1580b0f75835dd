// The game's buttons, pressed in the real game headless from the main menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/Utf.h"

#include "engine/xuiCheckbox.h"
#include "engine/xuiSlider.h"
#include "platform/audio/Audio.h"
#include "src/kelEditBox.h"
#include "src/kelLeaveDialog.h"
#include "src/kelListBox.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelPlayerList.h"
#include "tests/support/GameKit.h"
#include "tests/support/PointerEvents.h"

using namespace kel;
using kel::test::GameKit;

namespace {

// Drives the menu's buttons by their ids in a running game and reads the outcome from the game
// itself: the player list, the profile, the options, the dialogs and the saved files. Each test
// builds its own GameKit and brings it to the main menu before the first press. From there press
// clicks a button and lets the fades finish, so that open and shown can be asked straight after
// it. createPlayer is the shared way to get a profile, and it leaves the name dialog standing when
// the name is refused, which its callers must check.
class GameButtons : public kel::test::SampleDisplayTest {
protected:
    // A button pressed, then the dialog fades run out.
    static void press(GameKit& game, const char16_t* value) {
        // A fatal assertion returns from this helper alone: a button that can't be pressed marks
        // the test failed, yet the calling test goes on with its next line.
        ASSERT_TRUE(game.pressButton(value));
        game.advance(12);
    }
    // From the menu's create button while nobody plays, else from the
    // select dialog's new-player row.
    static void createPlayer(GameKit& game, const char* typed) {
        // The player list decides the way in. On the second way the select dialog stays open under
        // the name dialog, so a caller that cancels has two dialogs to close.
        if (game.app.players.empty()) {
            press(game, u"createPlayerBtn");
        } else {
            press(game, u"selectPlayerBtn");
            // Row 0 is the new-player row and saved players start at row 1, which is why the tests
            // want findRow to give more than 0.
            game.app.listBox->selectRow(0);
            press(game, u"selectPlayerOkBtn");
        }
        ASSERT_TRUE(open(game.app.newPlayerDlg));
        game.type(typed);
        // Whether the dialog closed is not checked here, because a refused name rightly leaves it
        // open.
        press(game, u"newPlayerOkBtn");
    }
    // Just the exact Open state counts; whatever else a dialog reports reads as false, so the
    // fades have to be over before this is asked.
    static bool open(const kelLeaveDialog* dialog) { return GameKit::dialogState(dialog) == kelDialogOpenState::Open; }
    static bool shown(GameKit& game, const char16_t* id) {
        // A node that isn't found reads the same as a hidden one, so an expected false alone does
        // not prove that the id exists.
        xuiNode* node = game.find(id);
        return node && node->hasFlags(xuiNodeFlags::Render);
    }
};

TEST_F(GameButtons, NewPlayersAreNamedFromTheMenuAndRefusedWhenBlankOrTaken) {
    GameKit game;
    kelMirelune& app = game.app;
    toMainMenu(game);
    ASSERT_NE(app.nameEditBox, nullptr);

    // The blanks at both ends are dropped: "  Ann " is stored as "Ann".
    createPlayer(game, "  Ann ");
    ASSERT_NE(app.profile, nullptr);
    EXPECT_EQ(app.profile->username, u"Ann");
    EXPECT_FALSE(open(app.newPlayerDlg));
    EXPECT_EQ(app.players.size(), 1u);
    // The player list may be saved under either name; the check fails only when both files are
    // empty.
    EXPECT_FALSE(game.savedFile("players.vkp").empty() && game.savedFile("players.vke").empty());

    // Blank, then taken: the dialog stays and says why; nobody is added.
    const struct {
        // In each row one flag is true and the other false, so a case also proves that the other
        // message stays hidden, and each message is seen shown once.
        const char* typed;
        bool taken, blank;
    } refused[] = {{"   ", false, true}, {"Ann", true, false}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.typed);
        createPlayer(game, c.typed);
        EXPECT_TRUE(open(app.newPlayerDlg));
        EXPECT_EQ(shown(game, u"playernamemsg1"), c.taken);
        EXPECT_EQ(shown(game, u"playernamemsg2"), c.blank);
        EXPECT_EQ(app.players.size(), 1u);
        // The name dialog goes first, then the list under it, so that the next pass starts from
        // the bare menu again.
        press(game, u"newPlayerCancelBtn");
        EXPECT_FALSE(open(app.newPlayerDlg));
        press(game, u"selectPlayerCancelBtn");
        EXPECT_FALSE(open(app.selectPlayerDlg));
    }

    // Delete on the new-player row opens nothing; on Ann's row it asks, then deletes.
    press(game, u"selectPlayerBtn");
    ASSERT_TRUE(open(app.selectPlayerDlg));
    app.listBox->selectRow(0);
    press(game, u"selectPlayerDeleteBtn");
    EXPECT_FALSE(open(app.deleteDlg));
    // Ann is the one player left after both refusals, so she stands on row 1.
    app.listBox->selectRow(1);
    press(game, u"selectPlayerDeleteBtn");
    ASSERT_TRUE(open(app.deleteDlg));
    EXPECT_EQ(game.caption(u"deletedialogplayername"), u"Ann");
    press(game, u"deletePlayerYesBtn");
    EXPECT_FALSE(open(app.deleteDlg));
    EXPECT_TRUE(app.players.empty());
    // Deleting the current player also drops the profile, not just the entry in the list.
    EXPECT_EQ(app.profile, nullptr);
}

// A player chosen from the list closes the list for the application too:
// no dialog is left standing, so the game's own dialogs and the pause come
// up again later.
TEST_F(GameButtons, APlayerChosenFromTheListLeavesNoDialogStanding) {
    GameKit game;
    kelMirelune& app = game.app;
    toMainMenu(game);
    createPlayer(game, "Ann");
    ASSERT_NE(app.profile, nullptr);
    press(game, u"selectPlayerBtn");
    ASSERT_TRUE(open(app.selectPlayerDlg));
    ASSERT_GT(app.listBox->findRow(u"Ann"), 0);
    app.listBox->selectRow(app.listBox->findRow(u"Ann"));
    press(game, u"selectPlayerOkBtn");
    ASSERT_NE(app.profile, nullptr);
    EXPECT_EQ(app.profile->username, u"Ann");
    EXPECT_FALSE(open(app.selectPlayerDlg));
    // The application keeps its own dialog state beside the one each dialog holds; a closed dialog
    // doesn't prove that this one was reset.
    EXPECT_EQ(app.dialogState, DialogState::None);
    app.pauseGame();
    EXPECT_TRUE(app.gamePaused) << "a pause is taken again";
}

TEST_F(GameButtons, ASecondPlayerMadeFromTheListsFirstRowThenTheFirstChosenAgain) {
    GameKit game;
    kelMirelune& app = game.app;
    toMainMenu(game);
    createPlayer(game, "Ann");
    press(game, u"selectPlayerBtn");
    ASSERT_TRUE(open(app.selectPlayerDlg));
    // The new-player row clicked by the pointer opens the name's dialog.
    const xuiRect r = app.listBox->getRect(true);
    app.dispatchEvent(test::motion(r.x + r.w / 2, r.y + 4));
    app.dispatchEvent(test::down(r.x + r.w / 2, r.y + 4));
    app.dispatchEvent(test::up(r.x + r.w / 2, r.y + 4));
    // These events don't pass through press, so the frames for the fades are run here.
    game.advance(12);
    ASSERT_TRUE(open(app.newPlayerDlg));
    game.type("Bea");
    press(game, u"newPlayerOkBtn");
    ASSERT_NE(app.profile, nullptr);
    EXPECT_EQ(app.profile->username, u"Bea");
    // Back on the list, which names the new player too.
    ASSERT_TRUE(open(app.selectPlayerDlg));
    EXPECT_FALSE(open(app.newPlayerDlg));
    EXPECT_GT(app.listBox->findRow(u"Bea"), 0);
    // The row is looked up by name, so the test does not depend on the order in which the list
    // shows its players.
    const std::int32_t ann = app.listBox->findRow(u"Ann");
    ASSERT_GT(ann, 0);
    app.listBox->selectRow(ann);
    press(game, u"selectPlayerOkBtn");
    EXPECT_FALSE(open(app.selectPlayerDlg));
    ASSERT_NE(app.profile, nullptr);
    EXPECT_EQ(app.profile->username, u"Ann");
}

TEST_F(GameButtons, OptionsOkKeepsWhatTheControlsShowAndCancelPutsTheVolumesBack) {
    GameKit game;
    kelMirelune& app = game.app;
    toMainMenu(game);
    createPlayer(game, "Bo");
    ASSERT_NE(app.profile, nullptr);
    const int music = app.options.soundmusic;
    // The cast gives null for a missing id and for a node of another type, so one null check
    // covers both.
    auto slider = [&](const char16_t* id) { return dynamic_cast<xuiSlider*>(game.find(id)); };
    auto box = [&](const char16_t* id) { return dynamic_cast<xuiCheckbox*>(game.find(id)); };

    press(game, u"optionsBtn");
    ASSERT_TRUE(open(app.mainOptionsDlg));
    ASSERT_NE(slider(u"slidermusic"), nullptr);
    EXPECT_EQ(slider(u"slidermusic")->getValue(), music);
    slider(u"slidermusic")->setValue(10);
    press(game, u"optionsCancelBtn");
    EXPECT_FALSE(open(app.mainOptionsDlg));
    EXPECT_EQ(app.options.soundmusic, music);
    // The volume is read back from the audio library, so this checks what is in effect and not
    // just the stored option. Options reach it unscaled: 20 set below reads 20.
    EXPECT_EQ(BASS_GetConfig(BASS_CONFIG_GVOL_STREAM), static_cast<DWORD>(music));

    press(game, u"optionsBtn");
    slider(u"slidermusic")->setValue(20);
    slider(u"slidersound")->setValue(30);
    // Both boxes are turned to the opposite of the current option, so OK has something to change
    // whatever the defaults are.
    box(u"checkboxrelaxed")->setState(app.options.relaxedmode ? xuiCheckboxState::Off : xuiCheckboxState::On);
    box(u"checkboxhints")->setState(app.options.unlimitedhints ? xuiCheckboxState::Off : xuiCheckboxState::On);
    // Taken before OK is pressed, since OK writes the new values into these same options.
    const bool relaxed = !app.options.relaxedmode, hints = !app.options.unlimitedhints;
    press(game, u"optionsOkBtn");
    EXPECT_FALSE(open(app.mainOptionsDlg));
    EXPECT_EQ(app.options.soundmusic, 20);
    EXPECT_EQ(app.options.soundvolume, 30);
    EXPECT_EQ(app.options.relaxedmode, relaxed);
    EXPECT_EQ(app.options.unlimitedhints, hints);
    EXPECT_EQ(BASS_GetConfig(BASS_CONFIG_GVOL_STREAM), 20u);
    EXPECT_EQ(BASS_GetConfig(BASS_CONFIG_GVOL_SAMPLE), 30u);
    EXPECT_EQ(game.savedFile("options.vko"), app.options.serialize());
}

TEST_F(GameButtons, MenuDialogsOpenAndCloseAndUnknownIdsChangeNothing) {
    GameKit game;
    kelMirelune& app = game.app;
    toMainMenu(game);

    // No player exists yet in this test: the scores and the instructions open without one.
    press(game, u"viewHighScoresBtn");
    EXPECT_TRUE(open(app.highScoreDlg));
    press(game, u"highScoreCloseBtn");
    EXPECT_FALSE(open(app.highScoreDlg));

    // The instruction pages: forward to the last, back one, done.
    press(game, u"instructionsBtn1");
    // Three steps forward lead from page 1 to page 4.
    for (const char16_t* next : {u"nextInstructionsBtn1", u"nextInstructionsBtn2", u"nextInstructionsBtn3"}) press(game, next);
    EXPECT_TRUE(open(app.mainOverlayDlg4));
    EXPECT_FALSE(open(app.mainOverlayDlg1));
    press(game, u"prevInstructionsBtn3");
    EXPECT_TRUE(open(app.mainOverlayDlg3));
    EXPECT_FALSE(open(app.mainOverlayDlg4));
    press(game, u"mainOverlayDoneBtn3");
    EXPECT_FALSE(open(app.mainOverlayDlg3));

    // Exact ids only; some ids are known and do nothing.
    const kelScreenId screen = app.currentScreen;
    // The handler is called directly, so no button with such an id has to be on the screen. The
    // capitals in ADVENTUREBTN check that case counts.
    for (const char16_t* id : {u"nextlocationokbtn", u"pdaUndoBtn", u"ADVENTUREBTN", u""}) app.onButtonClicked(id);
    game.advance(12);
    EXPECT_EQ(app.currentScreen, screen);
    EXPECT_FALSE(open(app.mainOptionsDlg));

    // Without a player the options ask for one first, then open.
    press(game, u"optionsBtn");
    EXPECT_TRUE(open(app.newPlayerDlg));
    EXPECT_FALSE(open(app.mainOptionsDlg));
    game.type("Cy");
    press(game, u"newPlayerOkBtn");
    // The request for the options is remembered while the name is asked; no second press of the
    // options button is needed.
    EXPECT_TRUE(open(app.mainOptionsDlg));
    press(game, u"optionsCancelBtn");
    EXPECT_FALSE(open(app.mainOptionsDlg));

    // Quit saves the player first.
    std::filesystem::remove(game.saveFolder() / kel::toUtf8(app.profile->filename));
    ASSERT_TRUE(game.press(u"quitbutton"));
    game.advance(3);
    EXPECT_TRUE(app.quit);
    EXPECT_FALSE(game.savedFile(kel::toUtf8(app.profile->filename)).empty());
}

}  // namespace
