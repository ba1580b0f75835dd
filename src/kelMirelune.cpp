#include "src/kelMirelune.h"

#include "engine/Exception.h"
#include "engine/xuiContainer.h"
#include "engine/xuiImage.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiTexture.h"
#include "src/kelMahjongGame.h"
#include "src/kelMissionDialog.h"
#include "src/kelMissionLevels.h"
#include "src/kelNodeTypes.h"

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
    const kelNodesById dialogs(xuiNodeType::Dialog, mainDocument);
    for (const kelDialogSlot& slot : kelDialogSlots()) this->*slot.member = placeDialog(dialogs.find(slot.id));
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

void kelMirelune::onAllObjectsPicked() {}
void kelMirelune::onSearchSetDone(kelEyeSpySet*) {}
void kelMirelune::onSpecialItemTarget(std::int32_t, std::int32_t, xuiNode*) {}
void kelMirelune::onSpecialItemFound(std::int32_t, xuiNode*) {}
void kelMirelune::completeAdventure() {}

}  // namespace kel
