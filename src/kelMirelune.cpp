/*
 * Runs the game's flow between map, search scenes and level lists. loadLevels replaces the level
 * list for the adventure or the unlimited mode, enterMap and enterSearchScene then bring the
 * panel, the clock and the pause target in line with it, and the search handlers book what the
 * player finds. The profile is the state they share: its playingUnlimited flag picks the counters
 * and labels to use, and handlers change its counters before they refresh the labels that show
 * them.
 */
#include "src/kelMirelune.h"
#include "src/kelErrorSites.h"

#include <algorithm>

#include "engine/Exception.h"
#include "engine/Utf.h"
#include "engine/xuiContainer.h"
#include "engine/xuiCursor.h"
#include "engine/xuiImage.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiTexture.h"
#include "src/kelClock.h"
#include "src/kelEyeSpyArea.h"
#include "src/kelEyeSpySet.h"
#include "src/kelFormat.h"
#include "src/kelLeaveDialog.h"
#include "src/kelLevel.h"
#include "src/kelLevels.h"
#include "src/kelMahjongGame.h"
#include "src/kelMireluneMap.h"
#include "src/kelMirelunePda.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelMissionDialog.h"
#include "src/kelMissionLevels.h"
#include "src/kelNodeTypes.h"
#include "src/kelPauseButton.h"
#include "src/kelPickingTraversal.h"
#include "src/kelSceneButton.h"
#include "src/kelScore.h"
#include "src/kelSpecialItem1.h"
#include "src/kelUnpauseHotSpot.h"

namespace kel {

// Built along with the program's globals, in no fixed order against those of other source files,
// so its construction must not lean on them.
kelMirelune kelApplicationInstance;

namespace {

// The static_cast relies on the node type given to the search; pass another type here and the cast
// would be wrong.
xuiImage* findImage(xuiNode* root, std::u16string_view id) {
    return static_cast<xuiImage*>(xuiNodeSearchTraversal::findByIdSafe(root, xuiNodeType::Image, id));
}

}  // namespace

kelMirelune::kelMirelune() = default;
kelMirelune::~kelMirelune() = default;

void kelMirelune::loadSplashScreens() {
    // The document stays in the unique_ptr while its pictures are looked up. A missing file ends
    // in the exception before any of the picture members are touched.
    std::unique_ptr<xuiDocument> document = loadDocument(u"splashscreens.xui");
    if (!document) throw ArgumentNullException(site::MireluneSplash);
    xuiNode* doc = document.get();
    publisherSplash = findImage(doc, u"publisher");
    distributorSplash = findImage(doc, u"distributor");
    makerSplash = findImage(doc, u"vandrelsplash");

    // One fixed title.
    titleBack = findImage(doc, u"titleback");
    titleContainer =
        static_cast<xuiContainer*>(xuiNodeSearchTraversal::findById(doc, xuiNodeType::Container, u"title"));
    // The title is optional: without its container the five pictures inside it are not looked up
    // and keep their former values.
    if (titleContainer) {
        titleContainer->setFlags(xuiNodeFlags::Update, true);
        titleBack1 = findImage(titleContainer, u"titleback1");
        titleBackTop = findImage(titleContainer, u"titlebacktop");
        titleBackBottom = findImage(titleContainer, u"titlebackbottom");
        titleOverlay = findImage(titleContainer, u"titleoverlay");
        fogOverlay = static_cast<xuiImage*>(xuiNodeSearchTraversal::findById(titleContainer, 209, u"fogoverlay"));
    }

    centreSplashPictures();

    // The splash document is drawn from the root group; it owns it from here.
    splashDocument = doc;
    // The move hands over ownership without moving the nodes, so splashDocument and the picture
    // pointers stay valid for as long as the root keeps this child.
    root.addChild(std::move(document));
}

kelLevel* kelMirelune::findLevelByName(const std::u16string& location) {
    return levelList ? levelList->findLevelByLocation(location) : nullptr;
}

void kelMirelune::releaseLevelList() {
    if (!levelList) return;
    // The list goes with its document, and so do the references into it.
    levelListDocument.reset();
    levelList = nullptr;
    currentLevel = nullptr;
}

void kelMirelune::createPlayer() {
    // New players play the mahjong game's bonus series.
    makePlayer(mahjongGame ? std::optional<std::int32_t>(mahjongGame->numBonusLevels) : std::nullopt);
}

void kelMirelune::bindDialogs(const kelNodeIndex& nodes) {
    // Each slot pairs a dialog's id with the member that holds it, so every dialog in the table is
    // bound by this one loop.
    for (const kelDialogSlot& slot : kelDialogSlots())
        this->*slot.member = placeDialog(nodes.findByNameAndType(slot.id, xuiNodeType::Dialog, mainDocument));
    // The click-to-close panels only need the application.
    for (const char16_t* id : {u"startmissiondlg", u"endmissiondlg"}) {
        if (auto* panel = dynamic_cast<kelMissionDialog*>(nodes.findByNameAndType(id, kelNodeType::MissionDialog, mainDocument)))
            panel->setApplication(this);
    }
}

// ---- achievements, the level, the map and the modes ----------------------------

namespace {

constexpr std::uint32_t kShown = xuiNodeFlags::Update | xuiNodeFlags::Render | xuiNodeFlags::Events;

void setDrawn(xuiNode* node, bool on) {
    if (node) node->setFlags(xuiNodeFlags::Update | xuiNodeFlags::Render, on);
}

// The value labels of the panel: the given ones hidden, the level's or the
// location's shown by the mode, all of them refreshed.
void showPdaLevelLabels(kelPda* pda, std::initializer_list<std::int32_t> hidden, bool unlimited) {
    // Hiding comes first and the refresh last, so the labels are updated with their final
    // visibility. The caller must pass a panel; there is no null check here.
    for (std::int32_t index : hidden) setDrawn(pda->valueLabels[index], false);
    pda->setValueLabelVisible(kelPdaValueLabel::Level, !unlimited);
    pda->setValueLabelVisible(kelPdaValueLabel::UnlimitedLevel, unlimited);
    pda->updateValueLabel(kelPdaValueLabel::All);
}

void slideBarsDown(kelPda* pda) {
    for (std::int32_t bar = 0; bar < 3; ++bar) pda->slideBarDown(0.0f, bar);
}

// The node the pause button and the unpause hot spot freeze.
void setPausedNode(kelPauseButton* button, kelUnpauseHotSpot* hotSpot, xuiNode* node) {
    if (button) button->underlay = node;
    if (hotSpot) hotSpot->underlay = node;
}

// Changes the ASCII letters a to z alone, by their distance from a: b is one past a and becomes B.
// Accented letters, digits and spaces stay as they are. The text is taken by value, so the
// caller's string is not altered.
std::u16string capitals(std::u16string text) {
    for (char16_t& c : text)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    return text;
}

}  // namespace

// Unlocks at most once per player and not at all in unlimited play. The order matters little to
// the popup but the queue does to the map: showAchievementPanel later takes the index from it.
// Callers may repeat a call, since an achievement already unlocked returns early.
void kelMirelune::unlockAchievement(std::int32_t index) {
    if (index < 0 || index >= kelAchievementCount) return;
    if (!profile || profile->playingUnlimited || profile->isAchievementUnlocked(index)) return;
    profile->setAchievementUnlocked(index, true);
    profile->queueAchievement(index);
    showAchievementPopup(index);
}

void kelMirelune::showAchievementPanel(bool show) {
    auto* panel = map ? xuiContainer::fromNode(kelFindNodeByNameAndType(u"achievementunlocked", xuiNodeType::Container, map))
                      : nullptr;
    if (!panel) return;
    // All achievement containers are hidden first, so one shown earlier cannot remain beside the
    // new one.
    for (std::int32_t i = 0; i < panel->childCount(); ++i) {
        xuiControl* child = panel->childAt(i);
        if (child && child->isA(xuiNodeType::Container)) child->setFlags(kShown, false);
    }
    float target = 0.0f;
    if (show) {
        // Showing takes one entry out of the queue, so a second call with true moves on to the
        // next achievement. The points are added here, when the panel appears, and not when the
        // achievement is unlocked.
        const std::int32_t index = profile ? profile->takeQueuedAchievement() : kelNoAchievement;
        if (const char16_t* name = kelAchievementName(index))
            setDrawn(kelFindNodeByNameAndType(name, xuiNodeType::Container, panel), true);
        map->hideAchievementIcons();
        if (score) score->setTotal(score->total + score->constants.kAchievementUnlocked);
        if (pda) {
            if (score) pda->updatePlayerInfo(score->total);
            pda->playSound(kelPdaSound::AchievementMap);
        }
        target = 1.0f;
    }
    achievementPanelShown = show;
    panel->setFlags(kShown, show);
    // Showing begins at alpha 0 and fades to 1. The starting alpha must be set before fadeTo, or
    // the fade would begin from whatever the last call left.
    panel->setAlpha(1.0f - target);
    panel->fadeTo(target, 0.6f, 0.0f);
    panel->invalidate();
    // The HUD is off while the panel is up.
    enablePdaButtons(!show, false, false);
}

void kelMirelune::onSpecialItem1Collected() { showSpecialItem1Notices(false); }

// Makes the profile's level current and prepares map, score and clock for it. With resume the
// saved level time is carried on; otherwise the clock starts at 0. Without a level list or a
// profile nothing changes, and without a panel the score and the clock are left alone.
void kelMirelune::selectCurrentLevel(bool resume) {
    if (!levelList || !profile) return;
    profile->setRemainingSkips(4);
    // Levels count from 1 in the profile and from 0 in the list: level 3 is entry 2.
    currentLevel = kelLevel::fromNode(levelList->levelAt(profile->level - 1));
    // The first map visit starts the level's clock afresh.
    const float elapsed = resume && !profile->isfirsttimemap ? profile->leveltime : 0.0f;
    if (map && currentLevel) {
        map->resetSceneButtons();
        map->markLevelScenesDone(currentLevel, profile->playingUnlimited);
    }
    // True once nothing is left to pick: with 12 objects, 11 picked leave 1 and give false, 12
    // leave 0 and give true. More picks than objects count as done too.
    solveAvailable = levelObjectCount() - profile->pickedobjectslevels <= 0;
    if (!pda) return;
    if (score) {
        score->setTotal(profile->levelscore);
        score->perfectSearchThreshold = levelObjectCount();
        score->perfectSearchCounter = profile->perfectsearch;
    }
    if (pda->clock) {
        // A wide limit over the whole list; enterMap replaces it with the current level's own time
        // in the adventure.
        pda->clock->limit = levelList->totalTime() + 1800.0f;
        pda->clock->setElapsed(elapsed);
    }
    hidePdaItemTotals();
}

void kelMirelune::afterStartMissionDialog() {
    // Read before the base class runs, so that nothing it does to the profile can change the
    // answer. A first game gets no map text from here.
    const bool firstGame = profile && profile->gamesplayed == 0;
    kelApplication::afterStartMissionDialog();
    if (profile && !firstGame) showMapTextPanel();
}

void kelMirelune::showCurrentLevelOnMap() {
    kelApplication::showCurrentLevelOnMap();
    if (!pda || !profile) return;
    showMapTextPanel();
    if (score) pda->updatePlayerInfo(score->total);
}

// Sets the map screen up from the profile each time it is reached. It first settles the counts of
// the location just left, since the labels shown further down read them, then sets the background,
// the buttons and the text. Without a map or a profile it does nothing; without a panel just the
// counts, the fade and the pause target are handled.
void kelMirelune::enterMap() {
    if (!map || !profile) return;
    fadeDelay = 0.9f;
    showVersionText = false;
    const bool unlimited = profile->playingUnlimited;
    const kelGameMode mode = profile->unlimitedmode;
    if (unlimited && searchArea && !searchArea->sceneKey.empty()) {
        // The location left shows its sets still to find.
        const std::u16string& key = searchArea->sceneKey;
        // The button's name is what follows the first underscore of the scene key: a key "a_b_c"
        // gives "b_c". A key without one updates no button, but the total below is still summed
        // afresh.
        const std::size_t cut = key.find(u'_');
        if (cut != std::u16string::npos) map->setSceneButtonCount(key.substr(cut + 1), profile->locationValue(mode, key), true, false);
        profile->pickedobjectsunlimited = profile->sumLocationValues(mode);
        if (pda) pda->updateValueLabel(kelPdaValueLabel::TotalItemsData);
    }
    if (pda) {
        pda->setFlags(kShown, true);
        if (pda->clock) pda->reapplyRelaxedMode();
        // The recount comes before objects is tested, so the Solve decision rests on the fresh
        // number and not on the one from the last scene.
        if (!unlimited && !pictureGamesReset) {
            if (pda->clock && currentLevel) pda->clock->limit = static_cast<float>(currentLevel->time);
            recountLevelObjects();
            // Every object picked, the level's puzzle waits behind the Solve
            // button, also when its scene was left before its question came.
            if (profile->objects < 1 && currentLevel) solveAvailable = true;
        }
        // The day comes in with its animation only when the map is not
        // reached from a search scene or shown for the first time.
        const bool animate = activeScene != Scene::SearchScene && !(profile->isfirsttimemap && profile->level == 1);
        map->hideAchievementIcons();
        map->hideIcons();
        // Unlimited play and a missing level both use background 1; otherwise the level names its
        // own.
        map->showDayBackground(unlimited || !currentLevel ? 1 : currentLevel->mapbg, animate);
        if (xuiNode* text = kelFindNodeByNameAndType(u"map_unlimitedtext", xuiNodeType::Label, map))
            text->setFlags(kShown, unlimited && mode == kelGameModes::SeekAndFind);
        if (xuiNode* text = kelFindNodeByNameAndType(u"map_text", xuiNodeType::Label, map)) text->setFlags(kShown, !unlimited);
        map->refreshOverlayIcons(levelList, unlimited);

        pda->setClockStopped(true);
        pda->setButtonEnabled(kelPdaButton::Map, false);
        pda->setButtonEnabled(kelPdaButton::Hint, false);
        const bool menus = unlimited || !profile->isfirsttimemap;
        pda->setButtonEnabled(kelPdaButton::Pause, menus);
        pda->setButtonEnabled(kelPdaButton::Menu, menus);
        // solveAvailable may still be true from the adventure, so unlimited play has to rule the
        // button out here. The same result enables and shows it, which keeps a visible button from
        // being dead.
        const bool solve = !unlimited && solveAvailable;
        pda->setButtonEnabled(2, solve);
        pda->setButtonEnabled(kelPdaButton::Shuffle, false);
        pda->setButtonEnabled(kelPdaButton::Undo, false);
        for (std::int32_t button : {kelPdaButton::Menu, kelPdaButton::Pause, kelPdaButton::Hint, kelPdaButton::Map})
            pda->setButtonVisible(button, true);
        pda->setButtonVisible(kelPdaButton::Skip, false);
        pda->setButtonVisible(2, solve);
        pda->setButtonVisible(kelPdaButton::Shuffle, false);
        pda->setButtonVisible(kelPdaButton::Undo, false);
        slideBarsDown(pda);

        if (unlimited) pda->showTextPanelSliding(kelPdaTextPanel::MapUnlimited);
        else if (profile->isfirsttimemap) pda->showTextPanel(kelPdaTextPanel::None);
        else pda->showTextPanelSliding(kelPdaTextPanel::Map);

        pda->setCounterMode(true, true, unlimited);
        showPdaLevelLabels(pda, {kelPdaValueLabel::SceneItems, kelPdaValueLabel::FinalPuzzle, kelPdaValueLabel::BonusGame},
                           unlimited);
        // The full indicators need both conditions: every special item collected and the unlimited
        // modes unlocked.
        const bool full = allSpecialItemsCollected() && profile->areUnlimitedModesUnlocked();
        pda->showSpecialItem1Found(full, true);
        pda->showSpecialItem2Full(full, true);
        if (score) pda->updatePlayerInfo(score->total);
    }
    // Outside the panel's block, so that a pause freezes the map even when there is no panel.
    // enterSearchScene points the same two controls at the search area.
    setPausedNode(pauseButton, unpauseHotSpot, map);
}

// Sets the search screen up for the scene key the area already holds. The area is given the
// profile and the panel before enterScene is called, so that both are in place when the scene
// starts. The panel's part is skipped when there is none.
void kelMirelune::enterSearchScene() {
    if (!searchArea || !profile) return;
    const bool unlimited = profile->playingUnlimited;
    searchArea->profile = profile;
    searchArea->resetFeedback();
    searchArea->sceneState = kelSceneState::Entered;
    searchArea->pda = pda;
    searchArea->enterScene(unlimited, miniGameSceneName() == searchArea->sceneKey);
    fadeDelay = 0.0f;
    const std::u16string& key = searchArea->sceneKey;
    if (currentLevel && unlimited) {
        // In unlimited play objects counts what is left at this one location, in the mode being
        // played. The caption is put in capitals for the panel, and is empty when there is no map.
        profile->objects = profile->locationValue(profile->unlimitedmode, key);
        profile->locationText = capitals(map ? map->sceneButtonCaption(currentLevel->location) : std::u16string());
    }
    // A scene whose list is already empty is complete on arrival. The flag marks that as pending,
    // because no further pick will come to report it.
    if (profile->pickedListSize(key, unlimited) == 0) {
        searchArea->sceneCompletePending = true;
        if (unlimited) searchArea->clearListSlots();
    }
    if (map) map->hideAchievementIcons();
    if (pda) {
        pda->setFlags(kShown, true);
        if (pda->clock) pda->reapplyRelaxedMode();
        // The first search waits for its instructions.
        const bool firstSearch = profile->isfirsttimeeyespy;
        // One flag governs three things: on the first search the clock stands still and the Map
        // and Hint buttons stay disabled. They must change together, or time would run while the
        // player cannot use them.
        pda->setClockStopped(firstSearch);
        if (score) {
            // Both speed bonuses fall back to their minimum on each entry, so a bonus built up in
            // one scene is not carried to the next.
            score->stdSpeedBonus = score->constants.kStdSpeedBonusMin;
            score->searchSpeedBonus = score->constants.kISpySpeedBonusMin;
            score->perfectSearchCounter = profile->perfectsearch;
        }
        pda->setButtonVisible(kelPdaButton::Hint, true);
        pda->setButtonVisible(kelPdaButton::Shuffle, false);
        pda->setButtonVisible(kelPdaButton::Undo, false);
        pda->setButtonVisible(2, !unlimited && solveAvailable);
        pda->setButtonVisible(kelPdaButton::Map, true);
        pda->setButtonVisible(kelPdaButton::Skip, false);
        pda->setButtonEnabled(kelPdaButton::Map, !firstSearch);
        pda->setButtonEnabled(kelPdaButton::Hint, !firstSearch);
        pda->setButtonEnabled(kelPdaButton::Shuffle, false);
        pda->setButtonEnabled(kelPdaButton::Undo, false);
        if (unlimited) pda->showSpecialItem1Found(true, true);
        else pda->onSpecialItem1Found(key, 0, true);
        slideBarsDown(pda);
        pda->showTextPanel(kelPdaTextPanel::None);
        pda->setCounterMode(false, true, unlimited);
        showPdaLevelLabels(pda, {kelPdaValueLabel::FinalPuzzle, kelPdaValueLabel::BonusGame}, unlimited);
    }
    // The screen around the area and the panel start hidden in the main
    // document; the scene change shows and hides only the area.
    if (xuiNode* screen = searchArea->getParent()) screen->setFlags(kShown, true);
    setPausedNode(pauseButton, unpauseHotSpot, searchArea);
}

// Swaps the level list for the one the profile asks for. The old list is released first because
// currentLevel points into it, so if the new one cannot be taken the game is left with no list and
// no level. Here select becomes the resume argument of selectCurrentLevel.
void kelMirelune::loadLevels(bool select) {
    if (!profile) return;
    releaseLevelList();
    if (!profile->playingUnlimited) {
        // The file name carries the number in levels: 2 gives levels2.xui.
        if (takeLevelList(u"levels" + fromAscii(std::to_string(profile->levels)) + u".xui")) selectCurrentLevel(select);
        return;
    }
    if (!takeLevelList(u"unlimited.xui")) return;
    const kelGameMode mode = profile->unlimitedmode;
    // The order counts: the locations get their starting values, saved ones are then parsed over
    // them, and the total is summed after both. Summing earlier would ignore the saved progress,
    // and the map below would disagree with the panel.
    profile->initLocationValues(dynamic_cast<kelLevels*>(levelList), mode);
    if (!profile->setsinlocations.empty()) profile->parseLocationValues(profile->setsinlocations, mode);
    profile->pickedobjectsunlimited = profile->sumLocationValues(mode);
    if (map) {
        map->resetSceneButtons();
        map->markLevelsScenesDone(levelList, true);
        map->showLocationValues(1, mode);
    }
    showModeCounters(profile->unlimitedTime(mode), profile->unlimitedScore(mode));
    hidePdaItemTotals();
}

// The number is padded to two digits: 7 loads mahjong07.msg, 12 loads mahjong12.msg.
void kelMirelune::loadBonusLevel(std::int32_t number) { loadMahjongLevel(kelFormat(u"mahjong%02d.msg", {number})); }

void kelMirelune::beginLevel(bool flag) {
    if (currentLevel) startLevel(flag, true);
}

void kelMirelune::updateSceneCursor() {
    // A hand over a map location that still has something to find.
    if (dialogState != DialogState::None || gamePaused || !pda || !cursor || !map || fadeInProgress || activeScene != Scene::Map ||
        achievementPanelShown)
        return;
    xuiContainer* list = map->scenes();
    if (!list) return;
    // The buttons stand in the list's space.
    const xuiPoint mouse = xuiGetMousePosition();
    // The pointer is brought into the list's space by subtracting its origin: a pointer at x 300
    // over a list at x 40 is tested at 260.
    const xuiRect origin = list->getRect(true);
    for (std::int32_t i = list->childCount() - 1; i >= 0; --i) {
        auto* button = dynamic_cast<kelSceneButton*>(list->childAt(i));
        // A button with nothing left is passed over, so one lying beneath it can still bring up
        // the hand.
        if (!button || button->number <= 0) continue;
        kelPickingTraversal picking;
        if (picking.pickSafe(-1, button, mouse.x - origin.x, mouse.y - origin.y)) {
            cursor->setSystemCursor(u"hand");
            return;
        }
    }
}

// ---- completion ------------------------------------------------------------------

void kelMirelune::onAllObjectsPicked() {
    // A false result means there is nothing to report. Past this line profile and searchArea are
    // used unchecked, so both must be set when the call returns true.
    if (!beginAllPickedReport(nullptr)) return;
    kelLeaveDialog* dialog = nullptr;
    // With no objects left here, the level's remainder decides: 0 offers the puzzle, anything more
    // reports this scene alone. With objects left but no open list slot, the scene's report is
    // used as well. In the remaining case the dialog passed on is null.
    if (profile->objects == 0) dialog = levelObjectsRemaining() == 0 ? itemsPickedSolvePuzzleDlg : allObjectsPickedDlg;
    else if (searchArea->countOpenListSlots() == 0) dialog = allObjectsPickedDlg;
    showAllPickedDialog(dialog);
}

// Books one finished set. The two modes count in opposite directions: unlimited play lowers
// pickedobjectsunlimited, which holds what is still to find, while the adventure raises
// pickedobjectslevels. The lower bound of 0 keeps a repeated report from driving a counter
// negative.
void kelMirelune::onSearchSetDone(kelEyeSpySet* set) {
    if (!set || !profile || !searchArea) return;
    if (profile->playingUnlimited) {
        searchArea->queueReplacementSet(set);
        profile->objects = std::max(profile->objects - 1, 0);
        // A save or the scene's leave may have counted the pick already.
        if (!set->pickCounted) profile->pickedobjectsunlimited = std::max(profile->pickedobjectsunlimited - 1, 0);
        if (pda) {
            pda->updateValueLabel(kelPdaValueLabel::ItemsData);
            pda->updateValueLabel(kelPdaValueLabel::TotalItemsData);
        }
        return;
    }
    checkScoreMilestones();
    // Here pickCounted guards both counters, unlike in unlimited play, where objects drops for
    // each set and just the total is guarded.
    if (!set->pickCounted) {
        profile->pickedobjectslevels += 1;
        profile->objects = std::max(profile->objects - 1, 0);
    }
    if (pda) pda->updateValueLabel(kelPdaValueLabel::ItemsData);
    profile->gemhint = std::min(profile->gemhint + 1, kelPlayerProfile::kMaxSpecialItemHint);
    // Once per player: the hint counter is saved and never lowered.
    if (profile->gemhint == 5 && profile->specialitem1 == 0 && profile->mission == 1 && profile->levels == 1 &&
        profile->level == 1)
        showFindSpecialItemsHint();
}

void kelMirelune::onSpecialItemTarget(std::int32_t x, std::int32_t y, xuiNode* item) {
    auto* special = dynamic_cast<kelSpecialItem1*>(item);
    // The target is set only when the panel has an image for this scene; the points are added in
    // any case, as long as there is a score.
    if (profile && pda && special && searchArea) {
        // The item flies into the panel's indicator.
        if (xuiImage* image = pda->findSpecialItem1Image(searchArea->sceneKey)) special->collectTarget = image->getRect(false);
    }
    if (score) score->addSpecialItem1(x, y);
}

void kelMirelune::onSpecialItemFound(std::int32_t animationEnded, xuiNode* item) {
    if (!profile || !pda || !searchArea) return;
    const std::u16string& scene = searchArea->sceneKey;
    if (currentLevel) {
        // Two items per scene is the most a level can hold: with 3 scenes the counter stops at 6.
        // The player's total is capped separately by specialItem1Total.
        const std::int32_t levelMost = 2 * static_cast<std::int32_t>(currentLevel->scenes.size());
        profile->levelspecialitem1 = std::min(profile->levelspecialitem1 + 1, levelMost);
        profile->specialitem1 = std::min(profile->specialitem1 + 1, profile->specialItem1Total);
        profile->recordSpecialItemPickup(0, scene, item);
    }
    // Tested after the count has gone up, so the fifth and the twenty-fifth item trigger on their
    // own pickup. If the count stays at such a value, unlockAchievement ignores the repeat.
    if (profile->specialitem1 == 5) unlockAchievement(0);
    if (profile->specialitem1 == 25) unlockAchievement(1);
    if (animationEnded) {
        pda->showSpecialItem1Found(true, true);
        pda->onSpecialItem1Found(scene, 1, true);
        pda->updateValueLabel(kelPdaValueLabel::SpecialItem1PickedData);
        onSpecialItem1Collected();
    } else if (allSpecialItemsCollected()) {
        // Taken on the way out: no notice, but the last one still unlocks both modes.
        profile->isunlimitedsafunlocked = true;
        profile->isunlimitedbonusunlocked = true;
        if (score) score->setTotal(score->total + score->constants.kUnlockedUnlimited);
    }
    // Last, so that the milestones are checked against the counts and points this item has just
    // changed.
    checkScoreMilestones();
}

void kelMirelune::completeAdventure() { finishAdventure(false); }

}  // namespace kel
