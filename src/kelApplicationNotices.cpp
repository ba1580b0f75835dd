// Notices, how-to-play pages and first-time dialogs.
#include "src/kelApplication.h"

#include <algorithm>
#include <vector>

#include "src/kelApplicationInternal.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiLabel.h"
#include "engine/xuiNodeType.h"
#include "src/kelAllButton.h"
#include "src/kelEyeSpyArea.h"
#include "src/kelFadeDialogEvent.h"
#include "src/kelFinalPuzzle.h"
#include "src/kelLeaveDialog.h"
#include "src/kelLevel.h"
#include "src/kelLevels.h"
#include "src/kelMahjongGame.h"
#include "src/kelMirelunePda.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelPda.h"
#include "src/kelPlayerProfile.h"
#include "src/kelScore.h"

namespace kel {

using namespace applicationDetail;

namespace {

using A = kelApplication;

// A game's instructions, shown the first time a player meets it.
struct kelHowToPlay {
    // A pointer to member, so one table can name a different profile field in each row; true means
    // the instructions are still due.
    bool kelPlayerProfile::*flag;
    // Also a pointer to member: it is resolved against the application when the notice is shown,
    // so the table holds no dialog objects itself.
    kelDialogRef dialog;  // null: the game has none
    // Handed to onButtonClicked when there is no dialog to show, so the flow moves on as if the
    // player had pressed that button.
    const char16_t* okId;
    // It governs the HUD too: when false, the path that shows nothing leaves the HUD exactly as it
    // was.
    bool clearsFlag;  // false: shown every time
};

// The games in the order of the table below.
struct kelHowToPlayGame {
    // A plain enum inside a struct keeps the names scoped yet lets them convert to std::size_t, so
    // they can index the table without a cast.
    enum : std::size_t {
        EyeSpy, TileSwap, TileRotation, WordSearch, Pairs, BlockPuzzle, Mahjong, SimonSays, Jigsaw, SpotDiff, Place
    };
};

using P = kelPlayerProfile;
// Rows are found by position alone, so their order must match kelHowToPlayGame. For example,
// SimonSays is 7 and picks the eighth row, the one with a null dialog. A game added to one list
// needs its place in the other.
const kelHowToPlay kHowToPlay[] = {
    {&P::isfirsttimeeyespy, &A::howToPlayISpyDlg, u"howToPlayISpyOkBtn", true},
    {&P::isfirsttimetilegame, &A::howToPlayTileGameDlg, u"howToPlayTileGameOkBtn", true},
    {&P::isfirsttimetilerotgame, &A::howToPlayTileRotGameDlg, u"howToPlayTileRotGameOkBtn", true},
    {&P::isfirsttimewordsearchgame, &A::howToPlayWordSearchGameDlg, u"howToPlayWordSearchGameOkBtn", true},
    {&P::isfirsttimematchtwogame, &A::howToPlayMatchTwoGameDlg, u"howToPlayMatchTwoGameOkBtn", true},
    {&P::isfirsttimeblockpuzzlegame, &A::howToPlayBlockPuzzleGameDlg, u"howToPlayBlockPuzzleGameOkBtn", true},
    {&P::firstTimeMahjong, &A::howToPlayMahjongGameDlg, u"howToPlayMahjongGameOkBtn", true},
    {&P::isfirsttimesimonsaysgame, nullptr, u"howToPlaySimonSaysGameOkBtn", true},
    {&P::isfirsttimejigsaw, &A::howToPlayJigSawDlg, u"howToPlayJigSawGameOkBtn", true},
    {&P::isfirsttimestdgame, &A::howToPlaySTDGameDlg, u"howToPlaySTDGameOkBtn", false},
    {&P::isfirsttimeplacegame, &A::howToPlayPlaceGameDlg, u"howToPlayPogGameOkBtn", false},
};

// True when the instructions opened (or, without their dialog, were passed
// as if read). Otherwise the game starts at once with the HUD on, except the
// games whose instructions show every time.
bool showHowToPlayOnce(A& a, const kelHowToPlay& game, bool due) {
    // The caller decides what due means, which lets the eye-spy game add its own condition. A
    // missing profile counts as not due, so the flag below is never written through null.
    if (!a.profile || !due) {
        if (game.clearsFlag) a.setHudActive(true);
        return false;
    }
    // The flag is cleared before the notice goes out, because without a dialog showNotice runs the
    // OK handler inside this very call, and that handler should already find the instructions
    // marked as seen.
    if (game.clearsFlag) a.profile->*game.flag = false;
    // The HUD goes off before showNotice for the same reason: whatever the OK handler does to the
    // HUD then stands, instead of being overwritten here.
    a.setHudActive(false);
    a.showNotice(game.dialog ? a.*game.dialog : nullptr, DialogFade::Plain, 0.2f, game.okId);
    return true;
}

// Takes due straight from the row's flag. The profile test comes first, so a null profile gives
// false rather than a dereference.
bool showHowToPlayOnce(A& a, std::size_t game) {
    const kelHowToPlay& row = kHowToPlay[game];
    return showHowToPlayOnce(a, row, a.profile && a.profile->*row.flag);
}

}  // namespace

// Keeps the game from stalling when a dialog is missing. In that case kind and seconds are unused
// and the click handler runs synchronously, so callers must finish their own state changes first,
// unless they want them to happen after the handler.
void kelApplication::showNotice(kelLeaveDialog* dialog, kelDialogFadeKind kind, float seconds, const char16_t* okId) {
    if (dialog) showDialog(dialog, kind, seconds);
    else onButtonClicked(okId);
}

void kelApplication::showHowToPlayEyeSpyOnce() {
    // In unlimited play the instructions are skipped but the flag stays true, so they still appear
    // the first time the player enters this game outside that mode.
    const bool due = profile && profile->isfirsttimeeyespy && !profile->playingUnlimited;
    // Set only when instructions are due; otherwise fadeDelay keeps its earlier value.
    if (due) fadeDelay = 0.0f;
    showHowToPlayOnce(*this, kHowToPlay[kelHowToPlayGame::EyeSpy], due);
}

void kelApplication::showHowToPlayTileSwapOnce() { showHowToPlayOnce(*this, kelHowToPlayGame::TileSwap); }
void kelApplication::showHowToPlayTileRotationOnce() { showHowToPlayOnce(*this, kelHowToPlayGame::TileRotation); }
void kelApplication::showHowToPlayWordSearchOnce() { showHowToPlayOnce(*this, kelHowToPlayGame::WordSearch); }
void kelApplication::showHowToPlayPairsOnce() { showHowToPlayOnce(*this, kelHowToPlayGame::Pairs); }
void kelApplication::showHowToPlayBlockPuzzleOnce() { showHowToPlayOnce(*this, kelHowToPlayGame::BlockPuzzle); }

// The result is true even when the dialog was missing. Then the OK handler has already run, so the
// intro is not started from here a second way.
void kelApplication::showHowToPlayMahjongOnce() {
    // Seen before: the board comes in at once; else the dialog's OK brings it.
    if (!showHowToPlayOnce(*this, kelHowToPlayGame::Mahjong) && mahjongGame) mahjongGame->startIntro();
}

void kelApplication::showHowToPlaySimonSaysOnce() { showHowToPlayOnce(*this, kelHowToPlayGame::SimonSays); }
void kelApplication::showHowToPlayJigsawOnce() { showHowToPlayOnce(*this, kelHowToPlayGame::Jigsaw); }
void kelApplication::showHowToPlaySpotDiffOnce() { showHowToPlayOnce(*this, kelHowToPlayGame::SpotDiff); }
void kelApplication::showHowToPlayPlaceOnce() { showHowToPlayOnce(*this, kelHowToPlayGame::Place); }

void kelApplication::showHowToPlayFinalJigsaw() {
    setHudActive(false);
    showNotice(howToPlayFinalJigSawDlg, DialogFade::Plain, 0.2f, u"howToPlayFinalJigSawOkBtn");
}

// Stage 0 goes straight to its OK handler, stages 1 and 2 show a dialog and switch the music.
void kelApplication::showHowToPlayFinalPuzzle(std::int32_t stage) {
    if (stage == 0) {
        if (pda) {
            for (std::int32_t label : {kelPdaValueLabel::RoundsLeft, kelPdaValueLabel::ItemsData}) {
                // Clearing both flags stops the label from being updated as well as drawn. A slot
                // without a label is skipped.
                if (xuiLabel* shown = pda->valueLabels[label])
                    shown->setFlags(xuiNodeFlags::Update | xuiNodeFlags::Render, false);
            }
        }
        setHudActive(false);
        // The silhouettes have no instructions of their own.
        onButtonClicked(u"howToPlayFinalPuzzle1OkBtn");
        return;
    }
    // Any other stage leaves before the HUD or the music is touched.
    if (stage != 1 && stage != 2) return;
    setHudActive(false);
    stopMusic();
    // Alternates between two themes: 5 gives 6, while 6 or any other value gives 5.
    playMusicTheme(musicTheme == 5 ? 6 : 5);
    if (stage == 1) showNotice(howToPlayFinalPuzzleDlg2, DialogFade::Plain, 0.2f, u"howToPlayFinalPuzzle2OkBtn");
    else showNotice(howToPlayFinalPuzzleDlg3, DialogFade::Plain, 0.2f, u"howToPlayFinalPuzzle3OkBtn");
}

void kelApplication::showFinalJigsawComplete() {
    if (finalJigSawGameCompleteDlg) {
        fadeDelay = 0.0f;
        setHudActive(false);
        showDialog(finalJigSawGameCompleteDlg, DialogFade::Plain, 0.2f);
    }
    // Marked before the fallback click below, so the handler already sees finalpuzzle as 1. The
    // mark is made with or without the dialog.
    if (profile) profile->finalpuzzle = 1;
    // Without its dialog the finale goes straight on.
    if (!finalJigSawGameCompleteDlg) onButtonClicked(u"finalJigSawGameCompleteBtn");
}

void kelApplication::hidePdaForFinale() {
    // The buttons are disabled only when the dialog exists. Without it the call just records the
    // progress below, and no click stands in for it.
    if (finalPuzzleCompleteStage1Dlg) {
        if (pda)
            for (std::int32_t button : {kelPdaButton::Menu, kelPdaButton::Pause, kelPdaButton::Hint}) pda->setButtonEnabled(button, false);
        fadeDelay = 1.5f;
        // Opened through the dialog's own showTimed rather than showDialog, so no fade kind or
        // length is passed.
        finalPuzzleCompleteStage1Dlg->showTimed();
    }
    if (profile) profile->finalpuzzle = 1;
}

void kelApplication::showHowToPlayGameDialog() {
    setHudActive(false);
    // The delay is set only if a dialog will use it; the fallback click leaves fadeDelay alone.
    if (howToPlayGameDlg) fadeDelay = 0.5f;
    showNotice(howToPlayGameDlg, DialogFade::Plain, 0.1f, u"howToPlayMapOkBtn");
}

// The flag is only read here. Until showRestartGameDialog clears it, the isOpen test is what stops
// a second request from opening the notice again.
void kelApplication::showFirstTimeRestartNotice() {
    // Both the screen's fade and the menu's own fade-in ask; it shows once.
    if (!profile || !profile->isfirsttimerestartgame || isOpen(firstTimeRestartGameDlg)) return;
    setHudActive(false);
    showNotice(firstTimeRestartGameDlg, DialogFade::Plain, 0.2f, u"firstTimeRestartGameOkBtn");
}

void kelApplication::showRestartGameDialog() {
    // Reaching the restart dialog ends the first-time notice for good, whichever way the player
    // got here.
    if (profile) profile->isfirsttimerestartgame = false;
    showDialog(restartGameDlg, DialogFade::Plain, 0.2f);
}

void kelApplication::showRestartModeDialog(bool bonus) {
    showDialog(bonus ? restartUnlimitedBonusGameDlg : restartUnlimitedDlg, DialogFade::Plain, 0.2f);
}

void kelApplication::showEyeSpyHintOnce() {
    // Leaving while another dialog is up does not use up the hint: its flag is still true, so a
    // later call can show it.
    if (!eyeSpyHintDlg || dialogState != DialogState::None || !profile) return;
    // A reference, so clearing due below writes to the profile. The two modes keep separate flags,
    // and a player can therefore see the hint once in each.
    bool& due = profile->playingUnlimited ? profile->isfirsttimehintunlimited : profile->isfirsttimehintsaf;
    if (!due) return;
    due = false;
    closePopups();
    setHudActive(false);
    showDialog(eyeSpyHintDlg, DialogFade::Plain, 0.2f);
}

// No flag limits this hint: it can appear on each call for as long as some listed set is still
// unfound.
void kelApplication::showFindSpecialItemsHint() {
    if (!profile || !findHiddenSpecialItemsDlg || !searchArea || searchArea->allListedSetsFound()) return;
    closePopups();
    setHudActive(false);
    showDialog(findHiddenSpecialItemsDlg, DialogFade::Plain, 0.2f);
}

void kelApplication::showHiddenItemFoundOnce() {
    if (!hiddenItemFoundDlg || activeScene != Scene::SearchScene || !profile || !profile->isfirsttimefoundhiddenitem) return;
    // Tested before the flag is cleared, so a find in unlimited play does not use up the notice.
    if (profile->playingUnlimited) return;
    profile->isfirsttimefoundhiddenitem = false;
    closePopups();
    setHudActive(false);
    showDialog(hiddenItemFoundDlg, DialogFade::Plain, 0.2f);
}

// Unlike the notices above, this one leaves the HUD on and records nothing in the profile.
void kelApplication::showAllHiddenItemsFound() {
    if (!allHiddenItemsFoundDlg || activeScene != Scene::SearchScene || !profile || profile->playingUnlimited) return;
    closePopups();
    allHiddenItemsFoundDlg->showTimed();
}

void kelApplication::onSpecialItem1Collected() { showSpecialItem1Notices(true); }

void kelApplication::showSpecialItem1Notices(bool quietFirstSeen) {
    // All three dialogs are required up front, since the one to show is chosen only after flags
    // and score have changed.
    if (!profile || !unlimitedModesUnlockedDlg || !specialItem1FoundDlg || !allSpecialItemsFoundDlg) return;
    if (profile->playingUnlimited || activeScene != Scene::SearchScene) return;
    const bool unlocked = profile->areUnlimitedModesUnlocked();
    const bool allFound = allSpecialItemsCollected();
    // Unlocking needs both halves: everything collected and the modes still closed. With
    // everything collected but the modes open, the all-found dialog shows instead. With items
    // still missing, the first-item dialog shows, provided its flag is set and the modes are
    // closed.
    const bool unlockNow = allFound && !unlocked;
    if (!allFound) {
        if (!profile->isfirsttimefoundspecialitem1) return;
        if (unlocked) {
            // The modes are open already: the first charm needs no notice.
            if (quietFirstSeen) profile->isfirsttimefoundspecialitem1 = false;
            return;
        }
    }
    profile->isfirsttimefoundspecialitem1 = false;
    // Both modes open together, before the dialog that announces them.
    if (unlockNow) profile->isunlimitedsafunlocked = profile->isunlimitedbonusunlocked = true;
    if (allFound && score) score->setTotal(score->total + score->constants.kUnlockedUnlimited);
    closePopups();
    setHudActive(false);
    if (unlockNow) showDialog(unlimitedModesUnlockedDlg, DialogFade::Plain, 0.2f);
    else showDialog(allFound ? allSpecialItemsFoundDlg : specialItem1FoundDlg, DialogFade::Plain, 0.2f);
}

void kelApplication::onSpecialItem2Collected() {
    if (!profile || !unlimitedModesUnlockedDlg || !specialItem2FoundDlg || !allSpecialItemsFoundDlg) return;
    // Both counters must equal their totals. With 5 of 5 and 4 of 5, for instance, this is false
    // and only the first-find notice can appear.
    const bool unlockNow = profile->specialitem1 == profile->specialItem1Total &&
                           profile->specialitem2 == profile->specialItem2Total &&
                           !profile->areUnlimitedModesUnlocked();
    if (profile->playingUnlimited || activeScene != Scene::SearchScene) return;
    // A repeat find is silent unless it completes the collection, because the unlock has to be
    // announced even after the first-find flag is gone.
    if (!profile->isfirsttimefoundspecialitem2 && !unlockNow) return;
    if (unlockNow) profile->isunlimitedsafunlocked = profile->isunlimitedbonusunlocked = true;
    profile->isfirsttimefoundspecialitem2 = false;
    closePopups();
    setHudActive(false);
    if (unlockNow && pda && score) score->setTotal(score->total + score->constants.kUnlockedUnlimited);
    // One dialog at most: when the first find also completes the set, the unlock notice takes the
    // place of the first-find one.
    showDialog(unlockNow ? unlimitedModesUnlockedDlg : specialItem2FoundDlg, DialogFade::Plain, 0.2f);
}

// Pause and HUD move in opposite directions: showing the menu pauses the game and hides the HUD,
// and hiding it undoes both. Without a menu dialog neither changes, so the game cannot be left
// paused with no menu.
void kelApplication::showInGameMenu(bool show) {
    if (!menuDialog) return;
    setGamePaused(show);
    setHudActive(!show);
    if (show) {
        closePopups();
        // Done before the menu opens, so its mode buttons already match the current level when it
        // appears.
        refreshEntryModeButtons();
        showDialog(menuDialog, DialogFade::Rising128, 0.2f);
    } else {
        hideDialog(menuDialog, 0.15f);
    }
}

void kelApplication::refreshEntryModeButtons() {
    std::vector<std::u16string> locations;
    if (currentLevel) {
        // A copy, so adding the level's own location below does not alter its scene list. With no
        // level the list stays empty and only mode 0 is offered.
        locations = currentLevel->scenes;
        if (!currentLevel->location.empty()) locations.push_back(currentLevel->location);
    }
    const struct {
        const char16_t* button;
        std::int32_t mode;
    } modes[] = {{u"menuNormalModeBtn", 0}, {u"menuPlaceModeBtn", 1}, {u"menuSpotDifferenceModeBtn", 2}};
    std::vector<xuiNode*> buttons;
    // The search returns only nodes of type AllButton, which is what the static_cast below relies
    // on.
    xuiNodeSearchTraversal::findAllOfType(buttons, panelOf(menuDialog), kelNodeType::AllButton);
    for (const auto& m : modes) {
        // Mode 0 needs no location. The others need a single match: if one location of three has
        // the mode 1 game, menuPlaceModeBtn is enabled.
        bool offered = m.mode == 0;
        for (const std::u16string& location : locations) offered = offered || locationHasGame(m.mode, location);
        for (xuiNode* node : buttons) {
            auto* button = static_cast<kelAllButton*>(node);
            if (button->value != m.button) continue;
            // Both outcomes are written, so a button disabled for an earlier level comes back when
            // the current one offers its mode.
            button->setState(offered ? xuiButtonState::Normal : xuiButtonState::Disabled);
            button->invalidate();
        }
    }
}

void kelApplication::showSceneHelp() {
    kelLeaveDialog* page = nullptr;
    switch (activeScene) {
    case Scene::Map:
    // The conditional covers the whole test, so a missing profile gives helpDlg6, the same page as
    // ordinary play.
    case Scene::SearchScene: page = profile && profile->playingUnlimited ? helpDlg13 : helpDlg6; break;
    case Scene::SpotDifference: page = helpDlg9; break;
    case Scene::TileSwap: page = helpDlg12; break;
    case Scene::TileRotation: page = helpDlg7; break;
    case Scene::Placement: page = helpDlg10; break;
    case Scene::Jigsaw: page = helpDlg5; break;
    case Scene::WordSearch: page = helpDlg8; break;
    case Scene::Pairs: page = helpDlg6; break;
    case Scene::MatchThree: page = helpDlg9; break;
    case Scene::Blocks: page = helpDlg10; break;
    case Scene::Mahjong:
    case Scene::MemorySequence: page = helpDlg18; break;
    case Scene::FinalJigsaw: page = helpDlg14; break;
    case Scene::FinalSilhouette: page = helpDlg16; break;
    case Scene::FinalPuzzle:
        if (finalPuzzle && finalPuzzle->stage == 0) page = helpDlg15;
        else if (finalPuzzle && finalPuzzle->stage == 1) page = helpDlg16;
        break;
    default: break;
    }
    showDialog(page, DialogFade::Rising128, 0.0f);
}

void kelApplication::continueAfterSearch() {
    // Cleared before the early returns, so it happens even when there is no score or level list.
    if (profile) profile->isminigame = false;
    if (!score) return;
    const kelLevels* list = kelLevels::fromNode(levelList);
    if (!list) return;
    if (list->mode == kelLevels::Campaign) {
        countCompletedScene();
        if (profile) profile->levelscore = score->total;
        // The order matters for the last step: the scene is counted and the score stored before
        // the mini-game takes over.
        solveAvailable = false;
        startLevelMiniGame();
    } else if (list->mode == kelLevels::Unlimited) {
        if (profile) {
            profile->unlimitedsafscore = score->total;
            std::int32_t& best = profile->bestUnlimitedScore(profile->unlimitedmode);
            // best refers to the stored record, so this assignment updates it in place. A record
            // of 900 survives a score of 750 and gives way to 950.
            best = std::max(best, profile->unlimitedScore(profile->unlimitedmode));
        }
        gotoState(Screen::Map, true);
    }
}

}  // namespace kel
