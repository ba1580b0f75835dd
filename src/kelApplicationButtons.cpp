// The button dispatcher: its tables first, then the handlers they name.
#include "src/kelApplication.h"

#include <algorithm>

#include "src/kelApplicationInternal.h"
#include "engine/xuiButton.h"
#include "engine/xuiCheckbox.h"
#include "engine/xuiControl.h"
#include "engine/xuiFrame.h"
#include "engine/xuiLabel.h"
#include "engine/xuiNode.h"
#include "engine/xuiNodeType.h"
#include "engine/xuiSlider.h"
#include "platform/audio/Audio.h"
#include "src/kelClock.h"
#include "src/kelEditBox.h"
#include "src/kelEvent.h"
#include "src/kelFadeDialogEvent.h"
#include "src/kelFinalPuzzle.h"
#include "src/kelFinalPuzzleScrollItemBox.h"
#include "src/kelFinalSilhouettePuzzle.h"
#include "src/kelHScoreTable.h"
#include "src/kelHint.h"
#include "src/kelJigSawGameScrollBox.h"
#include "src/kelLeaveDialog.h"
#include "src/kelLevel.h"
#include "src/kelListBox.h"
#include "src/kelMahjongGame.h"
#include "src/kelMatchThreeGame.h"
#include "src/kelMireluneMap.h"
#include "src/kelMirelunePda.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelMissionLevels.h"
#include "src/kelMissions.h"
#include "src/kelNodeIndex.h"
#include "src/kelNodeTypes.h"
#include "src/kelNodeVisibility.h"
#include "src/kelOptions.h"
#include "src/kelPlayerList.h"
#include "src/kelPlayerProfile.h"
#include "src/kelScore.h"
#include "src/kelSpotDiffGame.h"

namespace kel {

using namespace applicationDetail;

// ---- buttons ---------------------------------------------------------------------------

namespace {

// A button that only turns pages: the page it closes and the one it opens
// at once (either may be absent).
struct kelPageButton {
    // Compared as a whole and case-sensitively with the id of the clicked button, so it must match
    // that id letter for letter.
    const char16_t* id;
    // A pointer to a member of the application, not to a dialog. It is resolved against the live
    // object at the click, so these constant tables can be built before a dialog exists.
    kelDialogRef hides;
    kelDialogRef shows;
    // Used for the page being opened. Rows that open nothing carry DialogFade::None.
    kelDialogFadeKind kind;
};

using A = kelApplication;

// The instruction pages, one sequence of four.
const kelPageButton kInstructionButtons[] = {
    {u"instructionsBtn1", nullptr, &A::mainOverlayDlg1, DialogFade::RisingFrame},
    {u"nextInstructionsBtn1", &A::mainOverlayDlg1, &A::mainOverlayDlg2, DialogFade::FrameVeil},
    {u"prevInstructionsBtn1", &A::mainOverlayDlg2, &A::mainOverlayDlg1, DialogFade::FrameVeil},
    {u"nextInstructionsBtn2", &A::mainOverlayDlg2, &A::mainOverlayDlg3, DialogFade::FrameVeil},
    {u"prevInstructionsBtn2", &A::mainOverlayDlg3, &A::mainOverlayDlg2, DialogFade::FrameVeil},
    {u"nextInstructionsBtn3", &A::mainOverlayDlg3, &A::mainOverlayDlg4, DialogFade::FrameVeil},
    {u"prevInstructionsBtn3", &A::mainOverlayDlg4, &A::mainOverlayDlg3, DialogFade::FrameVeil},
    {u"mainOverlayDoneBtn1", &A::mainOverlayDlg1, nullptr, DialogFade::None},
    {u"mainOverlayDoneBtn2", &A::mainOverlayDlg2, nullptr, DialogFade::None},
    {u"mainOverlayDoneBtn3", &A::mainOverlayDlg3, nullptr, DialogFade::None},
    {u"mainOverlayDoneBtn4", &A::mainOverlayDlg4, nullptr, DialogFade::None},
};

// The help pages' done buttons resume the game; pages 3 and 19 do not exist.
const struct {
    const char16_t* id;
    // Null for a button without a page of its own. Such a row still counts as handled and still
    // resumes the game, but hides nothing.
    kelDialogRef page;
} kHelpDoneButtons[] = {
    {u"helpDoneBtn1", &A::helpDlg1},   {u"helpDoneBtn2", &A::helpDlg2},   {u"helpDoneBtn3", nullptr},
    {u"helpDoneBtn4", &A::helpDlg4},   {u"helpDoneBtn5", &A::helpDlg5},   {u"helpDoneBtn6", &A::helpDlg6},
    {u"helpDoneBtn6a", &A::helpDlg6a}, {u"helpDoneBtn7", &A::helpDlg7},   {u"helpDoneBtn8", &A::helpDlg8},
    {u"helpDoneBtn9", &A::helpDlg9},   {u"helpDoneBtn10", &A::helpDlg10}, {u"helpDoneBtn11", &A::helpDlg11},
    {u"helpDoneBtn12", &A::helpDlg12}, {u"helpDoneBtn13", &A::helpDlg13}, {u"helpDoneBtn14", &A::helpDlg14},
    {u"helpDoneBtn15", &A::helpDlg15}, {u"helpDoneBtn16", &A::helpDlg16}, {u"helpDoneBtn17", &A::helpDlg17},
    {u"helpDoneBtn18", &A::helpDlg18}, {u"helpDoneBtn19", nullptr},
};

// Each row must name both pages, because handleHelpButton dereferences the two members without a
// null test. The order is not numeric and forward and back are separate links: nextHelpBtn2 goes
// from page 2 to page 12 and prevHelpBtn12 returns to 2, while nextHelpBtn12 goes to page 11,
// whose prevHelpBtn11 leads to page 4. Change a link in one direction and the other stays as it
// was.
const kelPageButton kHelpPageButtons[] = {
    {u"nextHelpBtn1", &A::helpDlg1, &A::helpDlg2, DialogFade::Rising128},     {u"nextHelpBtn2", &A::helpDlg2, &A::helpDlg12, DialogFade::Rising128},
    {u"nextHelpBtn4", &A::helpDlg4, &A::helpDlg11, DialogFade::Rising128},    {u"nextHelpBtn5", &A::helpDlg5, &A::helpDlg6, DialogFade::Plain},
    {u"nextHelpBtn6", &A::helpDlg6, &A::helpDlg6a, DialogFade::Plain},    {u"nextHelpBtn6a", &A::helpDlg6a, &A::helpDlg4, DialogFade::Plain},
    {u"nextHelpBtn7", &A::helpDlg7, &A::helpDlg8, DialogFade::Plain},     {u"nextHelpBtn8", &A::helpDlg8, &A::helpDlg9, DialogFade::Plain},
    {u"nextHelpBtn9", &A::helpDlg9, &A::helpDlg10, DialogFade::Plain},    {u"nextHelpBtn10", &A::helpDlg10, &A::helpDlg11, DialogFade::Plain},
    {u"nextHelpBtn11", &A::helpDlg11, &A::helpDlg12, DialogFade::Plain},  {u"nextHelpBtn12", &A::helpDlg12, &A::helpDlg11, DialogFade::Plain},
    {u"nextHelpBtn14", &A::helpDlg14, &A::helpDlg15, DialogFade::Plain},  {u"nextHelpBtn15", &A::helpDlg15, &A::helpDlg16, DialogFade::Plain},
    {u"prevHelpBtn2", &A::helpDlg2, &A::helpDlg1, DialogFade::Rising128},     {u"prevHelpBtn4", &A::helpDlg4, &A::helpDlg6a, DialogFade::Rising128},
    {u"prevHelpBtn5", &A::helpDlg5, &A::helpDlg4, DialogFade::Plain},     {u"prevHelpBtn6a", &A::helpDlg6a, &A::helpDlg6, DialogFade::Plain},
    {u"prevHelpBtn7", &A::helpDlg7, &A::helpDlg6, DialogFade::Plain},     {u"prevHelpBtn8", &A::helpDlg8, &A::helpDlg7, DialogFade::Plain},
    {u"prevHelpBtn9", &A::helpDlg9, &A::helpDlg8, DialogFade::Plain},     {u"prevHelpBtn10", &A::helpDlg10, &A::helpDlg9, DialogFade::Plain},
    {u"prevHelpBtn11", &A::helpDlg11, &A::helpDlg4, DialogFade::Rising128},   {u"prevHelpBtn12", &A::helpDlg12, &A::helpDlg2, DialogFade::Plain},
};

// A notice of play that its OK button closes, the HUD coming back.
struct kelNoticeButton {
    const char16_t* id;
    // May be null. The HUD, the clock and the hint button are then still handled, which is what
    // the rows without a dialog are here for.
    kelDialogRef dialog;
    // The length of the closing fade, 0 closing at once. The follow-up in then does not wait for
    // this fade, so the rows that have a follow-up use 0.
    float seconds;
    // False leaves the clock as it is; it does not stop it.
    bool clockRuns;  // the PDA clock runs again
    // False leaves the button's state alone; it does not disable it.
    bool hintOn;     // and the hint button is enabled
    // Called last, after the dialog has been told to hide and the HUD is back, so it may change
    // the screen. The default of null lets most rows leave it out.
    void (kelApplication::*then)() = nullptr;  // what play goes on with
};

// A new notice needs just a row here when closing it, the HUD, the clock, the hint button and one
// follow-up call cover its behaviour; anything more belongs in an action table. skipPuzzleNoBtn
// shows the plain case: the dialog goes, the HUD returns, and isfirsttimeskippuzzle stays set, so
// the next press of the skip button asks again.
const kelNoticeButton kNoticeButtons[] = {
    {u"timeWarningOkBtn", &A::timeWarningDlg, 0.15f, true, false},
    {u"eyeSpyHintOkBtn", &A::eyeSpyHintDlg, 0.15f, false, false},
    {u"findHiddenSpecialItemsOkBtn", &A::findHiddenSpecialItemsDlg, 0.15f, false, false},
    {u"foundSpecialItem1OkBtn", &A::specialItem1FoundDlg, 0.15f, false, false},
    {u"foundSpecialItem2OkBtn", &A::specialItem2FoundDlg, 0.15f, false, false},
    {u"foundHiddentItemOkBtn", &A::hiddenItemFoundDlg, 0.15f, false, false},
    {u"unlimitedModesUnlockedOkBtn", &A::unlimitedModesUnlockedDlg, 0.15f, false, false},
    {u"allSpecialItemsFoundOkBtn", &A::allSpecialItemsFoundDlg, 0.15f, false, false},
    {u"randomClickingOkBtn", &A::randomClickingDlg, 0.15f, false, false},
    {u"spotDiffGameDoneOkBtn", &A::spotDiffGameDoneDlg, 0.0f, false, false, &A::leaveFinishedSpotDifference},
    {u"nextBonusGameYesBtn", &A::nextBonusGameLevelDlg, 0.0f, false, false, &A::startBonusLevel},
    {u"skipPuzzleNoBtn", &A::skipPuzzleDlg, 0.0f, false, false},
    {u"itemsPickedSolvePuzzleBtn", &A::itemsPickedSolvePuzzleDlg, 0.0f, false, false, &A::continueAfterSearch},
    {u"allObjectsPickedUnlimitedOkBtn", &A::allObjectsPickedUnlimitedDlg, 0.0f, false, false, &A::continueAfterSearch},
    {u"allObjectsFoundUnlimitedOkBtn", &A::allObjectsFoundUnlimitedDlg, 0.0f, false, false, &A::finishUnlimitedScene},
    {u"perfectInvestigationSolveBtn", &A::perfectInvestigationDlg, 0.0f, false, false, &A::continueAfterSearch},
    {u"howToPlayISpyOkBtn", &A::howToPlayISpyDlg, 0.15f, true, true},
    {u"howToPlayTileGameOkBtn", &A::howToPlayTileGameDlg, 0.15f, true, false},
    {u"howToPlayTileRotGameOkBtn", &A::howToPlayTileRotGameDlg, 0.15f, true, false},
    {u"howToPlayPogGameOkBtn", &A::howToPlayPlaceGameDlg, 0.15f, true, true},
    {u"howToPlayJigSawGameOkBtn", &A::howToPlayJigSawDlg, 0.15f, true, false},
    {u"howToPlayMatchTwoGameOkBtn", &A::howToPlayMatchTwoGameDlg, 0.15f, true, false},
    {u"howToPlayWordSearchGameOkBtn", &A::howToPlayWordSearchGameDlg, 0.15f, true, false},
    {u"howToPlaySimonSaysGameOkBtn", nullptr, 0.0f, true, false},
    {u"howToPlayBlockPuzzleGameOkBtn", &A::howToPlayBlockPuzzleGameDlg, 0.15f, true, false},
    {u"howToPlayFinalMahjongOkBtn", nullptr, 0.0f, true, false},
    {u"howToPlayFinalPuzzle1OkBtn", nullptr, 0.0f, true, false},
    {u"howToPlayFinalPuzzle2OkBtn", &A::howToPlayFinalPuzzleDlg2, 0.15f, true, false},
    {u"howToPlayFinalPuzzle3OkBtn", &A::howToPlayFinalPuzzleDlg3, 0.15f, true, false},
    {u"howToPlayFinalJigSawOkBtn", &A::howToPlayFinalJigSawDlg, 0.0f, true, false},
};

// A question or notice whose button only closes it.
const struct {
    const char16_t* id;
    kelDialogRef dialog;
    // Passed to hideDialog as the closing time. Unlike a notice, these rows do not touch the HUD
    // or the clock.
    float seconds;
} kClosingButtons[] = {
    {u"restartGameNoBtn", &A::restartGameDlg, 0.15f},
    {u"restartUnlimitedNoBtn", &A::restartUnlimitedDlg, 0.15f},
    {u"restartBonusGameNoBtn", &A::restartUnlimitedBonusGameDlg, 0.15f},
    {u"highScoreCloseBtn", &A::highScoreDlg, 0.15f},
};

// Works on the different row types because it needs nothing but an id member. The search is linear
// and the first match wins, so a repeated id further down a table would not be reached. The
// returned pointer refers into the static table and stays valid; null means the id is not in it.
template <class Row>
const Row* findRow(const Row* begin, const Row* end, const std::u16string& id) {
    for (const Row* row = begin; row != end; ++row)
        if (id == row->id) return row;
    return nullptr;
}

}  // namespace

// ---- notices and first-time dialogs ------------------------------------------

namespace {

// A button with steps of its own.
struct kelActionButton {
    const char16_t* id;
    // A plain function pointer, so the lambdas in the tables must not capture anything. What a
    // handler needs it takes from the application passed in.
    void (*run)(kelApplication&);
};

// Clears the stopped flag and leaves the elapsed time alone, so the clock goes on from where it
// stood. resetClock is the counterpart that sets the time to zero without starting or stopping
// anything.
void runClock(A& a) {
    if (a.pda) a.pda->setClockStopped(false);
}

// The shared path for the notice table and for the how-to-play handlers that build a row on the
// spot. The HUD is switched on before the follow-up runs, so a follow-up that opens another dialog
// or changes the screen has the last word on the HUD state.
void dismissNotice(A& a, const kelNoticeButton& row) {
    a.setHudActive(true);
    if (row.dialog) a.hideDialog(a.*row.dialog, row.seconds);
    if (row.clockRuns) runClock(a);
    if (a.pda && row.hintOn) a.pda->setButtonEnabled(0, true);
    if (row.then) (a.*row.then)();
}

// A dialog closed with what comes after it; a dialog the data lacks cannot
// fade, so what comes after runs at once.
void hideThen(A& a, kelLeaveDialog* dialog, float seconds, kelFadeCallback then) {
    // With a dialog, then is handed to hideDialog and the caller carries on first; without one, it
    // has already run when this function returns. Code after a call to hideThen must therefore
    // work in either order.
    if (dialog) a.hideDialog(dialog, seconds, then);
    else (a.*then)();
}

void resetClock(A& a) {
    if (a.pda && a.pda->clock) a.pda->clock->setElapsed(0.0f);
}

// Needs both the map and a current level and does nothing otherwise, so callers need not check.
// The day comes from the level's mapbg value.
void showCurrentDay(A& a) {
    if (a.map && a.currentLevel) a.map->showDay(a.currentLevel->mapbg, 0.5f, true);
}

// True means the level introduction has been opened and the caller should not also show the day on
// the map. The flag is cleared as it is used, so the introduction appears once. At level 3 with
// the flag set, the flag drops and the result is true; at level 1 the result is false and the flag
// stays set.
bool takeNewMissionLevel(A& a) {
    if (!a.profile || !a.profile->isnewmissionlevel || a.profile->level <= 1) return false;
    a.profile->isnewmissionlevel = false;
    a.showBeginLevel();
    return true;
}

// Without a profile the markers are refreshed as for the mission game, since the second argument
// is then false.
void refreshMarkers(A& a) {
    if (a.map) a.map->refreshSceneMarkers(a.levelList, a.profile && a.profile->playingUnlimited);
}

// Unlimited play in one of its modes; the mode's own start follows.
void beginUnlimited(A& a, kelGameMode mode) {
    // Without a profile nothing is recorded, yet the callers go on with their own start. The mode
    // is set before they load levels, so the loading code finds the profile already switched to
    // unlimited play.
    if (!a.profile) return;
    a.profile->playingUnlimited = true;
    a.profile->unlimitedmode = mode;
}

// The three steps depend on their order: the series is loaded first, a location is chosen next,
// and the change to the mahjong screen comes last. The restart argument is passed through to the
// loader; continuing uses false and the confirmed restart uses true.
void startBonusGame(A& a, bool restart) {
    a.loadBonusSeries(restart);
    a.selectBonusLocation();
    a.gotoState(Screen::Mahjong, true);
}

// The scene and the game object must both match, so a game object left from another scene is not
// shuffled. The penalty is charged just when a board was in fact shuffled: in a search scene the
// call changes neither a board nor the score.
void shuffleBoard(A& a, bool penalty) {
    bool shuffled = false;
    if (a.activeScene == Scene::MatchThree && a.matchThreeGame) {
        a.matchThreeGame->shuffle();
        shuffled = true;
    } else if (a.activeScene == Scene::Mahjong && a.mahjongGame) {
        a.mahjongGame->shuffle();
        shuffled = true;
    }
    if (shuffled && penalty && a.score) a.score->addShufflePenalty();
}

// Options opened from the in-game menu go back to the menu, which still holds the game.
void resumeWithOptions(A& a, bool apply) {
    // Read before anything is hidden, because it decides two later steps. With the menu open
    // underneath, the pause and the HUD stay as they are and the menu's own buttons release them;
    // otherwise this function resumes the game and brings the HUD back.
    const bool menuBelow = isOpen(a.menuDialog);
    if (!menuBelow) a.setGamePaused(false);
    // Applying ends in restoreVolumes too, so either way the mixer is set from the stored options
    // when the dialog closes.
    if (apply) a.applyOptionsDialog(a.inGameOptionsDlg);
    else a.restoreVolumes();
    a.hideDialog(a.inGameOptionsDlg, 0.15f);
    if (!menuBelow) a.setHudActive(true);
}

// The level's time limit: the level's of the mission, 900 s without the mission.
void setMissionLevelTime(A& a) {
    if (!a.pda || !a.pda->clock) return;
    kelClock& clock = *a.pda->clock;
    if (a.profile) {
        // Mission and level numbers in the profile start at 1 and the lists at 0, so mission 2,
        // level 3 looks up index 1 and then index 2.
        xuiNode* mission = kelMissions::missionAt(a.missions, a.profile->mission - 1);
        auto* levels = dynamic_cast<kelMissionLevels*>(mission);
        auto* level = levels ? dynamic_cast<kelLevel*>(levels->levelAt(a.profile->level - 1)) : nullptr;
        // The fallback applies when the mission itself is not found. If the mission exists but the
        // level does not, or there is no profile, the clock keeps the limit it had.
        if (!mission) clock.limit = 900.0f;
        else if (level) clock.limit = static_cast<float>(level->time);
    }
    // The elapsed time goes back to zero whichever way the limit was settled.
    clock.setElapsed(0.0f);
}

// The direct ids before the pages, in their order.
const kelActionButton kDirectButtons[] = {
    // Players.
    {u"newPlayerOkBtn", [](A& a) {
         if (!a.nameEditBox || !a.selectPlayerDlg || !a.newPlayerDlg) return;
         // A refused name ends the handler here with the dialog still open, so the player can type
         // another one. Nothing has been created or hidden by this handler up to this point.
         if (!a.offerNewPlayerName(a.nameEditBox->getText())) return;
         a.updateSelectPlayerLabels(true);
         a.createPlayer();
         a.setPlayerListButtonsEnabled(true);
         a.hideDialog(a.newPlayerDlg, 0.0f);
         // The created profile is already the current one; it is not read back.
         a.showPlayerNameOnMainMenu();
         // Where play goes next was settled when the dialog was opened. The player buttons set
         // playerDialogReturnsToMenu and the handler stops at the menu; the options button sets
         // playerDialogOpensOptions instead and the options follow; with neither set, the
         // adventure starts.
         if (a.playerDialogReturnsToMenu) return;
         if (!a.playerDialogOpensOptions) {
             a.startAdventure();
         } else {
             a.fillOptionsDialog(a.mainOptionsDlg);
             a.showDialog(a.mainOptionsDlg, DialogFade::RisingFrame, 0.2f);
         }
     }},
    {u"selectPlayerDeleteBtn", [](A& a) {
         if (!a.listBox || !a.selectPlayerDlg || !a.deleteDlg) return;
         a.setPlayerListButtonsEnabled(false);
         if (a.listBox->getSelected() == 0) return;
         // The cast is unchecked and relies on the search being limited to label nodes. If the
         // data has no such label, the question is still asked, without the name being filled in.
         if (auto* name = static_cast<xuiLabel*>(kelFindNodeByNameAndType(
                 u"deletedialogplayername", xuiNodeType::Label, panelOf(a.deleteDlg))))
             name->setText(a.listBox->getSelectedText());
         a.showDialog(a.deleteDlg, DialogFade::Plain, 0.2f);
     }},
    {u"selectPlayerOkBtn", [](A& a) {
         // Entry 0 of the list does not stand for a stored player: confirming it opens the entry
         // of a new name, with the flags set so that creating the player ends at the main menu.
         // Any other entry selects that player.
         if (!a.listBox || a.listBox->getSelected() == 0) {
             a.playerDialogOpensOptions = false;
             a.playerDialogReturnsToMenu = true;
             a.resetNewPlayerEntry(true);
         } else {
             a.selectPlayerFromList();
             a.refreshMainMenu();
         }
     }},
    {u"selectPlayerCancelBtn", [](A& a) {
         if (!a.selectPlayerDlg) return;
         a.hideDialog(a.selectPlayerDlg, 0.15f);
         a.showPlayerNameOnMainMenu();
     }},
    {u"deletePlayerYesBtn", [](A& a) {
         if (!a.deleteDlg) return;
         // The deletion comes first so that the labels and the main menu are updated after it. The
         // list buttons, switched off when the question was opened, come back last.
         a.deleteSelectedPlayer();
         a.updateSelectPlayerLabels(false);
         a.hideDialog(a.deleteDlg, 0.15f);
         a.showPlayerNameOnMainMenu();
         a.setPlayerListButtonsEnabled(true);
     }},
    {u"createPlayerBtn", [](A& a) {
         a.playerDialogOpensOptions = false;
         a.playerDialogReturnsToMenu = true;
         a.resetNewPlayerEntry(false);
     }},
    {u"selectPlayerBtn", [](A& a) {
         if (!a.selectPlayerDlg) return;
         a.updateSelectPlayerLabels(false);
         a.setPlayerListButtonsEnabled(true);
         a.playerDialogOpensOptions = false;
         a.playerDialogReturnsToMenu = true;
         // With no players there is nothing to choose from, so the name entry opens directly.
         // Passing false makes it take its underlay and frame from the selection dialog's resting
         // state, since that dialog is not on screen.
         if (!a.players.empty()) a.showDialog(a.selectPlayerDlg, DialogFade::RisingFrame, 0.2f);
         else a.resetNewPlayerEntry(false);
     }},
    {u"deletePlayerNoBtn", [](A& a) {
         if (!a.deleteDlg) return;
         a.setPlayerListButtonsEnabled(true);
         a.hideDialog(a.deleteDlg, 0.15f);
     }},
    {u"newPlayerCancelBtn", [](A& a) {
         if (!a.newPlayerDlg) return;
         a.hideDialog(a.newPlayerDlg, 0.15f);
         a.setPlayerListButtonsEnabled(true);
     }},
    {u"listBoxUpArrow", [](A& a) {
         if (a.listBox) a.listBox->scroll(kelListMove::Up);
         a.setPlayerListButtonsEnabled(true);
     }},
    {u"listBoxDownArrow", [](A& a) {
         if (a.listBox) a.listBox->scroll(kelListMove::Down);
         a.setPlayerListButtonsEnabled(true);
     }},
    // The main menu.
    {u"adventureBtn", [](A& a) { a.startAdventure(); }},
    {u"unlimitedBtn", [](A& a) {
         if (!a.profile || !a.profile->isunlimitedsafunlocked) return;
         // A set flag means the player has to confirm before starting over, so the question
         // replaces the start. Otherwise the levels are loaded for continuing, with the profile
         // already in its mode.
         if (a.profile->isunlimitedsafrestarted) return a.showRestartModeDialog(false);
         beginUnlimited(a, kelGameModes::SeekAndFind);
         a.loadLevels(false);
         a.gotoState(Screen::Map, true);
     }},
    {u"unlimitedBonusBtn", [](A& a) {
         if (!a.profile || !a.profile->isunlimitedbonusunlocked) return;
         if (a.profile->isunlimitedbonusrestarted) return a.showRestartModeDialog(true);
         beginUnlimited(a, kelGameModes::BonusGame);
         startBonusGame(a, false);
     }},
    {u"viewHighScoresBtn", [](A& a) {
         if (a.highScoreTable) a.highScoreTable->updateArrows();
         a.showDialog(a.highScoreDlg, DialogFade::RisingFrame, 0.2f);
     }},
    // The restart questions.
    {u"firstTimeRestartGameOkBtn", [](A& a) {
         a.hideDialog(a.firstTimeRestartGameDlg, 0.0f);
         a.setHudActive(true);
         // Cleared when the notice is acknowledged, not when it is shown.
         if (a.profile) a.profile->isfirsttimerestartgame = false;
     }},
    {u"restartGameYesBtn", [](A& a) {
         a.hideDialog(a.restartGameDlg, 0.0f);
         a.startAdventure();
     }},
    {u"restartUnlimitedYesBtn", [](A& a) {
         a.hideDialog(a.restartUnlimitedDlg, 0.0f);
         // Dropped before the start, or the next press of the unlimited button would ask the same
         // question again. Answering no leaves it set.
         if (a.profile) a.profile->isunlimitedsafrestarted = false;
         beginUnlimited(a, kelGameModes::SeekAndFind);
         a.startUnlimited();
         a.gotoState(Screen::Map, true);
     }},
    {u"restartBonusGameYesBtn", [](A& a) {
         a.hideDialog(a.restartUnlimitedBonusGameDlg, 0.0f);
         if (a.profile) {
             a.profile->isunlimitedbonusrestarted = false;
             // The series begins again at level 1, and this must be set before startBonusGame
             // loads it.
             a.profile->bonusgamelevel = 1;
         }
         beginUnlimited(a, kelGameModes::BonusGame);
         startBonusGame(a, true);
     }},
    {u"nextBonusGameNoBtn", [](A& a) {
         a.hideDialog(a.nextBonusGameLevelDlg, 0.0f);
         a.setHudActive(true);
         // Both kinds of bonus board are released, whichever was being played, before the main
         // menu takes over.
         a.releaseMahjongLevel();
         a.releaseMatchThreeLevel();
         // Declining still moves the series on, so the next visit starts with the following level.
         // The result is capped at the maximum: with a maximum of 10, level 4 becomes 5 and level
         // 10 stays 10.
         if (a.profile)
             a.profile->bonusgamelevel = std::min(a.profile->bonusgamelevel + 1, a.profile->maxbonusgamelevel);
         a.gotoState(Screen::MainMenu, true);
     }},
    // The panel's menu button.
    {u"pdaMenuBtn", [](A& a) {
         a.stopTimeWarningSound();
         a.showInGameMenu(true);
     }},
    // Options.
    {u"optionsBtn", [](A& a) {
         // Options need a profile. Without one, the player is asked for a name first, and the
         // flags make newPlayerOkBtn open this same dialog once the profile exists.
         if (a.profile) {
             a.fillOptionsDialog(a.mainOptionsDlg);
             a.showDialog(a.mainOptionsDlg, DialogFade::RisingFrame, 0.2f);
         } else {
             a.playerDialogOpensOptions = true;
             a.playerDialogReturnsToMenu = false;
             a.resetNewPlayerEntry(false);
         }
     }},
    {u"optionsOkBtn", [](A& a) {
         a.applyOptionsDialog(a.mainOptionsDlg);
         a.hideDialog(a.mainOptionsDlg, 0.15f);
     }},
    {u"optionsCancelBtn", [](A& a) {
         a.hideDialog(a.mainOptionsDlg, 0.15f);
         // The dialog's values are not copied into the options on this path, so this sets the
         // mixer to the volumes stored before the dialog was opened.
         a.restoreVolumes();
     }},
    // The panel.
    {u"pdaMapBtn", [](A& a) {
         // Items still pending in a search scene are collected before the change of screen, while
         // the scene is still the active one.
         if (a.activeScene == Scene::SearchScene) a.collectPendingSceneItems();
         a.gotoState(Screen::Map, true);
     }},
    {u"pdaSkipBtn", [](A& a) {
         // The question is asked until it is once answered with yes, which clears the flag; after
         // that the button skips straight away. While the question is open the HUD is inactive,
         // and both answers switch it back on.
         if (a.profile && a.profile->isfirsttimeskippuzzle) {
             a.showDialog(a.skipPuzzleDlg, DialogFade::Plain, 0.2f);
             a.setHudActive(false);
         } else {
             a.skipPuzzle();
         }
     }},
    {u"skipPuzzleYesBtn", [](A& a) {
         if (a.profile) a.profile->isfirsttimeskippuzzle = false;
         a.hideDialog(a.skipPuzzleDlg, 0.0f);
         a.setHudActive(true);
         a.skipPuzzle();
     }},
    // Notices and questions of play.
    {u"gameLostOkBtn", [](A& a) {
         // The rollback is left to the end of the fade when the dialog exists. The HUD and the
         // clock are set without waiting for it.
         hideThen(a, a.gameLostDlg, 0.15f, &A::rollBackLostLevel);
         a.setHudActive(true);
         resetClock(a);
     }},
    {u"finalPuzzleLostOkBtn", [](A& a) {
         hideThen(a, a.finalPuzzleLostDlg, 0.15f, &A::restartFinalJigsaw);
         a.setHudActive(true);
         resetClock(a);
     }},
    {u"tileGameWonOkBtn", [](A& a) {
         a.hideDialog(a.tileGameWonDlg, 0.0f);
         a.showLevelSummary();
     }},
    {u"nextLocationOkBtn", [](A& a) {
         a.hideDialog(a.nextLocationDlg, 0.0f);
         // The button is switched off but its alpha is put back to full, so a fade applied to it
         // does not carry over to the next time the dialog is shown.
         if (auto* button = nodeAs<xuiButton>(
                 kelFindNodeByNameAndType(u"nextlocationokbtn", kelNodeType::AllButton, panelOf(a.nextLocationDlg)))) {
             button->setFlags(kShowFlags, false);
             button->setAlpha(1.0f);
         }
         a.setHudActive(true);
         a.showLevelSummary();
     }},
    {u"jigSawGameWonOkBtn", [](A& a) { a.showLevelSummary(); }},
    {u"allObjectsPickedOkBtn", [](A& a) {
         a.updateSolveButton();
         a.hideDialog(a.allObjectsPickedDlg, 0.0f);
         a.setHudActive(true);
         a.gotoState(Screen::Map, true);
         a.countCompletedScene();
     }},
    {u"itemsPickedSolveContinueBtn", [](A& a) {
         // Closes the same dialog as itemsPickedSolvePuzzleBtn but leaves the player in the scene.
         // The solve button is updated because pdaSolveBtn is then the way on to the puzzle.
         a.updateSolveButton();
         a.hideDialog(a.itemsPickedSolvePuzzleDlg, 0.0f);
         a.setHudActive(true);
     }},
    {u"pdaSolveBtn", [](A& a) { a.continueAfterSearch(); }},
    {u"pdaUndoBtn", [](A&) {}},
    {u"pdaShuffleBtn", [](A& a) { shuffleBoard(a, true); }},
    {u"match3NoMoreMovesOkBtn", [](A& a) {
         a.hideDialog(a.matchThreeGameNoMoreMovesDlg, 0.0f);
         a.setHudActive(true);
         // This shuffle is free, in contrast to the panel's shuffle button. The scene is tested
         // again because the dialog may be closed after the board has gone.
         if (a.activeScene == Scene::MatchThree) shuffleBoard(a, false);
     }},
    {u"mahjongNoMoreMovesOkBtn", [](A& a) {
         a.hideDialog(a.mahjongGameNoMoreMovesDlg, 0.0f);
         a.setHudActive(true);
         if (a.activeScene != Scene::Mahjong) return;
         // A board no shuffle could open again ends as solved, once and without a penalty,
         // rather than bringing this dialog back with a charge each time.
         if (a.mahjongGame && a.mahjongGame->shuffleGaveUp()) a.mahjongGame->solve();
         else shuffleBoard(a, true);
     }},
    {u"placeObjectsFoundOkBtn", [](A& a) { a.gotoState(Screen::Map, true); }},
    // Leaving and the in-game menu.
    {u"leaveGameYesBtn", [](A& a) {
         a.hideDialog(a.leaveGameDlg, 0.0f);
         // Both answers read the checkbox, so the choice to leave without asking is kept even when
         // the player decides to stay.
         a.readImmediateExit();
         a.gotoState(Screen::MainMenu, true);
     }},
    {u"leaveGameNoBtn", [](A& a) {
         a.setGamePaused(false);
         a.hideDialog(a.leaveGameDlg, 0.0f);
         a.setHudActive(true);
         a.readImmediateExit();
     }},
    {u"menuMainMenuBtn", [](A& a) {
         a.hideDialog(a.menuDialog, 0.0f);
         // A player who ticked the box goes straight to the main menu, which needs the sound
         // stopped and the HUD restored here. Otherwise the leave question opens, and its own
         // buttons do the restoring.
         if (a.profile && a.profile->isimmediateexit) {
             a.stopTimeWarningSound();
             a.setHudActive(true);
             a.gotoState(Screen::MainMenu, true);
         } else {
             // Set before showDialog, so that the question opens with this delay in force while
             // the menu is closing.
             a.fadeDelay = 0.1f;
             a.showDialog(a.leaveGameDlg, DialogFade::Plain, 0.2f);
         }
     }},
    {u"menuOptionsBtn", [](A& a) {
         // The menu itself is not hidden. resumeWithOptions depends on that when it checks whether
         // to keep the game paused.
         a.fillOptionsDialog(a.inGameOptionsDlg);
         a.showDialog(a.inGameOptionsDlg, DialogFade::Plain, 0.2f);
     }},
    {u"inGameOptionsOkBtn", [](A& a) { resumeWithOptions(a, true); }},
    {u"inGameOptionsCancelBtn", [](A& a) { resumeWithOptions(a, false); }},
    {u"menuIntructionsBtn", [](A& a) {
         a.hideDialog(a.menuDialog, 0.0f);
         a.showSceneHelp();
     }},
    {u"menuNormalModeBtn", [](A& a) { a.chooseEntryMode(0); }},
    {u"menuPlaceModeBtn", [](A& a) { a.chooseEntryMode(1); }},
    {u"menuSpotDifferenceModeBtn", [](A& a) { a.chooseEntryMode(2); }},
    {u"menuResumeGameBtn", [](A& a) { a.showInGameMenu(false); }},
};

// The direct ids after the pages, in their order.
const kelActionButton kLaterButtons[] = {
    // The how-to-play dialogs with steps beyond closing.
    {u"howToPlayMapOkBtn", [](A& a) {
         // The panel is made ready at once, while the current level is shown on the map after the
         // fade, or immediately if there is no dialog.
         a.setHudActive(true);
         a.enablePdaButtons(false, true, true);
         hideThen(a, a.howToPlayGameDlg, 0.15f, &A::showCurrentLevelOnMap);
     }},
    {u"howToPlaySTDGameOkBtn", [](A& a) {
         // A row made for this one call; dismissNotice does not read its id. The board's state
         // changes after the notice has been dismissed and the clock is running.
         dismissNotice(a, {u"", &A::howToPlaySTDGameDlg, 0.0f, true, true});
         if (a.spotDiffGame) a.spotDiffGame->state = 1;
     }},
    {u"howToPlayMahjongGameOkBtn", [](A& a) {
         dismissNotice(a, {u"", &A::howToPlayMahjongGameDlg, 0.15f, true, false});
         if (a.mahjongGame) a.mahjongGame->startIntro();
     }},
    // Summaries, lists and the map.
    {u"levelSummaryBtnOk", [](A& a) {
         a.setHudActive(true);
         a.hideDialog(a.levelSummaryDlg, 0.0f);
         // The frame is switched off directly because the summary may have been reached through
         // the clue dialog, whose handler hides just the dialog itself.
         if (a.clueFoundDlg && a.clueFoundDlg->frame) a.clueFoundDlg->frame->setFlags(kShowFlags, false);
         a.beginLevel(true);
     }},
    {u"clueFoundBtnOk", [](A& a) {
         a.hideDialog(a.clueFoundDlg, 0.0f);
         a.dialogFade.kind = DialogFade::FrameVeil;
         a.continueToLevelSummary();
     }},
    {u"endMissionMainMenuBtn", [](A& a) { a.closeMissionDialog(); }},
    {u"missionSummaryBtnOk", [](A& a) {
         a.setHudActive(true);
         // Gives the clock its limit and a zero start before beginLevel runs.
         setMissionLevelTime(a);
         if (a.dialogFade.frame) a.dialogFade.frame->setFlags(kShowFlags, true);
         if (a.profile) a.profile->level = 1;
         a.beginLevel(false);
     }},
    {u"beginLevelOkBtn", [](A& a) {
         a.setHudActive(true);
         a.hideDialog(a.beginLevelDlg, 0.0f);
         showCurrentDay(a);
     }},
    {u"beginMissionOkBtn", [](A& a) {
         a.setHudActive(true);
         showCurrentDay(a);
     }},
    {u"highScoreArrowUpBtn", [](A& a) {
         if (a.highScoreTable) a.highScoreTable->scroll(-1);
     }},
    {u"highScoreArrowDownBtn", [](A& a) {
         if (a.highScoreTable) a.highScoreTable->scroll(1);
     }},
    {u"finishUnlimitedMainMenuBtn", [](A& a) {
         a.setHudActive(true);
         a.hideDialog(a.finishUnlimitedDlg, 0.0f);
         a.gotoState(Screen::MainMenu, true);
     }},
    {u"finishBonusGameMainMenuBtn", [](A& a) {
         a.setHudActive(true);
         a.hideDialog(a.finishBonusGameDlg, 0.0f);
         a.releaseMatchThreeLevel();
         a.gotoState(Screen::MainMenu, true);
     }},
    {u"jigsawArrowUp", [](A& a) {
         if (a.jigSawTray) a.jigSawTray->scrollUp();
     }},
    {u"jigsawArrowDown", [](A& a) {
         if (a.jigSawTray) a.jigSawTray->scrollDown();
     }},
    {u"unlimitedMapArrowLeft", [](A& a) {
         if (a.map) a.map->previousPage();
     }},
    {u"unlimitedMapArrowRight", [](A& a) {
         if (a.map) a.map->nextPage();
     }},
    {u"finalPuzzleCompleteStage1Btn", [](A& a) {
         a.setHudActive(true);
         a.hideDialog(a.finalPuzzleCompleteStage1Dlg, 0.0f);
         if (!a.finalPuzzle) return;
         // The stage number is set before enterStage2 is called, and the puzzle is made visible
         // again last, when the stage has been entered.
         a.finalPuzzle->stage = 1;
         a.finalPuzzle->enterStage2();
         a.finalPuzzle->setFlags(xuiNodeFlags::Render, true);
     }},
    {u"match3Help2OkBtn", [](A& a) {
         // The panel is released even if the game is gone, so its buttons and clock cannot stay
         // blocked by the help. The bubble and the game's continuation need the game itself.
         if (a.pda) {
             a.enablePdaButtons(true, true, true);
             runClock(a);
         }
         if (!a.matchThreeGame) return;
         xuiNode* bubble = kelFindNodeByNameAndType(u"match3_help_db2", xuiNodeType::Container, a.matchThreeGame);
         kelHideNode(bubble);
         a.matchThreeGame->continueAfterHelp();
     }},
    {u"bonusLevelUnlockedContinueBtn", [](A& a) {
         if (a.profile) a.profile->bonuslevelunlocked = 0;
         refreshMarkers(a);
         // The introduction of a new level takes precedence over showing the day. The markers have
         // been refreshed by then, so the map is up to date in both cases.
         if (!takeNewMissionLevel(a)) showCurrentDay(a);
     }},
    {u"achievementUnlockedContinueBtn", [](A& a) {
         // With another achievement waiting, the panel is shown again and the handler ends, so
         // each press goes through one entry. The steps after it run once the queue is empty.
         if (a.profile && a.profile->hasQueuedAchievement()) return a.showAchievementPanel(true);
         a.showAchievementPanel(false);
         if (takeNewMissionLevel(a)) return;
         refreshMarkers(a);
         showCurrentDay(a);
     }},
};

// The strip of the finale stage on screen: the silhouettes have their own.
kelFinalPuzzleScrollItemBox* itemStrip(A& a) {
    // The result may be null, and the arrow handlers test for that. A silhouette scene without its
    // puzzle object falls through to the search in the final puzzle, as the other stages do.
    if (a.activeScene == Scene::FinalSilhouette && a.finalSilhouettePuzzle) return a.finalSilhouettePuzzle->strip;
    return nodeAs<kelFinalPuzzleScrollItemBox>(kelFindNodeByType(kelNodeType::FinalPuzzleScrollItemBox, a.finalPuzzle));
}

const kelActionButton kFinaleButtons[] = {
    {u"finalPuzzleArrowLeft", [](A& a) {
         if (auto* strip = itemStrip(a)) strip->scrollLeft();
     }},
    {u"finalPuzzleArrowRight", [](A& a) {
         if (auto* strip = itemStrip(a)) strip->scrollRight();
     }},
    {u"finalJigSawGameCompleteBtn", [](A& a) {
         a.setHudActive(true);
         a.hideDialog(a.finalJigSawGameCompleteDlg, 0.0f);
         // The scene is loaded before the change of screen, so the final puzzle screen has its
         // nodes when it opens.
         a.loadFinalPuzzleScene(a.resolveDataPath(u"finalpuzzle.vkl", true));
         a.gotoState(Screen::FinalPuzzle, true);
     }},
    {u"closeStage3Btn", [](A& a) {
         if (a.finalPuzzle) a.finalPuzzle->closeBasketView();
     }},
    {u"finalPuzzleStage2CompleteBtn", [](A& a) {
         a.setHudActive(true);
         a.hideDialog(a.finalPuzzleCompleteStage2Dlg, 0.0f);
         // The stage comes from the profile and not from a fixed number, so the puzzle goes on
         // from the player's recorded progress.
         if (a.finalPuzzle && a.profile) a.finalPuzzle->setStage(a.profile->finalpuzzle);
     }},
};

// The result says that the id was found, not that the handler did anything. A locked or unready
// button whose handler returns early is still handled, and the dispatcher looks no further.
bool runRow(A& a, const kelActionButton* begin, const kelActionButton* end, const std::u16string& id) {
    const kelActionButton* row = findRow(begin, end, id);
    if (row) row->run(a);
    return row != nullptr;
}

}  // namespace

// The tables are tried in a fixed order and the first one that knows the id ends the search:
// direct actions, plain closing, notices, instruction and help pages, later actions, then the
// finale. An id that occurs in two tables would be served by the earlier one. An id that no table
// knows is dropped without an error.
void kelApplication::onButtonClicked(const std::u16string& id) {
    if (runRow(*this, std::begin(kDirectButtons), std::end(kDirectButtons), id)) return;
    if (const auto* row = findRow(std::begin(kClosingButtons), std::end(kClosingButtons), id)) {
        hideDialog(this->*row->dialog, row->seconds);
        return;
    }
    if (const auto* row = findRow(std::begin(kNoticeButtons), std::end(kNoticeButtons), id)) {
        dismissNotice(*this, *row);
        return;
    }
    if (handleInstructionButton(id) || handleHelpButton(id)) return;
    if (runRow(*this, std::begin(kLaterButtons), std::end(kLaterButtons), id)) return;
    handleFinaleButton(id);
}

// The old page is closed before the new one is opened, both without a fade time, so there is no
// moment with two pages open. Either pointer may be null, as it is for the first instruction
// button and the done buttons.
void kelApplication::turnPage(kelLeaveDialog* hides, kelLeaveDialog* shows, kelDialogFadeKind kind) {
    hideDialog(hides, 0.0f);
    showDialog(shows, kind, 0.0f);
}

bool kelApplication::handleInstructionButton(const std::u16string& id) {
    const kelPageButton* row = findRow(std::begin(kInstructionButtons), std::end(kInstructionButtons), id);
    if (!row) return false;
    // The member pointers are tested before they are applied to the object, since applying a null
    // one is undefined. nextInstructionsBtn1 gives mainOverlayDlg1 to hide and mainOverlayDlg2 to
    // show; mainOverlayDoneBtn1 gives mainOverlayDlg1 and null.
    turnPage(row->hides ? this->*row->hides : nullptr, row->shows ? this->*row->shows : nullptr, row->kind);
    return true;
}

bool kelApplication::handleHelpButton(const std::u16string& id) {
    // Done buttons are looked up first and end the pause; turning a page leaves the game paused. A
    // done row without a page still resumes play.
    if (const auto* done = findRow(std::begin(kHelpDoneButtons), std::end(kHelpDoneButtons), id)) {
        setGamePaused(false);
        setHudActive(true);
        if (done->page) hideDialog(this->*done->page, 0.0f);
        return true;
    }
    const kelPageButton* row = findRow(std::begin(kHelpPageButtons), std::end(kHelpPageButtons), id);
    if (!row) return false;
    turnPage(this->*row->hides, this->*row->shows, row->kind);
    return true;
}

void kelApplication::handleFinaleButton(const std::u16string& id) {
    runRow(*this, std::begin(kFinaleButtons), std::end(kFinaleButtons), id);
}

void kelApplication::readImmediateExit() {
    auto* box = nodeAs<xuiCheckbox>(kelFindNodeByNameAndType(u"leavegamecheckbox", xuiNodeType::Checkbox, panelOf(leaveGameDlg)));
    // Without the checkbox or a profile the earlier setting is kept. The search starts from the
    // dialog's panel, so it can run after the dialog has been told to hide.
    if (box && profile) profile->isimmediateexit = box->getState() == xuiCheckboxState::On;
}

void kelApplication::leaveFinishedSpotDifference() {
    // The scene is checked so that a late click, after the scene has changed, does not send the
    // player to the map.
    if (activeScene == Scene::SpotDifference) gotoState(Screen::Map, true);
}

void kelApplication::chooseEntryMode(std::int32_t mode) {
    // The menu's mode buttons pass 0, 1 or 2. The value is stored before the menu closes, so it is
    // in place when play resumes.
    locationEntryMode = mode;
    // The menu closes as its resume button closes it: play goes on.
    showInGameMenu(false);
}

// Serves the main and the in-game options alike. Each control is looked up by name and a missing
// one leaves its option unchanged, so the two dialogs need not hold the same controls. Without a
// panel nothing is applied or saved.
void kelApplication::applyOptionsDialog(kelLeaveDialog* dialog) {
    xuiControl* panel = panelOf(dialog);
    if (!panel) return;
    auto slider = [&](const char16_t* id) { return nodeAs<xuiSlider>(kelFindNodeByNameAndType(id, xuiNodeType::Slider, panel)); };
    auto box = [&](const char16_t* id) { return nodeAs<xuiCheckbox>(kelFindNodeByNameAndType(id, xuiNodeType::Checkbox, panel)); };
    if (auto* s = slider(u"slidermusic")) options.setMusicVolume(s->getValue());
    if (auto* s = slider(u"slidersound")) options.setSoundVolume(s->getValue());
    if (auto* b = box(u"checkboxrelaxed")) {
        options.relaxedmode = b->getState() == xuiCheckboxState::On;
        // The panel and the hint button are told at once, so a change made during play takes
        // effect without a new level.
        if (pda) pda->setRelaxedMode(options.relaxedmode);
    }
    if (auto* b = box(u"checkboxhints")) {
        options.unlimitedhints = b->getState() == xuiCheckboxState::On;
        if (hintButton) hintButton->applyHintMode();
    }
    if (auto* b = box(u"checkboxfullscreen")) {
        const bool full = b->getState() == xuiCheckboxState::On;
        // The display mode is switched just when the box differs from the current setting, which
        // spares a needless mode change each time the options are confirmed.
        if (full != options.fullscreen) {
            options.fullscreen = full;
            setFullscreen(full);
        }
    }
    if (auto* b = box(u"checkboxacceleration")) options.hardwareacceleration = b->getState() == xuiCheckboxState::On;
    // What the sliders show is what plays from here.
    restoreVolumes();
    // Saving comes last, after the options are in use. If it fails, the player is told and the new
    // settings stay in force for this run.
    if (!options.save()) tellPlayer(u"The options could not be saved; the game goes on.");
}

// Both values are BASS's global volumes, which run from 0 for silence to 10000 for full, so the
// options must hold that range unscaled; 5000 is half. Streams and samples have separate settings,
// and music and sound effects follow them independently.
void kelApplication::restoreVolumes() {
    BASS_SetConfig(BASS_CONFIG_GVOL_STREAM, static_cast<DWORD>(options.soundmusic));
    BASS_SetConfig(BASS_CONFIG_GVOL_SAMPLE, static_cast<DWORD>(options.soundvolume));
}

// Prepares the name dialog for each way of reaching it. The text is emptied and the two message
// labels are hidden, so nothing from an earlier attempt shows, and the list buttons are disabled
// until one of the dialog's own buttons enables them again.
void kelApplication::resetNewPlayerEntry(bool fromSelect) {
    if (!nameEditBox || !newPlayerDlg) return;
    nameEditBox->setText(u"");
    nameEditBox->invalidate();
    setPlayerListButtonsEnabled(false);
    xuiControl* panel = panelOf(newPlayerDlg);
    for (const char16_t* label : {u"playernamemsg1", u"playernamemsg2"}) {
        if (xuiNode* node = kelFindNodeByNameAndType(label, xuiNodeType::Label, panel))
            node->setFlags(xuiNodeFlags::Render, false);
    }
    if (fromSelect) {
        // Opened over the visible selection dialog: its panel becomes the underlay, and no frame
        // is given because one is already on screen.
        newPlayerDlg->underlay = panelOf(selectPlayerDlg);
        newPlayerDlg->frame = nullptr;
        showDialog(newPlayerDlg, DialogFade::FrameVeil, 0.2f);
    } else {
        // Opened from the menu: the underlay and frame are borrowed from the selection dialog as
        // it looks when closed, and the frame rises with the dialog. Both become null if there is
        // no selection dialog. They are set on each call, since the other branch leaves different
        // values behind.
        newPlayerDlg->underlay = selectPlayerDlg ? selectPlayerDlg->closedControl() : nullptr;
        newPlayerDlg->frame = selectPlayerDlg ? selectPlayerDlg->frame : nullptr;
        showDialog(newPlayerDlg, DialogFade::RisingFrame, 0.2f);
    }
}

}  // namespace kel
