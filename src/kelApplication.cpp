#include "src/kelApplication.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <type_traits>
#include <utility>

#include "engine/Exception.h"
#include "engine/Utf.h"
#include "engine/nblPath.h"
#include "engine/xuiButton.h"
#include "engine/xuiCheckbox.h"
#include "engine/xuiSFX.h"
#include "engine/xuiSlider.h"
#include "engine/xuiContainer.h"
#include "engine/xuiCursor.h"
#include "engine/xuiEvent.h"
#include "engine/xuiEventTraversal.h"
#include "engine/xuiFont.h"
#include "engine/xuiImage.h"
#include "engine/xuiInvalidateTraversal.h"
#include "engine/xuiLabel.h"
#include "engine/xuiMusicPlayer.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiPickingTraversal.h"
#include "engine/xuiRenderContext.h"
#include "engine/xuiRenderingTraversal.h"
#include "engine/xuiTexture.h"
#include "engine/xuiUpdateTraversal.h"
#include "engine/xuiUse.h"
#include "engine/xuiXMLParser.h"
#include "engine/xuicmnXMLExtension.h"

#include "engine/gfvfs.h"
#include "engine/xuiFrame.h"
#include "src/kelAllButton.h"
#include "src/kelBlockPuzzleGame.h"
#include "src/kelClock.h"
#include "src/kelEditBox.h"
#include "src/kelEyeSpyArea.h"
#include "src/kelEyeSpyImage.h"
#include "src/kelEyeSpyPlaylist.h"
#include "src/kelEyeSpySet.h"
#include "src/kelFinalJigSawGame.h"
#include "src/kelFinalPuzzle.h"
#include "src/kelFinalSilhouettePuzzle.h"
#include "src/kelHScoreTable.h"
#include "src/kelHighScoreFile.h"
#include "src/kelHiddenItem.h"
#include "src/kelHint.h"
#include "src/kelJigSawGame.h"
#include "src/kelJigSawGameScrollBox.h"
#include "src/kelLeaveDialog.h"
#include "src/kelLevel.h"
#include "src/kelListBox.h"
#include "src/kelMahjongGame.h"
#include "src/kelMainMenu.h"
#include "src/kelMatchThreeGame.h"
#include "src/kelMatchThreeGameBoard.h"
#include "src/kelMatchTwoGame.h"
#include "src/kelMatchTwoGameBoard.h"
#include "src/kelMiniGameDoors.h"
#include "src/kelMireluneMap.h"
#include "src/kelMirelunePda.h"
#include "src/kelMireluneSceneButton.h"
#include "src/kelMireluneWinContainer.h"
#include "src/kelMissionDialog.h"
#include "src/kelMissionLevels.h"
#include "src/kelMissions.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelPauseButton.h"
#include "src/kelPlaceGame.h"
#include "src/kelPlayerOnList.h"
#include "src/kelQuitButton.h"
#include "src/kelRadioButton.h"
#include "src/kelSavedDocument.h"
#include "src/kelScore.h"
#include "src/kelSimonSaysGame.h"
#include "src/kelSpecialItem1.h"
#include "src/kelSpotDiffGame.h"
#include "src/kelTileGame.h"
#include "src/kelTileRotGame.h"
#include "src/kelUnpauseHotSpot.h"
#include "src/kelWordSearchGame.h"
#include "src/kelXMLExtension.h"

namespace kel {

std::u16string kelNumberSeparator = u",";

namespace {

constexpr std::uint32_t kShowFlags = xuiNodeFlags::Update | xuiNodeFlags::Render | xuiNodeFlags::Events;
constexpr std::uint32_t kAllFlags = kShowFlags | xuiNodeFlags::Traverse;

bool hasPicture(const xuiImage* image) {
    return image && image->getTexture() && image->getTexture()->getTexture();
}

// A file named as the archive or data folder holds it that is not there. A
// disk path (the save folder's files) is read as it is: missing, it gives
// nothing there without asking.
bool entryMissing(const std::u16string& path) {
    const bool onDisk = !path.empty() && (path[0] == u'/' || path.find(u':') != std::u16string::npos);
    return !onDisk && !gfvfsExists(path.c_str());
}

// Takes a node out of the root group, when it is there, and deletes it.
void dropFromRoot(xuiDocument& root, xuiNode* node) {
    if (node && node->getParent() == &root) (void)root.removeChild(node);
}

}  // namespace

kelApplication::kelApplication() = default;
kelApplication::~kelApplication() = default;

// ---- start-up -------------------------------------------------------------

std::u16string kelApplication::resolveDataPath(const std::u16string& name, bool raw) const {
    if (raw || exeFolder.empty()) return name;
    return nblJoinPath(exeFolder, name);
}

void kelApplication::loadConfig() {
    xmlConfigParser config;
    if (!config.load(resolveDataPath(u"config.xml", false))) return;
    // Once a configuration exists, an absent separator means no grouping marks.
    kelNumberSeparator.clear();
    std::u16string company;
    if (config.getString(u"distributorname", company) && !company.empty()) options.company = company;
    config.getBool(u"fullscreen", options.fullscreen);
    config.getBool(u"relaxedmode", options.relaxedmode);
    std::int32_t value = 0;
    if (config.getInt(u"musicvol", value)) options.soundmusic = value;
    if (config.getInt(u"sfxvol", value)) options.soundvolume = value;
    config.getString(u"numberseparator", kelNumberSeparator);
}

void kelApplication::loadOptions() { options.load(nblJoinPath(options.dataFolder(), u"options.vko")); }

bool kelApplication::start() {
    loadSplashScreens();
    // Until the screen states drive the splash chain, the first screen is
    // simply shown.
    kelScreenId first = nextSplashScreen();
    requestedScreen = first;
    xuiNode* shown = nullptr;
    switch (first) {
    case 1: shown = distributorSplash; break;
    case 2: shown = publisherSplash; break;
    case 3: shown = makerSplash; break;
    case 4: shown = titleBack; break;
    case 5: shown = titleContainer; break;
    default: break;
    }
    if (shown) {
        shown->setFlags(kAllFlags, true);
        previousScreen = currentScreen;
        currentScreen = first;
    }
    root.invalidateAll();
    return true;
}

kelScreenId kelApplication::nextSplashScreen() const {
    auto titleOrMenu = [&]() -> kelScreenId {
        if (titleBack) return 4;
        if (titleContainer) return 5;
        return 0;  // the main menu comes with the main document
    };
    if (currentScreen == 1) {
        if (publisherSplash) return 2;
        if (makerSplash) return 3;
        return titleOrMenu();
    }
    if (hasPicture(distributorSplash)) return 1;
    if (hasPicture(publisherSplash)) return 2;
    if (hasPicture(makerSplash)) return 3;
    return titleOrMenu();
}

void kelApplication::loadSplashScreens() {
    std::unique_ptr<xuiDocument> document = loadDocument(u"splashscreens.xui");
    if (!document) throw ArgumentNullException(site::AppSplash);
    splashDocument = document.get();
    xuiNode* doc = splashDocument;
    publisherSplash = static_cast<xuiImage*>(xuiNodeSearchTraversal::findById(doc, xuiNodeType::Image, u"publisher"));
    distributorSplash =
        static_cast<xuiImage*>(xuiNodeSearchTraversal::findById(doc, xuiNodeType::Image, u"distributor"));
    makerSplash = static_cast<xuiImage*>(xuiNodeSearchTraversal::findById(doc, xuiNodeType::Image, u"vandrelsplash"));
    // One of the numbered titles, chosen at random.
    seedRandom();
    auto* titles =
        static_cast<xuiContainer*>(xuiNodeSearchTraversal::findById(doc, xuiNodeType::Container, u"titles"));
    if (titles) {
        std::int32_t n = 0;
        for (std::int32_t i = 0; i < titles->childCount(); ++i)
            if (titles->childAt(i) && titles->childAt(i)->isA(xuiNodeType::Container)) ++n;
        if (n > 0) {
            std::u16string k = fromAscii(std::to_string(crtRand() % n + 1));
            titleBack = static_cast<xuiImage*>(
                xuiNodeSearchTraversal::findById(titles, xuiNodeType::Image, u"titleback" + k));
            titleContainer = static_cast<xuiContainer*>(
                xuiNodeSearchTraversal::findById(titles, xuiNodeType::Container, u"title" + k));
            if (titleContainer)
                titleOverlay = static_cast<xuiImage*>(
                    xuiNodeSearchTraversal::findById(titleContainer, xuiNodeType::Image, u"titleoverlay"));
        }
    }
    centreSplashPictures();
    root.addChild(std::move(document));
}

void kelApplication::centreSplashPictures() {
    for (xuiImage* image : {distributorSplash, publisherSplash}) {
        if (!image || !image->getTexture()) continue;
        image->setPosition((1024 - image->getTexture()->width()) / 2, (768 - image->getTexture()->height()) / 2);
    }
}

// ---- documents --------------------------------------------------------------

std::unique_ptr<xuiDocument> kelApplication::loadDocument(const std::u16string& path) {
    return loadDocument(path, &texts);
}

std::unique_ptr<xuiDocument> kelApplication::loadDocument(const std::u16string& path, const xmlStringTable* table) {
    // A missing file gives null; only a damaged one raises its error.
    if (path.empty() || entryMissing(path)) return nullptr;
    xuiXMLParser parser;
    parser.setStringTable(table);
    parser.addExtension(std::make_unique<xuicmnXMLExtension>());
    parser.addExtension(std::make_unique<kelXMLExtension>());
    return parser.loadDocument(path);
}

void kelApplication::releaseSplashScreens() {
    if (!splashDocument) return;
    for (xuiImage** part : {&titleBack1, &titleBackTop, &titleBackBottom, &titleOverlay, &fogOverlay}) {
        dropFromRoot(root, *part);
        *part = nullptr;
    }
    dropFromRoot(root, splashDocument);
    splashDocument = nullptr;
    distributorSplash = publisherSplash = makerSplash = nullptr;
    titleContainer = nullptr;
    titleBack = nullptr;
}

void kelApplication::releaseMainDocument() {
    if (mainDocument) {
        // The levels stand in the main document's screens: they go first.
        releaseAllLevels();
        releasePlayerProfile();  // it lives in the map
        unbindMainDocument();
        dropFromRoot(root, mainDocument);
        mainDocument = nullptr;
    }
    cursor.reset();
    mainDocumentName.clear();
    root.invalidateAll();
}

void kelApplication::unbindMainDocument() {
    for (kelLevelSlot* slot : {&sceneObjects, &scenePlayList, &spotDiffLevel, &tileLevel, &tileRotLevel,
                               &wordSearchLevel, &matchThreeLevel, &blockPuzzleLevel, &simonSaysLevel, &mahjongLevel,
                               &placeLevel, &jigSawLevel, &finalJigSawLevel})
        slot->unbind();
    searchArea = nullptr;
    spotDiffGame = nullptr;
    tileGame = nullptr;
    tileRotGame = nullptr;
    wordSearchGame = nullptr;
    matchTwoBoard = nullptr;
    matchTwoGame = nullptr;
    matchThreeGame = nullptr;
    blockPuzzleGame = nullptr;
    simonSaysGame = nullptr;
    mahjongGame = nullptr;
    placeGame = nullptr;
    jigSawGame = nullptr;
    jigSawTray = nullptr;
    finalJigSawGame = nullptr;
    finalJigSawTray = nullptr;
    finalSilhouettePuzzle = nullptr;
    finalPuzzle = nullptr;
    map = nullptr;
    debugFont = nullptr;
    musicPlayer = nullptr;
    mainMenu = nullptr;
    mainMenuLink = nullptr;
    listBox = nullptr;
    nameEditBox = nullptr;
    minimizeImage = nullptr;
    pda = nullptr;
    miniGameDoors = nullptr;
    score = nullptr;
    pauseButton = nullptr;
    unpauseHotSpot = nullptr;
    winContainer = nullptr;
    winContainer2 = nullptr;
    missionSummary = nullptr;
    highScoreTable = nullptr;
    hintButton = nullptr;
#define KEL_DIALOG_FORGET(id) id = nullptr;
    KEL_DIALOG_IDS(KEL_DIALOG_FORGET)
#undef KEL_DIALOG_FORGET
}

void kelApplication::releaseAllLevels() {
    releaseFinalSilhouetteLevel();
    releaseFinalPuzzleLevel();
    releaseFinalJigsawLevel();
    releaseJigsawLevel();
    releaseScene();
    releaseSpotDifferenceLevel();
    releaseTileSwapLevel();
    releaseTileRotationLevel();
    releaseWordSearchLevel();
    releasePairsLevel();
    releaseMatchThreeLevel();
    releaseBlocksLevel();
    releaseMemorySequenceLevel();
    releaseMahjongLevel();
    releasePlacementLevel();
}

void kelApplication::shutdown() {
    screenTexture.reset();
    // The profile node is the profile document's: only taken out of the summary.
    if (missionSummary) (void)kelDetachNode(kelFindNodeByType(kelNodeType::MirelunePlayerProfile, missionSummary)).release();
    players.clear();
    releaseLevelList();
    releaseAllLevels();
    releasePlayerProfile();
    releaseSplashScreens();
    releaseMainDocument();
}

// ---- texts and the main document ---------------------------------------------

namespace {

// A string table that the game cannot run without: a missing or bad file ends it.
void loadRequiredStrings(xmlStringTable& table, const std::u16string& section, const std::u16string& path,
                         const ErrorSite& site) {
    xmlStringParser parser(&table);
    if (entryMissing(path) || !parser.load(section, path)) throw Exception(site);
}

// The node as T when it is one (and answers its type), else null.
template <class T>
T* nodeAs(xuiNode* node) {
    return dynamic_cast<T*>(node);
}

template <class T>
T* linked(T* node, kelApplication* app) {
    if constexpr (std::is_base_of_v<kelApplicationLink, T>) {
        if (node) node->setApplication(app);
    }
    return node;
}

}  // namespace

xuiNode* kelFindNodeByType(std::int32_t type, xuiNode* root) {
    return xuiNodeSearchTraversal::findFirstOfTypeSafe(root, type);
}

xuiNode* kelFindNodeByNameAndType(const std::u16string& id, std::int32_t type, xuiNode* root) {
    if (xuiNode* found = xuiNodeSearchTraversal::findByIdSafe(root, type, id)) return found;
    // Resources read inside a container are kept by the document, not by the tree.
    if (auto* document = dynamic_cast<xuiXMLDocument*>(root)) {
        for (const auto& orphan : document->orphans())
            if (xuiNode* found = xuiNodeSearchTraversal::findByIdSafe(orphan.get(), type, id)) return found;
    }
    return nullptr;
}

void kelFindAllNodesOfType(std::int32_t type, xuiNode* root, std::vector<xuiNode*>& out) {
    xuiNodeSearchTraversal::findAllOfTypeSafe(out, root, type);
}

bool kelApplication::loadTextsAndScoring() {
    loadRequiredStrings(texts, u"main", u"strings.xml", site::AppStrings);
    loadMainDocument();
    if (score) score->loadScoring(u"scoring.xml");
    return true;
}

void kelApplication::loadMainDocument() { bindMainDocument(mainDocumentName.empty() ? u"envs.vke" : mainDocumentName); }

void kelApplication::bindMainDocument(const std::u16string& name) {
    releaseMainDocument();
    std::unique_ptr<xuiDocument> document = loadDocument(name);
    if (document) {
        mainDocumentName = name;
        mainDocument = document.get();
        root.addChild(std::move(document));
        (void)root.insertChild(0, root.removeChild(mainDocument));  // drawn first, under every later screen
        bindNodes();
        loadHighScores();
    }
    loadPlayerList();
    root.invalidateAll();
}

void kelApplication::bindNodes() {
    xuiNode* doc = mainDocument;
    auto first = [&](std::int32_t type) { return kelFindNodeByType(type, doc); };
    auto byId = [&](const char16_t* id, std::int32_t type, xuiNode* under) {
        return kelFindNodeByNameAndType(id, type, under);
    };

    minimizeImage = nodeAs<xuiImage>(byId(u"minimize", xuiNodeType::Image, doc));
    if (minimizeImage) minimizeImage->setFlags(xuiNodeFlags::Render, options.fullscreen);
    musicPlayer = nodeAs<xuiMusicPlayer>(first(xuiNodeType::MusicPlayer));
    if (std::unique_ptr<xuiNode> taken = kelDetachNode(first(xuiNodeType::Cursor))) {
        if (auto* shape = dynamic_cast<xuiCursor*>(taken.get())) {
            (void)taken.release();
            cursor.reset(shape);
        }
    }
    mainMenu = linked(nodeAs<kelMainMenu>(first(kelNodeType::MainMenu)), this);
    if (mainMenu) mainMenuLink = mainMenu->link;
    map = linked(nodeAs<kelMireluneMap>(first(kelNodeType::MireluneMap)), this);
    searchArea = linked(nodeAs<kelEyeSpyArea>(first(kelNodeType::EyeSpyArea)), this);
    if (searchArea) searchArea->bindFeedbackAnimations();
    pauseButton = linked(nodeAs<kelPauseButton>(first(kelNodeType::PauseButton)), this);
    unpauseHotSpot = linked(nodeAs<kelUnpauseHotSpot>(first(kelNodeType::UnpauseHotSpot)), this);
    sceneObjects.bind(first(kelNodeType::EyeSpyObjects));
    scenePlayList.bind(first(kelNodeType::EyeSpyPlaylist));
    spotDiffLevel.bind(first(kelNodeType::SpotDiffObjects));
    spotDiffGame = linked(nodeAs<kelSpotDiffGame>(first(kelNodeType::SpotDiffGame)), this);
    if (spotDiffGame) spotDiffGame->bindAnimations();
    tileLevel.bind(first(kelNodeType::TileGameObjects));
    tileGame = linked(nodeAs<kelTileGame>(first(kelNodeType::TileGame)), this);
    tileRotLevel.bind(first(kelNodeType::TileRotGameObjects));
    tileRotGame = linked(nodeAs<kelTileRotGame>(first(kelNodeType::TileRotGame)), this);
    wordSearchLevel.bind(first(kelNodeType::WordSearchGameTiles));
    wordSearchGame = linked(nodeAs<kelWordSearchGame>(first(kelNodeType::WordSearchGame)), this);
    matchTwoBoard = linked(nodeAs<kelMatchTwoGameBoard>(first(kelNodeType::MatchTwoGameBoard)), this);
    matchTwoGame = linked(nodeAs<kelMatchTwoGame>(first(kelNodeType::MatchTwoGame)), this);
    matchThreeLevel.bind(first(kelNodeType::MatchThreeGameBoard));
    matchThreeGame = linked(nodeAs<kelMatchThreeGame>(first(kelNodeType::MatchThreeGame)), this);
    // The tuning file is optional: without it the game keeps its defaults.
    if (matchThreeGame && !entryMissing(u"match3.xml")) matchThreeGame->loadTuning(u"match3.xml");
    blockPuzzleLevel.bind(first(kelNodeType::BlockPuzzleGameBoard));
    blockPuzzleGame = linked(nodeAs<kelBlockPuzzleGame>(first(kelNodeType::BlockPuzzleGame)), this);
    simonSaysLevel.bind(first(kelNodeType::SimonSaysGameObjects));
    simonSaysGame = linked(nodeAs<kelSimonSaysGame>(first(kelNodeType::SimonSaysGame)), this);
    mahjongLevel.bind(first(kelNodeType::MahjongGameBoard));
    mahjongGame = linked(nodeAs<kelMahjongGame>(first(kelNodeType::MahjongGame)), this);
    placeLevel.bind(first(kelNodeType::PlaceGameObjects));
    placeGame = linked(nodeAs<kelPlaceGame>(first(kelNodeType::PlaceGame)), this);
    if (placeGame) placeGame->bindAnimations();
    jigSawLevel.bind(byId(u"jswgamepuzzle", kelNodeType::JigSawGamePuzzle, doc));
    jigSawGame = linked(nodeAs<kelJigSawGame>(first(kelNodeType::JigSawGame)), this);
    jigSawTray = nodeAs<kelJigSawGameScrollBox>(byId(u"jswgamescrollbox", kelNodeType::JigSawGameScrollBox, jigSawGame));
    finalJigSawLevel.bind(byId(u"finaljswgamepuzzle", kelNodeType::JigSawGamePuzzle, doc));
    finalJigSawGame = linked(nodeAs<kelFinalJigSawGame>(first(kelNodeType::FinalJigSawGame)), this);
    finalJigSawTray =
        nodeAs<kelJigSawGameScrollBox>(byId(u"finaljswgamescrollbox", kelNodeType::JigSawGameScrollBox, finalJigSawGame));
    finalSilhouettePuzzle = linked(nodeAs<kelFinalSilhouettePuzzle>(first(kelNodeType::FinalSilhouettePuzzle)), this);
    finalPuzzle = nodeAs<kelFinalPuzzle>(first(kelNodeType::FinalPuzzle));
    if (finalPuzzle) {
        finalPuzzle->finalJigSawGame = finalJigSawGame;
        finalPuzzle->finalJigSawTray = finalJigSawTray;
        linked(finalPuzzle, this);
        finalPuzzle->bindSuccessAnimation();
    }
    hintButton = linked(nodeAs<kelHint>(byId(u"hintbutton", kelNodeType::Hint, doc)), this);
    if (hintButton && searchArea) searchArea->hintButton = hintButton;
    linked(nodeAs<kelClock>(first(kelNodeType::Clock)), this);
    listBox = linked(nodeAs<kelListBox>(first(kelNodeType::ListBox)), this);
    nameEditBox = linked(nodeAs<kelEditBox>(first(kelNodeType::EditBox)), this);
    linked(nodeAs<kelQuitButton>(first(kelNodeType::QuitButton)), this);
    beforeBindDialogs();
    bindDialogs();
    std::vector<xuiNode*> all;
    kelFindAllNodesOfType(kelNodeType::AllButton, doc, all);
    for (xuiNode* node : all) linked(nodeAs<kelAllButton>(node), this);
    kelFindAllNodesOfType(kelNodeType::MireluneSceneButton, doc, all);
    for (xuiNode* node : all) linked(nodeAs<kelMireluneSceneButton>(node), this);
    pda = linked(nodeAs<kelMirelunePda>(first(kelNodeType::MirelunePda)), this);
    if (pda) {
        pda->setRelaxedMode(options.relaxedmode);
        score = linked(pda->score, this);
        pda->placePenaltyTexts();
    }
    miniGameDoors = linked(nodeAs<kelMiniGameDoors>(first(kelNodeType::MiniGameDoors)), this);
    winContainer = nodeAs<kelMireluneWinContainer>(byId(u"wincontainer", kelNodeType::MireluneWinContainer, doc));
    winContainer2 = nodeAs<kelMireluneWinContainer>(byId(u"wincontainer2", kelNodeType::MireluneWinContainer, doc));
    for (kelMireluneWinContainer* panel : {winContainer, winContainer2}) {
        if (!panel || !pda) continue;
        panel->pda = pda;
        linked(panel, this);
    }
    missionSummary = nodeAs<xuiContainer>(byId(u"missionsummary", xuiNodeType::Container, doc));
    highScoreTable = nodeAs<kelHScoreTable>(first(kelNodeType::HScoreTable));
    debugFont = nodeAs<xuiFont>(byId(u"fnt_debug", xuiNodeType::Font, doc));
}

// ---- dialogs ---------------------------------------------------------------------

kelLeaveDialog* kelApplication::findDialog(const std::u16string& id) {
    auto* dialog = nodeAs<kelLeaveDialog>(kelFindNodeByNameAndType(id, xuiNodeType::Dialog, mainDocument));
    if (!dialog) return nullptr;
    if (dialog->centered) {
        if (xuiControl* panel = dialog->fadeControl()) placeDialogPanel(panel, dialog->width, dialog->height);
    }
    return dialog;
}

void kelApplication::placeDialogPanel(xuiControl* panel, std::int32_t width, std::int32_t height) {
    if (!panel) return;
    const bool rendered = panel->hasFlags(xuiNodeFlags::Render);
    xuiRect old = panel->getRect(false);
    if (rendered) panel->invalidate();
    std::int32_t x = width / 2 - old.w / 2 - width + 1024;
    std::int32_t y = height / 2 - old.h / 2;
    panel->setRect(x, y, old.w, old.h, false);
    (void)panel->getRect(true);
    if (rendered) panel->invalidate();
}

const std::array<kelDialogSlot, kelDialogCount>& kelDialogSlots() {
    static const std::array<kelDialogSlot, kelDialogCount> slots = {{
#define KEL_DIALOG_SLOT(id) {u## #id, &kelApplication::id},
        KEL_DIALOG_IDS(KEL_DIALOG_SLOT)
#undef KEL_DIALOG_SLOT
    }};
    return slots;
}

// ---- small operations --------------------------------------------------------------

kelLevel* kelApplication::findLevelByName(const std::u16string&) { return nullptr; }

void kelApplication::requestLevelComplete() {
    fadeDelay = 1.0f;
    if (activeScene != 5 && activeScene != 8) onLevelComplete();
}

void kelApplication::resetPictureGames() {
    // Both games and the player are needed; without one nothing is touched.
    if (!profile || !spotDiffGame || !placeGame) return;
    profile->isminigame = false;
    spotDiffGame->clearObjects();
    placeGame->releaseObjects();
    pictureGamesReset = true;
}

void kelApplication::selectBonusLocation() {
    // The player's bonus level is read once the profile carries it; the first place until then.
    if (!levelList || !profile) return;
    currentLocationName = levelList->locationAtShuffled(0);
}

std::u16string kelApplication::miniGameSceneName() { return currentLevel ? currentLevel->minigamescene : std::u16string(); }

bool kelApplication::isMiniGameScene(kelSceneId scene) const {
    switch (scene) {
    case 6: case 7: case 9: case 10: case 12: case 13: case 14: case 16: return true;
    default: break;
    }
    return activeScene == 5 || activeScene == 8 || activeScene == 15 || activeScene == 17;
}

namespace {

std::u16string trimSpaces(const std::u16string& text) {
    std::size_t begin = text.find_first_not_of(u' ');
    if (begin == std::u16string::npos) return {};
    return text.substr(begin, text.find_last_not_of(u' ') - begin + 1);
}

}  // namespace

bool kelApplication::isBlankName(const std::u16string& name) { return trimSpaces(name).empty(); }

bool kelApplication::isPlayerNameFree(const std::u16string& name) const {
    const std::u16string trimmed = trimSpaces(name);
    for (const auto& player : players)
        if (player && player->name == trimmed) return false;
    return true;
}

bool kelApplication::areMiniGameDoorsOpen() const { return miniGameDoors && miniGameDoors->state == 3; }

bool kelApplication::isFinalPuzzleDialogShown(std::int32_t index) const {
    const kelLeaveDialog* dialog = index == 0 ? finalPuzzleCompleteStage1Dlg
                                   : index == 1 ? finalPuzzleCompleteStage2Dlg
                                                : nullptr;
    return dialog && dialog->state == 1;
}

namespace {

// The panel of a dialog, or null without either.
xuiControl* panelOf(kelLeaveDialog* dialog) { return dialog ? dialog->fadeControl() : nullptr; }

void setShown(xuiNode* node, bool shown) {
    if (node) node->setFlags(kShowFlags, shown);
}

}  // namespace

void kelApplication::updateSelectPlayerLabels(bool flag) {
    xuiControl* panel = panelOf(selectPlayerDlg);
    if (!panel) return;
    for (const char16_t* id : {u"selectplayerlabel", u"selectplayertocontinuelabel"}) {
        xuiNode* label = kelFindNodeByNameAndType(id, xuiNodeType::Label, panel);
        setShown(label, false);
        if (flag || !players.empty()) setShown(label, true);
    }
}

void kelApplication::updateMainMenuPlayerButtons() {
    setShown(kelFindNodeByNameAndType(u"mmcreateplayer", kelNodeType::AllButton, mainMenu), players.empty());
    setShown(kelFindNodeByNameAndType(u"mmselectplayer", kelNodeType::AllButton, mainMenu), !players.empty());
}

void kelApplication::setPlayerListButtonsEnabled(bool enable) {
    auto* panel = xuiContainer::fromNode(panelOf(selectPlayerDlg));
    if (!panel) return;
    for (std::int32_t i = 0; i < panel->childCount(); ++i) {
        auto* button = dynamic_cast<xuiButton*>(panel->childAt(i));
        if (!button) continue;
        button->setState(enable ? 0 : 4);
        button->setAlpha(enable ? 1.0f : 0.6f);
        button->invalidate();
    }
    // The list box's own row and arrows come with the player list.
}

void kelApplication::fillOptionsDialog(kelLeaveDialog* dialog) {
    xuiControl* panel = panelOf(dialog);
    if (!panel) return;
    const struct {
        const char16_t* id;
        int value;
    } sliders[] = {{u"slidermusic", options.soundmusic}, {u"slidersound", options.soundvolume}};
    for (const auto& s : sliders) {
        if (auto* slider = nodeAs<xuiSlider>(kelFindNodeByNameAndType(s.id, xuiNodeType::Slider, panel)))
            slider->setValue(s.value);
    }
    const struct {
        const char16_t* id;
        bool on;
    } boxes[] = {{u"checkboxrelaxed", options.relaxedmode},
                 {u"checkboxhints", options.unlimitedhints},
                 {u"checkboxfullscreen", options.fullscreen},
                 {u"checkboxacceleration", options.hardwareacceleration}};
    for (const auto& b : boxes) {
        if (auto* box = nodeAs<xuiCheckbox>(kelFindNodeByNameAndType(b.id, xuiNodeType::Checkbox, panel)))
            box->setState(b.on ? xuiCheckboxState::On : xuiCheckboxState::Off);
    }
}

void kelApplication::continueToLevelSummary() {
    if (clueFoundDlg && clueFoundDlg->frame) clueFoundDlg->frame->setFlags(xuiNodeFlags::Render, true);
    showLevelSummary();
}

void kelApplication::stopTimeWarningSound() {
    if (timeWarningDlg && timeWarningDlg->specialSounds[3]) timeWarningDlg->specialSounds[3]->stop();
}

void kelApplication::finishPairsBoard() {
    // The board hides its tiles once it deals them.
    onLevelComplete();
}

void kelApplication::seedRandom() {
    if (fixedSeed) crtSrand(*fixedSeed);
    else crtSrandFromTime();
}

// ---- screen states -------------------------------------------------------------------

void kelApplication::gotoState(kelScreenId state) {
    requestedScreen = state;
    previousScreen = currentScreen;
    currentScreen = state;
    if (state == 8) {
        // Without the map's fade the scene loads at once.
        loadScene(currentLocationName);
        if (sceneDocument) activeScene = 4;
    }
    startMiniGame(state);
}

void kelApplication::startMiniGame(kelScreenId state) {
    // The set-up of the game whose screen was entered; the music, HUD and
    // doors of a start come with the mini-game control.
    const std::u16string level = miniGameSceneName();
    switch (state) {
    case 10: if (tileGame) { seedRandom(); activeScene = 6; tileGame->setUp(level); } break;
    case 11: if (tileRotGame) { seedRandom(); activeScene = 7; tileRotGame->setUp(level); } break;
    case 12: if (placeGame && currentLevel) { seedRandom(); activeScene = 8; placeGame->setUp(10); } break;
    case 13: if (jigSawGame) { seedRandom(); activeScene = 9; jigSawGame->setUp(level, jigSawTray); } break;
    case 14: if (wordSearchGame && currentLevel) { seedRandom(); activeScene = 10; wordSearchGame->setUpLevel(level); } break;
    case 17: if (matchTwoGame && matchTwoBoard) { seedRandom(); activeScene = 13; matchTwoGame->loadLevel(level); } break;
    case 18: if (matchThreeGame) { seedRandom(); activeScene = 14; matchThreeGame->loadLevel(level, false, false); } break;
    case 19: if (blockPuzzleGame) { seedRandom(); activeScene = 15; blockPuzzleGame->loadLevel(level); } break;
    case 20: if (mahjongGame) { seedRandom(); activeScene = 16; mahjongGame->loadLevel(level); } break;
    case 21: if (simonSaysGame) { seedRandom(); activeScene = 17; simonSaysGame->loadLevel(level); } break;
    case 22: if (finalJigSawGame) { seedRandom(); activeScene = 18; finalJigSawGame->setUp(finalJigSawLevel.document(), finalJigSawTray); } break;
    default: break;
    }
}

// ---- scenes ------------------------------------------------------------------------

std::unique_ptr<xuiNode> kelApplication::takeNodeByType(xuiNode* document, std::int32_t type) {
    return kelDetachNode(kelFindNodeByType(type, document));
}

std::unique_ptr<xuiNode> kelApplication::takeJigsawPuzzleNode(xuiNode* document, const std::u16string& id) {
    return kelDetachNode(kelFindNodeByNameAndType(id, kelNodeType::JigSawGamePuzzle, document));
}

void kelApplication::loadScene(const std::u16string& name) {
    releaseScene();
    if (name.empty()) return;
    if (!searchArea || !sceneObjects.placeholder() || !scenePlayList.placeholder()) return;
    const std::u16string key = u"scene_" + name;
    xmlStringTable table;
    loadRequiredStrings(table, key, key + u".xml", site::AppSceneStrings);
    sceneDocument = loadDocument(key + u".vkl", &table);
    xuiNode* objects = nullptr;
    xuiNode* playList = nullptr;
    if (sceneDocument) {
        objects = sceneObjects.put(takeNodeByType(sceneDocument.get(), kelNodeType::EyeSpyObjects));
        playList = scenePlayList.put(takeNodeByType(sceneDocument.get(), kelNodeType::EyeSpyPlaylist));
    }
    // Items the player holds already, and every item in unlimited play, stay hidden.
    const bool unlimited = profile && profile->playingUnlimited;
    xuiImage* pocket = pda ? pda->findSpecialItem2Image() : nullptr;
    const struct {
        std::int32_t type;
        std::int32_t kind;
    } kinds[] = {{kelNodeType::SpecialItem1, 0}, {kelNodeType::SpecialItem2, 1}, {kelNodeType::HiddenItem, 2}};
    std::vector<xuiNode*> items;
    for (const auto& k : kinds) {
        kelFindAllNodesOfType(k.type, objects, items);
        for (xuiNode* node : items) {
            auto* item = linked(nodeAs<kelSpecialItem1>(node), this);
            if (!item) continue;
            if (k.kind == 1 && pocket) item->collectTarget = pocket->getRect(true);
            if (k.kind == 2) item->collectTarget = xuiRect{71, 484, 58, 34};
            if (unlimited || (profile && profile->isSpecialItemPicked(k.kind, name, item)))
                item->setFlags(kShowFlags, false);
        }
    }
    setSearchAreaList(nodeAs<kelEyeSpyPlaylist>(playList));
    searchArea->buildPieceIndex();
    searchArea->setSceneKey(name, unlimited);
    root.invalidateAll();
}

void kelApplication::setSearchAreaList(kelEyeSpyPlaylist* list) {
    searchArea->objectList = list;
    if (!list) return;
    list->searchArea = searchArea;
    searchArea->bindFeedbackAnimations();
}

void kelApplication::releaseScene() {
    // Whether or not a player is loaded: the scene's document and nodes go.
    if (!searchArea || !sceneObjects.placeholder() || !scenePlayList.placeholder() || !sceneDocument) return;
    collectPendingSceneItems();
    // Found pieces go home and the feedback copies and piece index go, before
    // the scene's nodes are freed.
    searchArea->releaseSceneNodes();
    sceneDocument.reset();
    sceneObjects.release();
    scenePlayList.release();
    setSearchAreaList(nodeAs<kelEyeSpyPlaylist>(scenePlayList.placeholder()));
    root.invalidateAll();
}

void kelApplication::onSceneObjectFound(kelEyeSpySet* set) {
    if (!profile || !searchArea) return;
    // The per-location counts of unlimited play come with the player's progress.
    (void)set;
    if (!searchArea->allListedSetsFound()) return;
    searchArea->setFlags(xuiNodeFlags::Events, false);
    enablePdaButtons(false, true, true);
    if (!profile->playingUnlimited) collectPendingSceneItems();
}

// ---- mini-game levels ------------------------------------------------------------------

void kelApplication::loadMiniGameLevel(kelMiniGameLevel* game, kelLevelSlot& slot, const std::u16string& path,
                                       const xmlStringTable* table, std::int32_t type, const std::u16string& id) {
    if (!game) return;
    releaseLevel(game, slot);
    fillLevel(game, slot, path, table, type, id);
}

void kelApplication::fillLevel(kelMiniGameLevel* game, kelLevelSlot& slot, const std::u16string& path,
                               const xmlStringTable* table, std::int32_t type, const std::u16string& id) {
    slot.setDocument(loadDocument(path, table));
    xuiNode* taken = nullptr;
    if (slot.document()) {
        taken = slot.put(id.empty() ? takeNodeByType(slot.document(), type) : takeJigsawPuzzleNode(slot.document(), id));
    }
    game->setLevelData(taken);
    root.invalidateAll();
}

void kelApplication::releaseLevel(kelMiniGameLevel* game, kelLevelSlot& slot) {
    if (!game) return;
    game->setLevelData(nullptr);
    slot.release();
}

void kelApplication::loadTileLevel(const std::u16string& path) {
    loadMiniGameLevel(tileGame, tileLevel, path, nullptr, kelNodeType::TileGameObjects);
}

void kelApplication::loadTileRotLevel(const std::u16string& path) {
    loadMiniGameLevel(tileRotGame, tileRotLevel, path, nullptr, kelNodeType::TileRotGameObjects);
}

void kelApplication::loadJigSawLevel(const std::u16string& path) {
    loadMiniGameLevel(jigSawGame, jigSawLevel, path, &texts, 0, u"jswgamepuzzle");
}

void kelApplication::loadWordSearchLevel(const std::u16string& path) {
    if (!wordSearchGame) return;
    xmlStringTable table;
    loadRequiredStrings(table, u"wordsearch", u"strings.xml", site::AppLevelStrings);
    loadMiniGameLevel(wordSearchGame, wordSearchLevel, path, &table, kelNodeType::WordSearchGameTiles);
}

void kelApplication::loadMatchThreeLevel(const std::u16string& path) {
    loadMiniGameLevel(matchThreeGame, matchThreeLevel, path, nullptr, kelNodeType::MatchThreeGameBoard);
}

void kelApplication::loadMahjongLevel(const std::u16string& path) {
    loadMiniGameLevel(mahjongGame, mahjongLevel, path, nullptr, kelNodeType::MahjongGameBoard);
}

void kelApplication::loadPlaceLevel(const std::u16string& path) {
    // A placement level is released when its scene is left, not here.
    if (placeGame) fillLevel(placeGame, placeLevel, path, nullptr, kelNodeType::PlaceGameObjects);
}

void kelApplication::loadBlockPuzzleLevel(const std::u16string& path) {
    loadMiniGameLevel(blockPuzzleGame, blockPuzzleLevel, path, nullptr, kelNodeType::BlockPuzzleGameBoard);
}

void kelApplication::loadSimonSaysLevel(const std::u16string& path) {
    loadMiniGameLevel(simonSaysGame, simonSaysLevel, path, nullptr, kelNodeType::SimonSaysGameObjects);
}

void kelApplication::loadSpotDiffLevel(const std::u16string& name, const std::u16string& path) {
    if (!spotDiffGame) return;
    loadMiniGameLevel(spotDiffGame, spotDiffLevel, path, nullptr, kelNodeType::SpotDiffObjects);
    spotDiffGame->setLevelKey(name);
}

void kelApplication::loadFinalJigSawLevel(const std::u16string& path) {
    loadMiniGameLevel(finalJigSawGame, finalJigSawLevel, path, nullptr, 0, u"finaljswgamepuzzle");
}

void kelApplication::loadMatchTwoLevel(const std::u16string& path) {
    if (!matchTwoGame || !matchTwoBoard) return;
    releasePairsLevel();
    matchTwoDocument = loadDocument(path, nullptr);
    auto* board = nodeAs<kelMatchTwoGameBoard>(kelFindNodeByType(kelNodeType::MatchTwoGameBoard, matchTwoDocument.get()));
    if (board) {
        matchTwoBoard->pairsCount = board->pairsCount;
        matchTwoBoard->matchType = board->matchType;
        // Pictures the level does not name stay the screen's own.
        for (auto [from, to] : {std::pair{board->tileBack, &matchTwoBoard->tileBack},
                                std::pair{board->highlight, &matchTwoBoard->highlight},
                                std::pair{board->select, &matchTwoBoard->select}})
            if (from) *to = from;
        // The screen's board is filled with the level's tiles; the level keeps its empty board.
        for (auto& child : board->removeAllChildren()) matchTwoBoard->addChild(std::move(child));
    }
    matchTwoGame->setLevelData(board);
    root.invalidateAll();
}

void kelApplication::releaseSpotDifferenceLevel() { releaseLevel(spotDiffGame, spotDiffLevel); }
void kelApplication::releaseTileSwapLevel() {
    if (tileGame) tileGame->releaseTiles();
    releaseLevel(tileGame, tileLevel);
}

void kelApplication::releaseTileRotationLevel() {
    if (tileRotGame) tileRotGame->releaseTiles();
    releaseLevel(tileRotGame, tileRotLevel);
}

void kelApplication::releasePlacementLevel() {
    if (placeGame) placeGame->releaseObjects();
    releaseLevel(placeGame, placeLevel);
}

void kelApplication::releaseJigsawLevel() { releaseJigsaw(jigSawGame, jigSawTray, jigSawLevel); }

void kelApplication::releaseJigsaw(kelJigSawGame* game, kelJigSawGameScrollBox* tray, kelLevelSlot& slot) {
    if (!game) return;
    if (tray) tray->clear();
    game->releasePieces();
    releaseLevel(game, slot);
}

void kelApplication::releaseWordSearchLevel() {
    if (wordSearchGame) wordSearchGame->clearLevel();
    releaseLevel(wordSearchGame, wordSearchLevel);
}

void kelApplication::releaseMatchThreeLevel() {
    if (!matchThreeGame) return;
    if (auto* board = nodeAs<kelMatchThreeGameBoard>(matchThreeLevel.level())) board->clear();
    releaseLevel(matchThreeGame, matchThreeLevel);
}
void kelApplication::releaseBlocksLevel() { releaseLevel(blockPuzzleGame, blockPuzzleLevel); }
void kelApplication::releaseMahjongLevel() { releaseLevel(mahjongGame, mahjongLevel); }
void kelApplication::releaseMemorySequenceLevel() { releaseLevel(simonSaysGame, simonSaysLevel); }
void kelApplication::releaseFinalJigsawLevel() { releaseJigsaw(finalJigSawGame, finalJigSawTray, finalJigSawLevel); }

void kelApplication::releasePairsLevel() {
    if (!matchTwoGame) return;
    matchTwoGame->setLevelData(nullptr);
    if (matchTwoBoard && matchTwoDocument) (void)matchTwoBoard->removeAllChildren();
    matchTwoDocument.reset();
}

void kelApplication::releaseFinalSilhouetteLevel() {
    if (!finalSilhouettePuzzle) return;
    finalSilhouettePuzzle->returnObjects();
    auto* level = nodeAs<xuiContainer>(
        kelFindNodeByNameAndType(u"finalsilhouettepuzzlelevel", xuiNodeType::Container, finalSilhouettePuzzle));
    if (level) (void)level->removeAllChildren();
}

void kelApplication::releaseFinalPuzzleLevel() {
    if (!finalPuzzle) return;
    finalPuzzle->resetStage3();
    if (finalJigSawTray) finalJigSawTray->clear();
    if (auto* stages = finaleStagesContainer()) (void)stages->removeAllChildren();
    finaleStagesDocument.reset();
}

xuiContainer* kelApplication::finaleStagesContainer() const {
    return nodeAs<xuiContainer>(kelFindNodeByNameAndType(u"finalpuzzlestages", xuiNodeType::Container, finalPuzzle));
}

void kelApplication::loadFinalPuzzleScene(const std::u16string& path) {
    if (!finalPuzzle) return;
    releaseFinalPuzzleLevel();
    finaleStagesDocument = loadDocument(path, nullptr);
    if (finaleStagesDocument) {
        xuiContainer* stages = finaleStagesContainer();
        auto* source = nodeAs<kelFinalPuzzle>(kelFindNodeByType(kelNodeType::FinalPuzzle, finaleStagesDocument.get()));
        if (stages && source) {
            for (auto& child : source->removeAllChildren()) stages->addChild(std::move(child));
        }
    }
    root.invalidateAll();
}

void kelApplication::startLevelMiniGame() {
    if (!currentLevel) return;
    if (profile) {
        if (pda && pda->clock) profile->mglevelstarttime = pda->clock->elapsed;
        profile->minigamescore = 0;
        profile->isminigame = true;
    }
    const std::u16string& file = currentLevel->minigame;
    const std::u16string extension = nblGetExtension(file);
    struct Loader {
        const char16_t* extension;
        void (kelApplication::*load)(const std::u16string&);
        kelScreenId state;
    };
    static const Loader loaders[] = {
        {u"tgl", &kelApplication::loadTileLevel, 10},        {u"trg", &kelApplication::loadTileRotLevel, 11},
        {u"jsw", &kelApplication::loadJigSawLevel, 13},      {u"wsg", &kelApplication::loadWordSearchLevel, 14},
        {u"m2g", &kelApplication::loadMatchTwoLevel, 17},    {u"mtg", &kelApplication::loadMatchThreeLevel, 18},
        {u"msg", &kelApplication::loadMahjongLevel, 20},     {u"pog", &kelApplication::loadPlaceLevel, 12},
        {u"bpg", &kelApplication::loadBlockPuzzleLevel, 19}, {u"ssg", &kelApplication::loadSimonSaysLevel, 21},
    };
    for (const Loader& loader : loaders) {
        if (extension != loader.extension) continue;
        (this->*loader.load)(file);
        gotoState(loader.state);
        return;
    }
    if (extension == u"std") {
        loadSpotDiffLevel(currentLevel->spotDiffKey, file);
        gotoState(9);
    }
}

void kelApplication::enterLocation(const std::u16string& name) {
    for (kelLeaveDialog* dialog : {howToPlayGameDlg, continueMissionDlg}) {
        if (dialog && dialog->state != 0) dialog->hide();
    }
    currentLocationName = name;
    if (profile && profile->playingUnlimited) currentLevel = findLevelByName(name);
    fadeDelay = 0.0f;
    switch (locationEntryMode) {
    case 0: gotoState(8); break;
    case 1: loadPlaceLocation(name); gotoState(12); break;
    case 2: loadSpotDiffLocation(name); gotoState(9); break;
    default: break;
    }
}

void kelApplication::loadPlaceLocation(const std::u16string& name) {
    releasePlacementLevel();
    if (!name.empty()) loadPlaceLevel(u"place_" + name + u".pog");
}

void kelApplication::loadSpotDiffLocation(const std::u16string& name) {
    if (!name.empty()) loadSpotDiffLevel(name, u"spot_" + name + u".std");
}

// ---- the frame ----------------------------------------------------------------

void kelApplication::tick() {
    std::uint32_t now = tickSource ? tickSource() : gfGetTicks();
    if (!ticksRead_) {
        previousTicks_ = now;
        ticksRead_ = true;
    }
    frameTime = static_cast<float>(static_cast<std::int32_t>(now - previousTicks_)) / 1000.0f;
    previousTicks_ = now;
    frameTime = std::clamp(frameTime, 0.0f, 0.1f);

    updatePerFrameCursor();
    updateSceneCursor();
    updateFinalPuzzleCursor();

    xuiUpdateTraversal(frameTime).traverse(&root);
    if (frameCallback) frameCallback(callbackContext, frameCallbackEvent, frameTime);
    xuiInvalidateTraversal().traverse(&root);

    ++framesRun;
    xuiRenderContext context(screenTexture.get());
    bool drawWalk = !preRenderCallback || preRenderCallback(context, callbackContext, preRenderEvent, frameTime);
    if (drawWalk && root.hasDirtyRects()) {
        if (screenTexture) {
            xuiRenderingTraversal(context).traverse(&root);
            ++framesRendered;
        } else {
            root.clearDirtyRects();  // nothing to draw into without a display
        }
    }

    if (showVersionText && debugFont && screenTexture) {
        context.setFont(debugFont);
        context.setTextHAlign(0);
        context.setTextVAlign(3);
        std::int32_t w = context.textWidth(versionText);
        std::int32_t h = debugFont->getTexture() ? debugFont->getTexture()->height() : 0;
        context.setClipRect(xuiRect{1024 - w, 768 - h, 80, h});
        context.drawText(versionText, 1024 - w, 768 - h);
    }

    if (display) gfFlip(display);

    if (pausePending) {
        pausePending = false;
        pauseGame();
    }
}

// ---- input --------------------------------------------------------------------

void kelApplication::dispatchEvent(const xuiEvent& event) {
    if (minimizeImage && options.fullscreen) {
        std::int32_t x = -1, y = -1;
        bool pointer = true;
        switch (event.type) {
        case xuiEventType::MouseMotion: x = event.motion.x; y = event.motion.y; break;
        case xuiEventType::MouseButtonDown:
        case xuiEventType::MouseButtonUp: x = event.button.x; y = event.button.y; break;
        default: pointer = false; break;
        }
        if (pointer) {
            if (minimizeImage->getRect(true).contains(x, y)) {
                setFullscreen(false);
                return;
            }
        }
    }
    if (fadeInProgress) return;  // lost, not queued: a fade cannot be interrupted
    xuiEventTraversal(event).traverse(&root);
}

// ---- display mode -------------------------------------------------------------

void kelApplication::setFullscreen(bool full) {
    // The desktop must be readable before the mode changes; nothing else uses it.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_DisplayMode desktop;
        if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) throw Win32Exception(site::AppDesktopRect, EIO);
    }

    // Keep the last frame across the switch: the new surface starts with it.
    xuiTexture saved;
    saved.setTexture(gfCreateTexture(1024, 768));
    if (screenTexture && saved.getTexture()) {
        xuiRenderContext copy(&saved);
        copy.setClipRect(xuiRect{0, 0, 1024, 768});
        copy.blit(xuiRect{0, 0, 1024, 768}, screenTexture.get(), 0, 0);
    }

    gfTexture* previous = gfSetRenderTarget(nullptr);
    gfSetDisplayMode(display, full ? 1 : 2);
    if (screenTexture) {
        screenTexture->setTexture(gfGetRenderTarget());  // adds the texture object's own reference
    }
    gfSetRenderTarget(previous);

    if (screenTexture && saved.getTexture()) {
        xuiRenderContext back(screenTexture.get());
        back.setClipRect(xuiRect{0, 0, 1024, 768});
        back.blit(xuiRect{0, 0, 1024, 768}, &saved, 0, 0);
    }

    if (full) gfMoveMouse(512, 384);
    if (minimizeImage) minimizeImage->setFlags(xuiNodeFlags::Render, full);
    options.fullscreen = full;
    options.save();
    tick();
}

// ---- cursor -------------------------------------------------------------------

void kelApplication::updatePerFrameCursor() {
    if (!cursor || fadeInProgress) return;
    xuiPoint mouse = xuiGetMousePosition();
    xuiPickingTraversal picking;
    xuiControl* picked = picking.pickSafe(-1, &root, mouse.x, mouse.y);
    bool throughUse = false;
    if (picked && picked->isA(xuiNodeType::Use)) {
        xuiControl* shown = static_cast<xuiUse*>(picked)->getControl();
        xuiPickingTraversal inner;
        picked = shown ? inner.pickSafe(-1, shown, mouse.x, mouse.y) : nullptr;
        throughUse = true;
    }
    const char16_t* shape = u"arrow";
    if (picked) {
        picked->getRect(true);
        if (picked->isA(xuiNodeType::Button)) {
            auto* button = static_cast<xuiButton*>(picked);
            if (!throughUse && !button->hasFlags(kAllFlags)) shape = u"arrow";
            else if (button->updateCursor(cursor.get())) return;
        } else if (picked == minimizeImage) {
            shape = u"hand";
        }
    }
    cursor->setSystemCursor(shape);
}

void kelApplication::updateFinalPuzzleCursor() {
    // The final puzzle chooses its own shapes; there is none in this build's screens yet.
}

void kelApplication::collectPendingSceneItems() {
    // Only a search scene has pending items; without one there is nothing to finish.
}

// ---- pausing ------------------------------------------------------------------

void kelApplication::pauseGame() {
    if (musicPlayer) musicPlayer->pause();
    if (fadeInProgress || pausePending) {
        pausePending = true;
        return;
    }
    if (dialogState != 0) return;
    if (activeScene == 1) gamePaused = true;
}

void kelApplication::resumeGame() {
    if (!gamePaused) return;
    if (musicPlayer) musicPlayer->resume();
    gamePaused = false;
}

// ---- players and high scores ---------------------------------------------------

kelPlayerFileHeader kelApplication::playerFileHeader() const { return {versionText, options.comment}; }

void kelApplication::tellPlayer(const std::u16string& message) {
    // The screens hold no notice for these yet: the console says it.
    std::fprintf(stderr, "%s\n", toUtf8(message).c_str());
}

kelRunningGame kelApplication::runningGame(bool update) const {
    kelRunningGame game;
    game.creatingPlayer = creatingPlayer;
    game.quitting = quit;
    // The search scene's and the puzzle's progress are stored as they are
    // left; a save here folds in only the running score and clock.
    if (update && activeScene != 1 && pda && pda->clock && score)
        game.clock = kelRunningGame::Clock{score->total, pda->clock->elapsed, isMiniGameScene(activeScene)};
    return game;
}

void kelApplication::saveCurrentPlayer(bool update) {
    if (!profile) return;
    kelPlayerFile::foldRunningGame(*profile, runningGame(update));
    if (!kelPlayerFile::save(*profile, kelSavePath(options.dataFolder(), profile->filename), playerFileHeader()))
        tellPlayer(u"Your progress could not be saved; the game goes on.");
}

void kelApplication::attachPlayerProfile() {
    if (!map || !profile || profile->getParent() == map) return;
    // The map is where the current profile lives: one profile node, this one.
    for (std::int32_t i = 0; i < map->childCount(); ++i) {
        if (map->childAt(i) && map->childAt(i)->isA(kelNodeType::MirelunePlayerProfile)) {
            (void)map->removeChildAt(i);
            break;
        }
    }
    std::unique_ptr<xuiNode> node = kelDetachNode(profile);
    if (node) map->addChild(std::unique_ptr<xuiControl>(static_cast<xuiControl*>(node.release())));
}

void kelApplication::releasePlayerProfile() {
    // Attached, the map holds the profile; otherwise its document does.
    if (profile && map && profile->getParent() == map) (void)kelDetachNode(profile);
    profileDocument.reset();
    profile = nullptr;
}

void kelApplication::takePlayerFile(kelPlayerFileContents contents) {
    if (!contents.profile) return;
    profileDocument = std::move(contents.document);
    profile = contents.profile;
    if (!map) return;
    attachPlayerProfile();
    if (!mainMenu) return;
    for (std::int32_t i = 0; i < 3; ++i) setShown(mainMenu->genderPictures[i], i == profile->gender);
    mainMenu->setWelcomeText(profile->username);
}

void kelApplication::loadPlayerFile(const std::u16string& fileName) {
    releasePlayerProfile();
    // Only a player file of the save folder, whatever the name says.
    if (!kelIsSavedPlayerFileName(fileName)) return;
    takePlayerFile(kelPlayerFile::load(kelSavePath(options.dataFolder(), fileName)));
}

void kelApplication::raiseSaveNumberPastFiles(const std::u16string& folder) {
    std::int32_t pastFiles = 0;
    scanSavedPlayerFiles(folder, pastFiles);
    nextSaveNumber = std::max(nextSaveNumber, pastFiles);
}

void kelApplication::loadPlayerList() {
    const std::u16string& folder = options.dataFolder();
    raiseSaveNumberPastFiles(folder);
    const kelPlayerList::Loaded loaded = players.load(folder, playerFileHeader(), nextSaveNumber);
    if (loaded.rebuilt) tellPlayer(u"The list of players was damaged; it was made again from the players' files.");
    if (listBox) {
        // Row r is player r - 1 whether or not the dialog names the first row.
        auto* label = nodeAs<xuiLabel>(
            kelFindNodeByNameAndType(u"clicktocreateplayerlabel", xuiNodeType::Label, panelOf(selectPlayerDlg)));
        players.fillRows(*listBox, label ? label->getText() : std::u16string());
        listBox->selectRow(loaded.defaultIndex + 1);
    }
    releasePlayerProfile();
    if (const kelPlayerOnList* chosen = loaded.defaultIndex >= 0 ? players.at(loaded.defaultIndex) : nullptr)
        loadPlayerFile(chosen->file);
}

void kelApplication::savePlayerList() {
    if (!players.save(options.dataFolder(), playerFileHeader()))
        tellPlayer(u"The list of players could not be saved; the game goes on.");
}

void kelApplication::selectPlayerFromList() {
    const std::int32_t row = listBox ? listBox->getSelected() : 0;
    if (row <= 0) {
        updateSelectPlayerLabels(false);
        return;
    }
    // The player in play stays until the chosen one has been read.
    kelPlayerFileContents chosen = players.choose(row - 1, options.dataFolder(), playerFileHeader());
    if (!chosen.profile) {
        tellPlayer(u"This player's file could not be read; choose another player.");
        return;
    }
    releasePlayerProfile();
    takePlayerFile(std::move(chosen));
    if (selectPlayerDlg) selectPlayerDlg->hide();
    showPlayerNameOnMainMenu();
}

void kelApplication::deleteSelectedPlayer() {
    const std::int32_t row = listBox ? listBox->getSelected() : 0;
    if (const kelPlayerOnList* entry = row > 0 ? players.at(row - 1) : nullptr) {
        const std::u16string file = entry->file;
        // The file goes first: a player whose file stays keeps everything.
        if (!players.remove(row - 1, options.dataFolder(), playerFileHeader())) {
            tellPlayer(u"The player could not be deleted; nothing was changed.");
        } else {
            if (highScoreTable) {
                highScoreTable->removePlayerRows(file);
                saveHighScores();
            }
            if (profile && profile->filename == file) releasePlayerProfile();
            listBox->removeRow(row);
            listBox->scroll(kelListMove::Up);
        }
    }
    updateMainMenuPlayerButtons();
}

bool kelApplication::offerNewPlayerName(const std::u16string& typed) {
    const bool blank = isBlankName(typed);
    const bool accepted = !blank && isPlayerNameFree(typed);
    xuiControl* panel = panelOf(newPlayerDlg);
    auto say = [&](const char16_t* id, bool shown) {
        if (xuiNode* label = kelFindNodeByNameAndType(id, xuiNodeType::Label, panel))
            label->setFlags(xuiNodeFlags::Render, shown);
    };
    say(u"playernamemsg1", !accepted && !blank);
    say(u"playernamemsg2", !accepted && blank);
    return accepted;
}

void kelApplication::createPlayer() {
    // The match-three game carries no bonus series for new players.
    makePlayer(std::nullopt);
}

void kelApplication::makePlayer(std::optional<std::int32_t> bonusLevels) {
    const std::u16string typed = nameEditBox ? nameEditBox->getText() : std::u16string();
    if (!offerNewPlayerName(typed)) return;
    creatingPlayer = true;
    const std::u16string name = kelTrimBlanks(typed);
    releasePlayerProfile();
    // A created profile is its document's only node.
    auto created = std::make_unique<kelMirelunePlayerProfile>();
    profile = created.get();
    profileDocument = std::make_unique<xuiDocument>();
    profileDocument->addChild(std::move(created));
    profile->username = name;
    // A file that appeared since the start is never written over.
    raiseSaveNumberPastFiles(options.dataFolder());
    profile->filename = nextSavedPlayerFileName(nextSaveNumber);
    attachPlayerProfile();
    if (bonusLevels) profile->maxbonusgamelevel = *bonusLevels;
    if (auto* gender = nodeAs<kelRadioButton>(kelFindNodeByType(kelNodeType::RadioButton, panelOf(newPlayerDlg))))
        profile->gender = gender->getSelected();
    // Kept without a list box too: a saved player is always on the list.
    const kelPlayerOnList& entry = players.add(name, profile->filename, profile->gender);
    if (listBox) {
        listBox->addRow(entry.name, static_cast<std::int32_t>(players.size()), entry.gender);
        listBox->selectRow(std::max(0, listBox->findRow(name)));
    }
    savePlayerList();
    saveCurrentPlayer(true);
    creatingPlayer = false;
    updateMainMenuPlayerButtons();
}

void kelApplication::loadHighScores() {
    if (!highScoreTable) return;
    const kelHighScoreFile::Loaded loaded =
        kelHighScoreFile::load(*highScoreTable, kelSavePath(options.dataFolder(), kelHighScoreFile::kFileName),
                               resolveDataPath(kelHighScoreFile::kFileName, true), versionText);
    if (loaded.movedAside)
        tellPlayer(u"The high scores were damaged; they are kept as \"highscore.vke.bad\" and the first table is shown.");
    if (!loaded.saved) tellPlayer(u"The high scores could not be saved; the game goes on.");
}

void kelApplication::saveHighScores() {
    if (!highScoreTable) return;
    if (!kelHighScoreFile::save(highScoreTable, kelSavePath(options.dataFolder(), kelHighScoreFile::kFileName),
                                versionText))
        tellPlayer(u"The high scores could not be saved; the game goes on.");
}

void kelApplication::recordHighScore() {
    if (!kelHighScoreFile::record(profile, highScoreTable,
                                  kelSavePath(options.dataFolder(), kelHighScoreFile::kFileName), versionText))
        tellPlayer(u"The high scores could not be saved; the game goes on.");
}

}  // namespace kel
