#include "src/kelMirelune.h"

#include <algorithm>

#include "engine/Exception.h"
#include "engine/xuiContainer.h"
#include "engine/xuiImage.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiTexture.h"
#include "src/kelEyeSpyArea.h"
#include "src/kelLeaveDialog.h"
#include "src/kelLevel.h"
#include "src/kelMahjongGame.h"
#include "src/kelMirelunePda.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelMissionDialog.h"
#include "src/kelMissionLevels.h"
#include "src/kelNodeTypes.h"
#include "src/kelScore.h"
#include "src/kelSpecialItem1.h"

namespace kel {

kelMirelune kelApplicationInstance;

namespace {

xuiImage* findImage(xuiNode* root, std::u16string_view id) {
    return static_cast<xuiImage*>(xuiNodeSearchTraversal::findByIdSafe(root, xuiNodeType::Image, id));
}

}  // namespace

kelMirelune::kelMirelune() = default;
kelMirelune::~kelMirelune() = default;

void kelMirelune::loadSplashScreens() {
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

void kelMirelune::bindDialogs() {
    for (const kelDialogSlot& slot : kelDialogSlots()) this->*slot.member = findDialog(slot.id);
    // The click-to-close panels only need the application.
    for (const char16_t* id : {u"startmissiondlg", u"endmissiondlg"}) {
        if (auto* panel = dynamic_cast<kelMissionDialog*>(kelFindNodeByNameAndType(id, kelNodeType::MissionDialog, mainDocument)))
            panel->setApplication(this);
    }
}

// ---- achievements, the level, the map and the modes ----------------------------

void kelMirelune::unlockAchievement(std::int32_t) {}
void kelMirelune::showAchievementPanel(bool) {}
void kelMirelune::onSpecialItem1Collected() {}
void kelMirelune::selectCurrentLevel(bool) {}
void kelMirelune::afterStartMissionDialog() {}
void kelMirelune::showCurrentLevelOnMap() {}
void kelMirelune::enterMap() {}
void kelMirelune::enterSearchScene() {}
void kelMirelune::loadLevels(bool) {}
void kelMirelune::loadBonusSeries(bool) {}
void kelMirelune::startBonusLevel() {}
void kelMirelune::beginLevel(bool) {}

void kelMirelune::updateSceneCursor() {
    // The map's scene buttons set the hand; there is no map before the main document.
}

// ---- completion ------------------------------------------------------------------

void kelMirelune::onAllObjectsPicked() {
    if (!beginAllPickedReport(nullptr)) return;
    kelLeaveDialog* dialog = nullptr;
    if (profile->objects == 0) dialog = levelObjectsRemaining() == 0 ? itemsPickedSolvePuzzleDlg : allObjectsPickedDlg;
    else if (searchArea->countOpenListSlots() == 0) dialog = allObjectsPickedDlg;
    showAllPickedDialog(dialog);
}

void kelMirelune::onSearchSetDone(kelEyeSpySet* set) {
    if (!set || !profile || !searchArea) return;
    if (profile->playingUnlimited) {
        searchArea->queueReplacementSet(set);
        profile->objects = std::max(profile->objects - 1, 0);
        profile->pickedobjectsunlimited = std::max(profile->pickedobjectsunlimited - 1, 0);
        if (pda) {
            pda->updateValueLabel(kelPdaValueLabel::ItemsData);
            pda->updateValueLabel(kelPdaValueLabel::TotalItemsData);
        }
        return;
    }
    checkScoreMilestones();
    profile->pickedobjectslevels += 1;
    profile->objects = std::max(profile->objects - 1, 0);
    if (pda) pda->updateValueLabel(kelPdaValueLabel::ItemsData);
    profile->gemhint = std::min(profile->gemhint + 1, kelPlayerProfile::kMaxSpecialItemHint);
    // Once per player: the hint counter is saved and never lowered.
    if (profile->gemhint == 5 && profile->specialitem1 == 0 && profile->mission == 1 && profile->levels == 1 &&
        profile->level == 1)
        showFindSpecialItemsHint();
}

void kelMirelune::onSpecialItemTarget(std::int32_t x, std::int32_t y, xuiNode* item) {
    auto* special = dynamic_cast<kelSpecialItem1*>(item);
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
        const std::int32_t levelMost = 2 * static_cast<std::int32_t>(currentLevel->scenes.size());
        profile->levelspecialitem1 = std::min(profile->levelspecialitem1 + 1, levelMost);
        profile->specialitem1 = std::min(profile->specialitem1 + 1, profile->specialItem1Total);
        profile->recordSpecialItemPickup(0, scene, item);
    }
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
    checkScoreMilestones();
}

void kelMirelune::completeAdventure() { finishAdventure(false); }

}  // namespace kel
