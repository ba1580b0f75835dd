// The HUD, the panel's buttons and labels, and the music.
#include "src/kelApplication.h"

#include "src/kelApplicationInternal.h"
#include "engine/xuiButton.h"
#include "engine/xuiContainer.h"
#include "engine/xuiControl.h"
#include "engine/xuiImage.h"
#include "engine/xuiLabel.h"
#include "engine/xuiMusicPlayer.h"
#include "engine/xuiNode.h"
#include "engine/xuiNodeType.h"
#include "engine/xuiRect.h"
#include "src/kelClock.h"
#include "src/kelEyeSpyArea.h"
#include "src/kelLeaveDialog.h"
#include "src/kelMap.h"
#include "src/kelMatchThreeGame.h"
#include "src/kelMirelunePda.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelMusicTheme.h"
#include "src/kelNodeIndex.h"
#include "src/kelNodeTypes.h"
#include "src/kelPda.h"
#include "src/kelScore.h"

namespace kel {

using namespace applicationDetail;

// ---- HUD ------------------------------------------------------------------------------

void kelApplication::setHudActive(bool active) {
    // Each case sets just the buttons it names, so any other button keeps the state an earlier
    // call gave it. Without a panel nothing happens at all, and the scene's container is not
    // frozen or released either.
    if (!pda) return;
    auto enable = [&](std::int32_t button, bool on) { pda->setButtonEnabled(button, on); };
    bool clock = true;
    switch (activeScene) {
    case Scene::MainMenu: clock = false; break;
    case Scene::Map:
        // Buttons 0 and 6 are off here even when active is true. Button 2 also needs
        // solveAvailable, which updateSolveButton works out from the profile.
        enable(0, false);
        enable(6, false);
        enable(2, solveAvailable && active);
        clock = false;
        break;
    case Scene::SearchScene:
        enable(0, active);
        enable(6, active);
        enable(2, solveAvailable && active);
        break;
    case Scene::SpotDifference:
    case Scene::WordSearch:
    case Scene::Mahjong:
    case Scene::TileSwap:  // its hint blinks two tiles, so its button works
        enable(0, active);
        enable(7, active);
        break;
    case Scene::TileRotation: case Scene::Jigsaw: case Scene::Pairs: case Scene::Blocks: case Scene::MemorySequence:
        enable(0, false);
        enable(7, active);
        break;
    case Scene::Placement: enable(0, active); break;
    case Scene::MatchThree:
        enable(0, active);
        enable(7, active);
        // Button 4 works only in unlimited play, the same condition setMatchThreeHudButtons
        // applies.
        enable(4, active && profile && profile->playingUnlimited);
        break;
    case Scene::FinalJigsaw: case Scene::FinalSilhouette: case Scene::FinalPuzzle: enable(0, false); break;
    default: clock = false; break;
    }
    // These two follow active in every scene but the main menu, including scenes that have no case
    // above.
    if (activeScene != Scene::MainMenu) {
        enable(1, active);
        enable(8, active);
    }
    // The clock runs while the HUD is active. For the main menu, the map and scenes without a
    // case, it is left as it was.
    if (clock) pda->setClockStopped(!active);
    // The scene stays drawn, frozen.
    xuiControl* container = activeScene == Scene::MissionSummary ? nullptr : sceneContainer(activeScene);
    // Render is left out of the mask, so clearing these flags stops updates and input while the
    // picture stays.
    if (container) container->setFlags(xuiNodeFlags::Update | xuiNodeFlags::Events, active);
}

void kelApplication::updateSolveButton() {
    if (!profile) return;
    // Stored before the panel check, because setHudActive and enablePdaButtons read it later. With
    // objects at 0 it is true, with 1 or more it is false.
    solveAvailable = profile->objects < 1;
    if (!pda) return;
    if (solveAvailable) {
        // The text gives way to the solve button. It is only hidden here, and nothing in this
        // method shows it again when solving is unavailable.
        if (xuiContainer* panel = pda->textPanels[kelPdaTextPanel::EyeSpy])
            if (xuiNode* text = kelFindNodeByNameAndType(u"pdaeyespytext", xuiNodeType::Label, panel))
                text->setFlags(kShowFlags, false);
    }
    pda->setButtonVisible(kelPdaButton::Solve, solveAvailable);
    pda->setButtonEnabled(kelPdaButton::Solve, solveAvailable);
}

void kelApplication::enablePdaButtons(bool active, bool hintAllowed, bool mapAllowed) {
    if (!pda) return;
    // The order is that of the button indexes: the hint is 0, solve is 2 and the map is 6. Slot 3
    // is off in every case.
    const bool states[kelPdaButton::Count] = {active && hintAllowed, active, active && solveAvailable, false, active,
                                              active, active && mapAllowed, active, active};
    for (std::int32_t i = 0; i < kelPdaButton::Count; ++i) pda->setButtonEnabled(i, states[i]);
}

void kelApplication::showPdaSpecialItems(kelSceneId scene) {
    if (!pda || !profile) return;
    for (std::int32_t i : {kelPdaValueLabel::SpecialItem1Picked, kelPdaValueLabel::SpecialItem1PickedData,
                           kelPdaValueLabel::SpecialItem2Picked})
        pda->setValueLabelVisible(i, true);
    const bool notMini = !isMiniGameScene(scene);
    // Full takes all three: a scene that is not a mini-game, every special item collected and the
    // unlimited modes unlocked.
    const bool full = notMini && allSpecialItemsCollected() && profile->areUnlimitedModesUnlocked();
    pda->showSpecialItem1Found(notMini, full);
    pda->showSpecialItem2Full(notMini, full);
    pda->onSpecialItem1Found(searchArea ? searchArea->sceneKey : std::u16string(), 0, true);
    pda->onSpecialItem2Found(0, true);
}

void kelApplication::setMiniGameHud(bool hintEnabled, bool hintShown, bool skipEnabled, bool skipShown) {
    if (!pda) return;
    // Enabling and showing are set separately, so a hint or skip button can be visible yet
    // unusable. Button 3 is hidden below but its enabled state is not touched.
    for (std::int32_t i : {2, 4, 5, 6}) pda->setButtonEnabled(i, false);
    pda->setButtonEnabled(0, hintEnabled);
    pda->setButtonEnabled(1, true);
    pda->setButtonEnabled(8, true);
    pda->setButtonEnabled(7, skipEnabled);
    for (std::int32_t i : {2, 3, 4, 5, 6}) pda->setButtonVisible(i, false);
    pda->setButtonVisible(1, true);
    pda->setButtonVisible(8, true);
    pda->setButtonVisible(0, hintShown);
    pda->setButtonVisible(7, skipShown);
}

void kelApplication::setMatchThreeHudButtons(bool active) {
    if (!pda || !profile) return;
    pda->setButtonEnabled(7, active);
    pda->setButtonEnabled(0, active);
    pda->setButtonEnabled(4, active && profile->playingUnlimited);
}

void kelApplication::beginMatchThreeScreen() {
    // The first game waits for its instructions before the hint can be used.
    enablePdaButtons(!(profile && profile->isfirsttimematchthreegame), true, true);
    // Cleared only after the call above has read it, so later screens no longer count as the
    // first. A missing profile counts as not the first time.
    if (profile) profile->isfirsttimematchthreegame = false;
    setHudActive(true);
}

void kelApplication::showMatchThreeHelpBubble(bool show, std::int32_t x, std::int32_t y, bool second) {
    const std::u16string bubbleId = second ? u"match3_help_db2" : u"match3_help_db1";
    auto* bubble = xuiContainer::fromNode(kelFindNodeByNameAndType(bubbleId, xuiNodeType::Container, matchThreeGame));
    if (!bubble) return;
    setShown(bubble, show);
    if (show) {
        const std::int32_t width = bubble->getRect(false).w;
        // The bubble is shifted left of the target, then kept on the 1024-wide screen. For the
        // first bubble with width 300, x = 1000 gives 748, which would end at 1048, so it becomes
        // 724. The left edge is checked last and wins if the bubble is too wide.
        std::int32_t bx = x - (second ? 263 : 252);
        if (bx + width > 1023) bx = 1024 - width;
        if (bx < 0) bx = 0;
        // True for a target low on the screen: the bubble then sits above it and uses the down
        // arrow. At y = 400 its top is 190 with no offset; at y = 200 its top is 194 and its parts
        // move down by 10.
        const bool below = y > 260;
        auto* down = nodeAs<xuiImage>(kelFindNodeByNameAndType(u"match3_help_arrowdown", xuiNodeType::Image, bubble));
        auto* up = nodeAs<xuiImage>(kelFindNodeByNameAndType(u"match3_help_arrowup", xuiNodeType::Image, bubble));
        xuiImage* arrow = below ? down : up;
        // An earlier call may have shown the other arrow, so it is hidden each time.
        setShown(below ? up : down, false);
        if (arrow) {
            setShown(arrow, true);
            arrow->setAlpha(0.0f);
            arrow->fadeTo(1.0f, 0.3f, 0.0f);
        }
        const std::int32_t by = below ? y - 210 : y - 6;
        const std::int32_t offset = below ? 0 : 10;
        // Each part goes to where its document put it, moved down by the offset.
        auto place = [&](xuiControl* part) {
            // Both bubbles hold parts with the same ids, so the bubble's id is part of the key.
            const std::u16string key = bubbleId + u"/" + part->getId();
            auto home = helpBubbleHome_.find(key);
            // The position is recorded once, before the part is first moved. Later calls start
            // from that record, so the offset does not add up: a part at 40 goes to 50 each time,
            // never on to 60.
            if (home == helpBubbleHome_.end()) {
                const xuiRect r = part->getRect(false);
                home = helpBubbleHome_.emplace(key, xuiPoint(r.x, r.y)).first;
            }
            part->setPosition(home->second.x, home->second.y + offset);
        };
        for (const char16_t* id : {u"match3_help_label1", u"match3_help_label2"}) {
            auto* label = nodeAs<xuiLabel>(kelFindNodeByNameAndType(id, xuiNodeType::Label, bubble));
            if (!label) continue;
            label->setAlpha(0.0f);
            label->fadeTo(1.0f, 0.3f, 0.0f);
            place(label);
        }
        if (auto* button = nodeAs<xuiButton>(kelFindNodeByNameAndType(u"match3_help_button", kelNodeType::AllButton, bubble))) {
            button->setAlpha(0.0f);
            button->startAlpha = 0.0f;
            button->targetAlpha = 1.0f;
            // Zero elapsed time restarts the fade, even if the previous one was still running or
            // had finished.
            button->fadeElapsed = 0.0f;
            button->fadeDuration = 0.3f;
            place(button);
        }
        bubble->setPosition(bx, by);
    }
    bubble->invalidate();
}

void kelApplication::resetAdventureProgress() {
    // The clock, score and profile are reset independently, so a missing one does not keep the
    // others from being cleared.
    if (pda && pda->clock) {
        pda->clock->elapsed = 0.0f;
        pda->clock->invalidate();
    }
    if (score) {
        score->total = 0;
        score->invalidate();
    }
    if (!profile) return;
    profile->resetAchievements();
    profile->resetSpecialItems();
    profile->leveltime = 0.0f;
    profile->time = 0.0f;
    profile->pickedobjectslevels = 0;
    profile->clues = 0;
    // Set back to true so that the map counts as not yet visited.
    profile->isfirsttimemap = true;
}

// ---- music ------------------------------------------------------------------------------

void kelApplication::setPdaLevelLabels(kelSceneId scene, bool bonus) { showLevelLabels(scene == Scene::MatchThree && bonus); }

void kelApplication::showLevelLabels(bool bonusScene) {
    if (!pda) return;
    // Labels 0 and 17 are left out of this list because they replace each other below: exactly one
    // is meant to show, chosen by bonusScene.
    for (std::int32_t i : {8, 9, 7, 10, 16, 1}) pda->setValueLabelVisible(i, false);
    // The level's label, or the bonus game's in its place.
    setShown(pda->valueLabels[0], !bonusScene);
    setShown(pda->valueLabels[17], bonusScene);
}

void kelApplication::playMusicTheme(std::int32_t theme) {
    // Asking for the current theme again does not restart its track.
    if (theme == musicTheme) return;
    // The theme is remembered even when it has no track name; in that case whatever is playing
    // goes on.
    musicTheme = theme;
    const std::u16string track = kelMusicThemeTrack(theme);
    if (!track.empty()) playMusicTrack(track);
}

void kelApplication::playMusicTrack(const std::u16string& name) {
    // A track started directly does not change musicTheme, and without a player the request is
    // dropped.
    if (musicPlayer) musicPlayer->playTrack(name);
}

void kelApplication::stopMusic() {
    // The track fades rather than being cut off. musicTheme keeps its value, so playMusicTheme
    // goes on comparing against the last theme requested.
    if (musicPlayer) musicPlayer->fadeOutCurrentTrack();
}

}  // namespace kel
