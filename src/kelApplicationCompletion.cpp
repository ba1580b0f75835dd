// Completion: milestones, the ends of boards, scenes, levels and the adventure, the clock's warnings.
#include "src/kelApplication.h"

#include <algorithm>

#include "src/kelApplicationInternal.h"
#include "engine/xuiButton.h"
#include "engine/xuiControl.h"
#include "engine/xuiImage.h"
#include "engine/xuiLabel.h"
#include "engine/xuiNode.h"
#include "engine/xuiNodeType.h"
#include "engine/xuiSFX.h"
#include "src/kelClock.h"
#include "src/kelCluesFoundContainer.h"
#include "src/kelEyeSpyArea.h"
#include "src/kelFormat.h"
#include "src/kelFormatNumber.h"
#include "src/kelLeaveDialog.h"
#include "src/kelLevel.h"
#include "src/kelMahjongGame.h"
#include "src/kelMireluneMap.h"
#include "src/kelMirelunePda.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelMireluneWinContainer.h"
#include "src/kelMissionLevels.h"
#include "src/kelNodeIndex.h"
#include "src/kelNodeTypes.h"
#include "src/kelOptions.h"
#include "src/kelPda.h"
#include "src/kelPlayerProfile.h"
#include "src/kelScore.h"

namespace kel {

using namespace applicationDetail;

// Runs in campaign play only. The rank is recomputed from the running score at each call, but it
// is announced only when it rises above the one held before; a drop changes the profile silently.
// Needs the profile, the PDA and the score all present, otherwise nothing is checked.
void kelApplication::checkScoreMilestones() {
    if (!profile || !pda || !score || profile->playingUnlimited) return;
    const std::int32_t reached = runningScore(*profile, *score);
    // Read before the assignment below overwrites it, as the comparison that triggers the
    // announcement needs the previous rank.
    const std::int32_t old = profile->rank;
    // Assigned, so a falling score lowers the rank too.
    profile->rank = profile->rankForScore(reached);
    if (profile->rank > old) updateRankLabel();
    // No memory of the unlock is kept here, so unlockAchievement is called again on every later
    // check while the score stays at 1000000 or more.
    if (reached >= 1000000) unlockAchievement(3);
}

void kelApplication::checkMilestonesAfterPairs() { checkScoreMilestones(); }
void kelApplication::checkMilestonesAfterJigsaw() { checkScoreMilestones(); }
void kelApplication::checkMilestonesAfterMatchThree() { checkScoreMilestones(); }

// Announces the new rank in a timed popup, unless a dialog is in progress or one of the listed
// dialogs is open. The caller has already stored the rank, so a skipped announcement is not
// repeated by the next check: by then the old and new ranks are equal.
void kelApplication::updateRankLabel() {
    if (!rankUpDlg || !profile || !pda || dialogState != DialogState::None) return;
    for (const kelLeaveDialog* blocker : {perfectSearchBonusDlg, allHiddenItemsFoundDlg, finalPuzzleTryAgainDlg,
                                          finalPuzzleOutOfTimeTryAgainDlg, finalPuzzleCorrectDlg,
                                          finalPuzzleCompleteStage1Dlg})
        if (isOpen(blocker)) return;
    auto* label = nodeAs<xuiLabel>(kelFindNodeByNameAndType(u"lblrank1", xuiNodeType::Label, panelOf(rankUpDlg)));
    if (label && score) {
        const xuiLabel* title = profile->rankTitle();
        // A rank without a title label still prints the score, followed by an empty title.
        std::u16string text = kelFormat(u"%s - %s", {kelFormatNumber(runningScore(*profile, *score)),
                                                     title ? title->getText() : std::u16string()});
        if (text.size() > 255) text.resize(255);
        label->setText(text);
    }
    // The points that raised the rank would float over its text.
    suspendFloatingPoints(true, false);
    rankUpDlg->showTimed();
}

void kelApplication::completeMatchThreeLevel() { completeBonusLevel(); }
void kelApplication::completeBoardLevel() { completeBonusLevel(); }

// Shared end of a match-three or board level. In the campaign it hands over to onLevelComplete; in
// unlimited play it stores the score, stops the clock and chooses between the next-level dialog
// and the end of the mode.
void kelApplication::completeBonusLevel() {
    if (!playingUnlimited(profile)) {
        onLevelComplete();
        return;
    }
    if (score) {
        profile->unlimitedbonusscore = score->total;
        // Bound by reference, so the assignment below writes the best score straight into the
        // profile; taking the maximum keeps a weaker run from lowering it.
        std::int32_t& best = profile->bestUnlimitedScore(profile->unlimitedmode);
        best = std::max(best, profile->unlimitedScore(profile->unlimitedmode));
    }
    if (pda) pda->setClockStopped(true);
    // True once the level just played is the last one. With a maximum of 10, finishing level 10
    // tests 10 < 11 and ends the mode, while finishing level 9 tests 10 < 10 and offers the next
    // level. The level number itself is not advanced here.
    if (profile->maxbonusgamelevel < profile->bonusgamelevel + 1) {
        showModeFinishedDialog();
        return;
    }
    if (!nextBonusGameLevelDlg) return;
    printLabel(panelOf(nextBonusGameLevelDlg), u"bonusgameleveltext", u"bonusgamelevellabel",
               {profile->bonusgamelevel, profile->maxbonusgamelevel}, 80);
    setHudActive(false);
    showDialog(nextBonusGameLevelDlg, DialogFade::Plain, 0.2f);
}

void kelApplication::showModeFinishedDialog() {
    setHudActive(false);
    const kelGameMode mode = profile ? profile->unlimitedmode : kelGameModes::SeekAndFind;
    // With no profile the mode falls back to SeekAndFind, so unlimited play is tested as well
    // before the seek-and-find ending is chosen.
    const bool seekAndFind = playingUnlimited(profile) && mode == kelGameModes::SeekAndFind;
    showDialog(seekAndFind ? finishUnlimitedDlg : finishBonusGameDlg, DialogFade::Rising128, 0.05f);
    if (!profile) return;
    // The next start of the mode from the main menu asks before it restarts.
    profile->unlimitedFinished(mode) = false;
    profile->unlimitedRestarted(mode) = true;
}

void kelApplication::showMatchThreeNoMoreMoves() {
    setHudActive(false);
    showDialog(matchThreeGameNoMoreMovesDlg, DialogFade::Plain, 0.2f);
}

void kelApplication::showMahjongNoMoreMoves() {
    setHudActive(false);
    showDialog(mahjongGameNoMoreMovesDlg, DialogFade::Plain, 0.2f);
}

void kelApplication::copyMahjongProgressToProfile() {
    if (!mahjongGame) return;
    // The mahjong board reuses the profile's object counter for its available pairs; it is stored
    // before the label is refreshed.
    if (profile) profile->objects = mahjongGame->availablePairs();
    if (pda) pda->updateValueLabel(kelPdaValueLabel::ItemsData);
}

// Closes the short notices at once, with no fade, so that a larger dialog about to open does not
// share the screen with them.
void kelApplication::closePopups() {
    for (kelLeaveDialog* popup : {perfectSearchBonusDlg, rankUpDlg, achievementUnlockedPopupDlg})
        if (isOpen(popup)) hideDialog(popup, 0.0f);
}

// Shows the random-clicking notice once per setting of the profile flag. Returns false on the call
// that brings up the notice, and true when it was shown before or there is no profile.
bool kelApplication::noteRandomClicking() {
    if (!profile || profile->isshownmissedpenalty) return true;
    profile->isshownmissedpenalty = true;
    setHudActive(false);
    showDialog(randomClickingDlg, DialogFade::Plain, 0.2f);
    return false;
}

// Level 3 opens the warning dialog; the other levels just play a sound and leave the game running.
// Unlimited play gets no warnings.
void kelApplication::onTimeWarning(std::int32_t level) {
    if (!profile || profile->playingUnlimited) return;
    if (level == 3) {
        closePopups();
        setHudActive(false);
        fadeDelay = 0.0f;
        showDialog(timeWarningDlg, DialogFade::Plain, 0.0f);
        return;
    }
    // "specialsfx1", 2 and 4 are the dialog's sounds 0, 1 and 3.
    const std::int32_t sound = level == 2 ? 1 : level == 4 ? 3 : 0;
    if (timeWarningDlg && timeWarningDlg->specialSounds[sound]) timeWarningDlg->specialSounds[sound]->play();
}

void kelApplication::onTimeUp() {
    if (!profile || profile->playingUnlimited) return;
    stopTimeWarningSound();
    closePopups();
    fadeDelay = 0.0f;
    // A range test on the enum: it relies on the finale's scenes being declared together, from
    // FinalJigsaw to FinalPuzzle. A scene inserted between them would count as part of the finale.
    const bool finale = activeScene >= Scene::FinalJigsaw && activeScene <= Scene::FinalPuzzle;
    showDialog(finale ? finalPuzzleLostDlg : gameLostDlg, DialogFade::Rising128, 0.2f);
    setHudActive(false);
}

void kelApplication::awardHiddenItem(std::int32_t x, std::int32_t y) {
    if (!score) return;
    // The number this find will have, not a stored count: with hiddenitem at 2 it passes 3 and
    // leaves the profile at 2. onHiddenItemFound does the increment, so running that first would
    // make the number one too high.
    const std::int32_t found = profile ? profile->hiddenitem + 1 : 1;
    score->addHiddenItem(x, y, found, profile ? profile->hiddenItemTotal : 0);
}

void kelApplication::onHiddenItemFound(bool animationEnded) {
    if (!pda || !searchArea || !profile) return;
    // Capped at the total, so a repeated report cannot push the count past it.
    profile->hiddenitem = std::min(profile->hiddenitem + 1, profile->hiddenItemTotal);
    profile->recordSpecialItemPickup(2, searchArea->sceneKey, nullptr);
    // Without a finished animation the find is still counted and the score checked, but there is
    // no sound or dialog.
    if (animationEnded) {
        pda->playSound(kelPdaSound::HiddenItemFound);
        // Compared after the increment: with a total of 5, the fourth find gives the single-item
        // notice and the fifth the all-found one.
        if (profile->hiddenitem < profile->hiddenItemTotal) showHiddenItemFoundOnce();
        else showAllHiddenItemsFound();
    }
    checkScoreMilestones();
}

void kelApplication::onDifferenceFound() {
    if (profile) profile->objects -= 1;
    if (pda) {
        pda->updateValueLabel(kelPdaValueLabel::ItemsLeft);
        pda->updateValueLabel(kelPdaValueLabel::SceneItems);
    }
    checkScoreMilestones();
}

// Common first step when the objects run out. Returns true only in the campaign with a current
// level, when the caller still has to pick a dialog. False means either that a blocking dialog is
// already open or that unlimited play has been dealt with here.
bool kelApplication::beginAllPickedReport(kelLeaveDialog* alsoBlocking) {
    if (!profile || !searchArea || isOpen(itemsPickedSolvePuzzleDlg) || isOpen(alsoBlocking)) return false;
    if (profile->playingUnlimited && profile->pickedobjectsunlimited == 0) profile->isunlimitedsaffinish = true;
    fadeDelay = 0.8f;
    if (profile->playingUnlimited) {
        showAllPickedDialog(allObjectsPickedUnlimitedDlg);
        return false;
    }
    return currentLevel != nullptr;
}

// Objects of the whole level, across its scenes, that are not yet picked. Dereferences
// currentLevel, so call it only after beginAllPickedReport has returned true or the level is
// otherwise known to exist.
std::int32_t kelApplication::levelObjectsRemaining() const {
    return kelLevel::kObjectsPerScene * static_cast<std::int32_t>(currentLevel->scenes.size()) -
           profile->pickedobjectslevels;
}

void kelApplication::showAllPickedDialog(kelLeaveDialog* dialog) {
    // Without the dialog the HUD stays as it is: nothing would bring it back.
    if (!dialog) return;
    closePopups();
    setHudActive(false);
    showDialog(dialog, DialogFade::Rising128, 0.2f);
}

void kelApplication::onAllObjectsPicked() {
    if (!beginAllPickedReport(perfectInvestigationDlg)) return;
    // Found sets still waiting to be crossed off are deducted as if done: 4 objects remaining and
    // 4 such sets give 0.
    const std::int32_t remaining = levelObjectsRemaining() - searchArea->countFoundSetsNotCrossedOff();
    const bool slotsOpen = searchArea->countOpenListSlots() > 0;
    kelLeaveDialog* dialog = nullptr;
    // Nothing left in the scene: a finished level earns the perfect dialog, and a list without
    // open slots the plain one. With open slots the puzzle hint appears only while solving is not
    // yet available; otherwise dialog stays null and nothing is shown.
    if (profile->objects == 0) {
        if (remaining == 0) dialog = perfectInvestigationDlg;
        else if (!slotsOpen) dialog = allObjectsPickedDlg;
        else if (!solveAvailable) dialog = itemsPickedSolvePuzzleDlg;
    } else if (!searchArea->anyListedSetFound()) {
        dialog = slotsOpen ? itemsPickedSolvePuzzleDlg : allObjectsPickedDlg;
    }
    showAllPickedDialog(dialog);
}

void kelApplication::onLevelComplete() {
    if (!profile || !currentLevel) return;
    if (pda) pda->setClockStopped(true);
    // The level's time goes with its points: a save before its summary
    // settles it keeps both, as the clock is not saved from here on.
    if (pda && pda->clock) profile->leveltime = pda->clock->elapsed;
    // The score total includes the level's earlier points, so the difference is the minigame's
    // share: a total of 5000 with a levelscore of 3500 stores 1500.
    if (score) profile->minigamescore = score->total - profile->levelscore;
    solveAvailable = false;
    if (pda) {
        pda->setButtonVisible(2, false);
        pda->setButtonEnabled(2, false);
    }
    profile->pickedobjectslevels = 0;
    profile->isnewmissionlevel = true;
    profile->isminigame = false;
    // Copied now because currentLevel may move on to the next level below, while the dialog must
    // show the finished level's clue.
    const std::int32_t clue = currentLevel->clue;
    profile->clues += 1;
    profile->level += 1;
    // The level number counts from 1 and the list from 0: after advancing to level 4, index 3 is
    // fetched. A null result means the campaign has no further level.
    kelLevel* next = levelList ? kelLevel::fromNode(levelList->levelAt(profile->level - 1)) : nullptr;
    profile->clearPickedLists(false);
    profile->clearCompletedScenes(false);
    // The search scene being left belongs to the finished level: its picked
    // list must not be stored again over the lists just emptied.
    if (activeScene == Scene::SearchScene) skipPickedListStore = true;
    if (!next) {
        // The campaign is through: the next begin-level step leads to the finale.
        profile->clearStdLists();
        profile->isfinalpuzzle = true;
        profile->isfinaljigsaw = true;
    } else {
        currentLevel = next;
        if (map) {
            // Buttons are reset first, then marked against the new level, so currentLevel has to
            // be replaced before this.
            map->resetSceneButtons();
            map->markLevelScenesDone(currentLevel, profile->playingUnlimited);
        }
    }
    profile->islevelsummary = true;
    fadeDelay = 0.0f;
    auto* clues = nodeAs<kelCluesFoundContainer>(kelFindNodeByType(kelNodeType::CluesFoundContainer, panelOf(clueFoundDlg)));
    if (!clues) {
        // Without the clue dialog the level still ends with its summary.
        showLevelSummary();
        return;
    }
    clues->prepare(clue);
    setHudActive(false);
    showDialog(clueFoundDlg, DialogFade::Plain, 0.0f);
    clues->show();
}

// Settles the level's time before the summary is filled in and the high score recorded. The
// contents are revealed later by onLevelSummaryShown, passed as the dialog's callback.
void kelApplication::showLevelSummary() {
    if (!levelSummaryDlg || !profile || !pda) return;
    foldLevelTimeIntoProfile();
    if (winContainer) winContainer->showSummary(options.relaxedmode);
    recordHighScore();
    setHudActive(false);
    fadeDelay = 0.25f;
    showDialog(levelSummaryDlg, DialogFade::RisingFrame, 0.2f, &kelApplication::onLevelSummaryShown);
}

void kelApplication::onLevelSummaryShown() {
    // Checks again that the dialog is open, since this runs as a callback after showLevelSummary
    // has returned.
    if (winContainer && isOpen(levelSummaryDlg)) winContainer->revealSummary(levelSummaryDlg);
}

void kelApplication::showBeginLevel() {
    setHudActive(false);
    if (!beginLevelDlg) return;
    xuiControl* panel = panelOf(beginLevelDlg);
    auto* label = nodeAs<xuiLabel>(kelFindNodeByNameAndType(u"beginlevellabel", xuiNodeType::Label, panel));
    xuiNode* finalLabel = kelFindNodeByNameAndType(u"beginfinallevellabel", xuiNodeType::Label, panel);
    // The level being begun is "level", counted from 1; only the list's last is final.
    const bool more = levelList && levelList->hasNext(profile ? profile->level - 1 : 0);
    if (more) {
        if (pda && label) {
            setShown(label, true);
            // The text is copied from the PDA's level label, so that label must already show the
            // new level.
            if (const xuiLabel* shown = pda->valueLabels[kelPdaValueLabel::Level]) label->setText(shown->getText());
        }
        setShown(finalLabel, false);
    } else {
        setShown(label, false);
        setShown(finalLabel, true);
    }
    fadeDelay = 0.0f;
    showDialog(beginLevelDlg, DialogFade::Plain, 0.5f);
}

// Banks the score, then resets the campaign to its first level. With clearTotal false the score
// object's total and the rank survive; the profile's own scores are zeroed either way.
void kelApplication::finishAdventure(bool clearTotal) {
    if (!profile) return;
    if (pda) pda->setClockStopped(true);
    if (score) {
        profile->levelscore = score->total;
        // Must precede recordHighScore and the zeroing below: a banked 40000 plus a final level of
        // 5000 is recorded as 45000 before both fields are cleared.
        profile->score += profile->levelscore;
        recordHighScore();
        if (clearTotal) score->setTotal(0);
    }
    if (clearTotal) profile->rank = 0;
    // Evaluated before gamesplayed is incremented below, so it is true only for the first finished
    // adventure.
    profile->isfirsttimerestartgame = profile->gamesplayed == 0;
    profile->isgamerestarted = true;
    profile->isfinalpuzzle = false;
    profile->isfinaljigsaw = false;
    profile->finalpuzzle = 0;
    profile->level = 1;
    profile->levelscore = 0;
    profile->score = 0;
    // Finishing the adventure unlocks both unlimited modes.
    profile->isunlimitedsafunlocked = true;
    profile->isunlimitedbonusunlocked = true;
    profile->mission = 1;
    profile->missions = 1;
    profile->levels = 1;
    profile->gamesplayed += 1;
}

void kelApplication::completeAdventure() { finishAdventure(true); }

void kelApplication::showEndMissionDialog() {
    // Clears the total that finishAdventure leaves standing when clearTotal is false.
    if (score) score->setTotal(0);
    if (auto* name = nodeAs<xuiLabel>(kelFindNodeByNameAndType(u"endmissionplayername", xuiNodeType::Label, mainDocument)))
        if (profile) name->setText(profile->username);
    setHudActive(false);
    fadeDelay = 1.0f;
    if (xuiControl* panel = panelOf(endMissionDlg)) {
        // Everything but the name fades in once the dialog is up.
        auto* image = nodeAs<xuiImage>(kelFindNodeByNameAndType(u"endmissionimage", xuiNodeType::Image, panel));
        // The elements are made transparent and hidden before the dialog opens, so they do not
        // flash up ahead of the fade. Missing ones are skipped.
        if (image) image->setAlpha(0.0f);
        setShown(image, false);
        for (const char16_t* id : {u"endmissionlabel1", u"endmissionlabel2"}) {
            auto* label = nodeAs<xuiLabel>(kelFindNodeByNameAndType(id, xuiNodeType::Label, panel));
            if (!label) continue;
            label->setAlpha(0.0f);
            setShown(label, false);
            label->invalidate();
        }
        auto* button = nodeAs<xuiButton>(kelFindNodeByNameAndType(u"endmissionbutton", xuiNodeType::Button, panel));
        if (button) button->setAlpha(0.0f);
        setShown(button, false);
        if (image) image->invalidate();
        if (button) button->invalidate();
    }
    showDialog(endMissionDlg, DialogFade::Rising128, 0.75f, &kelApplication::onEndMissionDialogShown);
}

}  // namespace kel
