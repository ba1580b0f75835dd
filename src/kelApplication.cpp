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
#include "engine/xuiLabel.h"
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
#include "platform/audio/Audio.h"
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
#include "src/kelMusicTheme.h"
#include "src/kelImage.h"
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
    screenFade.sizeSurfaces();
    dialogFade.sizeSurfaces();
    gotoState(nextSplashLoaded(), true);
    return true;
}

kelScreenId kelApplication::nextSplashScreen() const {
    auto titleOrMenu = [&]() -> kelScreenId {
        if (titleBack) return 4;
        if (titleContainer) return 5;
        return mainMenu ? 6 : 0;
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
    finishRunningFades();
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

kelNodesById::kelNodesById(std::int32_t type, xuiNode* root) {
    // The tree first, then the document's kept resources, as the search goes; the first of an id stays.
    std::vector<xuiNode*> found;
    auto gather = [&](xuiNode* under) {
        xuiNodeSearchTraversal::findAllOfTypeSafe(found, under, type);
        for (xuiNode* node : found) first_.emplace(node->getId(), node);
    };
    gather(root);
    if (auto* document = dynamic_cast<xuiXMLDocument*>(root))
        for (const auto& orphan : document->orphans()) gather(orphan.get());
}

xuiNode* kelNodesById::find(std::u16string_view id) const {
    auto it = first_.find(id);
    return it == first_.end() ? nullptr : it->second;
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
    return placeDialog(kelFindNodeByNameAndType(id, xuiNodeType::Dialog, mainDocument));
}

kelLeaveDialog* kelApplication::placeDialog(xuiNode* found) {
    auto* dialog = nodeAs<kelLeaveDialog>(found);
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
    if (!drawWalk && screenTexture) ++framesRendered;  // a fade drew this frame itself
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
        } else if (auto* edit = picked->isA(kelNodeType::EditBox) ? dynamic_cast<kelEditBox*>(picked) : nullptr) {
            if (edit->onMouseOver(cursor.get())) return;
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
    // Items clicked whose flight to the panel has not ended are collected now.
    if (!searchArea) return;
    auto finishPending = [&](std::int32_t type, const std::function<void(kelSpecialItem1*)>& collect) {
        std::vector<xuiNode*> items;
        kelFindAllNodesOfType(type, searchArea, items);
        for (xuiNode* node : items) {
            auto* item = nodeAs<kelSpecialItem1>(node);
            if (!item || !item->collecting || !item->hasFlags(kShowFlags)) continue;
            collect(item);
            item->setFlags(kShowFlags, false);
        }
    };
    finishPending(kelNodeType::SpecialItem1, [&](kelSpecialItem1* item) { onSpecialItemFound(0, item); });
    if (pda) pda->onSpecialItem1Found(searchArea->sceneKey, 0, true);
    finishPending(kelNodeType::SpecialItem2, [&](kelSpecialItem1*) { onSpecialItemEvent(0, nullptr); });
    // The hidden item's count joins the player's with the completion flow.
    finishPending(kelNodeType::HiddenItem, [](kelSpecialItem1*) {});
}

// ---- mini-game control and completion ----------------------------------------

void kelApplication::refreshMainMenu() {}
void kelApplication::prepareMissionSummary() {}
void kelApplication::skipPuzzle() {}
void kelApplication::setGamePaused(bool) {}
void kelApplication::saveAndRestorePdaButtons() {}
void kelApplication::checkScoreMilestones() {}
void kelApplication::checkMilestonesAfterPairs() {}
void kelApplication::checkMilestonesAfterJigsaw() {}
void kelApplication::checkMilestonesAfterMatchThree() {}
void kelApplication::updateRankLabel() {}
void kelApplication::completeMatchThreeLevel() {}
void kelApplication::completeBoardLevel() {}
void kelApplication::showModeFinishedDialog() {}
void kelApplication::showMatchThreeNoMoreMoves() {}
void kelApplication::showMahjongNoMoreMoves() {}
void kelApplication::closePopups() {}
bool kelApplication::noteRandomClicking() { return false; }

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
    map->setProfile(profile);
    if (pda) {
        pda->profile = profile;
        // The captions are the formats: keep them before the first values overwrite them.
        if (!pdaFormatsSaved) {
            pdaFormatsSaved = true;
            pda->saveValueLabelCaptions();
        }
        pda->updateValueLabel(kelPdaValueLabel::All);
    }
    if (hintButton) hintButton->reset();
    if (searchArea) searchArea->resetFeedback();
}

void kelApplication::releasePlayerProfile() {
    // Attached, the map holds the profile; otherwise its document does.
    if (profile && map && profile->getParent() == map) (void)kelDetachNode(profile);
    // Nothing may keep pointing at the profile once it is gone.
    if (pda && pda->profile == profile) pda->profile = nullptr;
    if (searchArea && searchArea->profile == profile) searchArea->profile = nullptr;
    if (map && map->profile == profile) map->setProfile(nullptr);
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


namespace kel {

// ---- screen states -----------------------------------------------------------------

namespace {

// The screen state whose general entry makes a scene active.
kelScreenId stateOfScene(kelSceneId scene) {
    static const kelScreenId states[] = {0, 6, 7, 23, 8, 9, 10, 11, 12, 13, 14, 0, 16, 17, 18, 19, 20, 21, 22, 24, 25};
    return scene >= 0 && scene <= 20 ? states[scene] : 0;
}

kelSceneId sceneOfState(kelScreenId state) {
    if (state <= 0) return 0;
    for (kelSceneId scene = 1; scene <= 20; ++scene)
        if (stateOfScene(scene) == state) return scene;
    return 0;
}

std::int32_t alphaByte(float a) { return std::clamp(static_cast<std::int32_t>(a * 255.0f), 0, 255); }

constexpr xuiRect kScreen{0, 0, 1024, 768};

// A fade callback's application and event; the event null without either.
template <class Fade>
std::pair<kelApplication*, Fade*> fadeOf(void* application, void* event) {
    auto* self = static_cast<kelApplication*>(application);
    return {self, self ? static_cast<Fade*>(event) : nullptr};
}

}  // namespace

xuiControl* kelApplication::sceneContainer(kelSceneId scene) const {
    switch (scene) {
    case 1: return mainMenu;
    case 2: return map;
    case 3: return missionSummary;
    case 4: return searchArea;
    case 5: return spotDiffGame;
    case 6: return tileGame;
    case 7: return tileRotGame;
    case 8: return placeGame;
    case 9: return jigSawGame;
    case 10: return wordSearchGame;
    case 13: return matchTwoGame;
    case 14: return matchThreeGame;
    case 15: return blockPuzzleGame;
    case 16: return mahjongGame;
    case 17: return simonSaysGame;
    case 18: return finalJigSawGame;
    case 19: return finalSilhouettePuzzle;
    case 20: return finalPuzzle;
    default: return nullptr;
    }
}

xuiControl* kelApplication::screenContainer(kelScreenId screen) const {
    switch (screen) {
    case 1: return distributorSplash;
    case 2: return publisherSplash;
    case 3: return makerSplash;
    case 4: return titleBack;
    case 5: return titleContainer;
    case 6: return mainMenu;
    default: return sceneContainer(sceneOfState(screen));
    }
}

void kelApplication::gotoState(kelScreenId state, bool crossfade) {
    requestedScreen = state;
    switch (state) {
    case 1: case 2: case 3: case 4: fadeScreenIn(state, 1.25f, false); break;
    case 5: fadeScreenIn(5, 0.25f, true); break;
    case 6: fadeScreenIn(6, currentScreen == 8 ? 1.0f : 0.25f, true); break;
    case 7:
        if (currentScreen == 23 && pictureGamesReset) fadeScreenOut(23, 0.5f);
        else enterScreen(7, 2, crossfade);
        break;
    case 8:
        stopMusic();
        playMusicTheme(2);
        // Only the map's fade-out leads on to the location; from anywhere
        // else it comes at once.
        if (currentScreen == 7 && map) fadeScreenOut(7, 0.5f);
        else enterLocationScreen();
        break;
    case 15: break;
    case 16:
        setScene(12);
        xuiUpdateTraversal(frameTime).traverse(&root);
        previousScreen = currentScreen;
        currentScreen = 16;
        break;
    case 22: enterScreen(22, 18, crossfade); break;
    case 24:
        if (currentScreen == 22) fadeScreenOut(22, 0.5f);
        else enterScreen(24, 19, true);
        break;
    default:
        if (state >= 9) {
            if (kelSceneId scene = sceneOfState(state)) enterScreen(state, scene, true);
        }
        break;
    }
}

void kelApplication::enterScreen(kelScreenId state, kelSceneId scene, bool crossfade) {
    setScene(scene);
    // The container is brought up to date before it is captured.
    xuiUpdateTraversal(frameTime).traverse(&root);
    previousScreen = currentScreen;
    currentScreen = state;
    if (xuiControl* container = screenContainer(state)) fadeContainerIn(0.0f, 1.0f, 1000.0f, container, 1, crossfade, nullptr);
}

void kelApplication::enterLocationScreen() {
    if (requestedScreen != 8 || currentLocationName.empty()) return;
    loadScene(currentLocationName);
    setScene(4);
    fadeScreenIn(8, 0.5f, false);
}

kelScreenId kelApplication::nextSplashLoaded() {
    kelScreenId next = nextSplashScreen();
    if (next == 0 || next >= 4) ensureTextsLoaded();
    if (next == 0) next = nextSplashScreen();
    return next;
}

void kelApplication::ensureTextsLoaded() {
    if (mainDocument) return;
    loadTextsAndScoring();
    playMusicTheme(1);
}

void kelApplication::fadeScreenIn(kelScreenId screen, float seconds, bool crossfade, kelFadeCallback completion) {
    previousScreen = currentScreen;
    currentScreen = screen;
    if (xuiControl* container = screenContainer(screen)) {
        fadeContainerIn(0.0f, 1.0f, seconds * 1000.0f, container, 1, crossfade, completion);
    } else {
        passSplashScreen(screen, true);
    }
}

void kelApplication::fadeScreenOut(kelScreenId screen, float seconds, kelFadeCallback completion) {
    if (xuiControl* container = screenContainer(screen)) {
        fadeContainerIn(1.0f, 0.0f, seconds * 1000.0f, container, 2, false, completion);
    } else {
        passSplashScreen(screen, false);
    }
}

void kelApplication::passSplashScreen(kelScreenId screen, bool fadedIn) {
    // The chain goes on as if the missing screen had faded, without its wait.
    if (screen < 1 || screen > 5 || screen != currentScreen) return;
    fadeDelay = 0.0f;
    onFadeFinished(fadedIn);
}

void kelApplication::onFadeFinished(bool fadedIn) {
    switch (currentScreen) {
    case 1:
    case 2:
        if (fadedIn) {
            fadeDelay = 0.5f;
            fadeScreenOut(currentScreen, 1.25f);
        } else {
            fadeScreenIn(currentScreen == 1 ? nextSplashLoaded() : 3, 1.25f, false);
        }
        break;
    case 3:
        if (fadedIn) {
            loadTextsAndScoring();
            fadeScreenOut(3, 1.25f);
        } else {
            fadeDelay = 0.0f;
            playMusicTheme(1);
            fadeScreenIn(4, 1.25f, false);
        }
        break;
    case 4:
        if (fadedIn) {
            fadeDelay = 0.0f;
            fadeScreenIn(5, 1.0f, true);
        }
        break;
    case 5:
        if (fadedIn) buildTitle();
        else leaveTitle();
        break;
    case 6:
        if (fadedIn) releaseSplashScreens();
        fadeDelay = 0.0f;
        setScene(1);
        if (fadedIn && profile && profile->isfirsttimerestartgame) {
            setHudActive(false);
            showDialog(firstTimeRestartGameDlg, 1, 0.2f);
        }
        break;
    case 7:
        if (fadedIn) showMapNotices();
        else enterLocationScreen();
        break;
    case 8:
        if (fadedIn) {
            // A moment later the panel's bar slides up.
            delay.elapsed = 0.0f;
            delay.duration = 0.1f;
            frameCallback = &kelApplication::onDelayElapsed;
            frameCallbackEvent = &delay;
            callbackContext = this;
        }
        break;
    case 18: beginMatchThreeScreen(); break;
    case 22:
    case 24:
    case 25: fadeDelay = 0.0f; break;
    case 23:
        if (!fadedIn) leaveMissionSummary();
        break;
    default: break;
    }
}

void kelApplication::showMapNotices() {
    // The day's picture on the map comes with the map itself; these are the notices.
    if (!profile || profile->playingUnlimited) return;
    if (profile->isfirsttimemap && profile->level == 1) {
        if (auto* name = nodeAs<xuiLabel>(kelFindNodeByNameAndType(u"missionplayername", xuiNodeType::Label, mainDocument)))
            name->setText(profile->username);
        setHudActive(false);
        fadeDelay = 0.0f;
        showDialog(startMissionDlg, 1, 0.5f);
    } else if (profile->bonuslevelunlocked > 0) {
        onBonusLevelUnlocked();
    } else if (profile->hasQueuedAchievement()) {
        showAchievementPanel(true);
    } else if (profile->isnewmissionlevel && profile->level > 1) {
        profile->isnewmissionlevel = false;
        showBeginLevel();
    }
}

void kelApplication::buildTitle() {
    // The title's pictures stand in the root group above everything else.
    for (xuiImage* part : {titleBack1, fogOverlay, titleOverlay, titleBackTop, titleBackBottom}) {
        if (!part) continue;
        std::unique_ptr<xuiNode> taken = kelDetachNode(part);
        if (!taken) continue;
        if (part == fogOverlay) {
            part->setFlags(xuiNodeFlags::Update | xuiNodeFlags::Render, true);
            if (auto* fog = dynamic_cast<kelImage*>(part)) fog->moveTo(xuiPoint(0, -400), 3.75f);
        }
        root.addChild(std::move(taken));
        part->invalidate();
    }
    fadeDelay = 5.75f;
    fadeScreenOut(5, 2.75f);
}

void kelApplication::leaveTitle() {
    // From here on tracks change with a short fade; the title's started at once.
    if (musicPlayer) {
        musicPlayer->setFadeInInterval(0.25f);
        musicPlayer->setFadeOutInterval(0.25f);
    }
    if (minimizeImage) minimizeImage->setFlags(xuiNodeFlags::Render, options.fullscreen);
    showVersionText = false;
    if (mainMenu) mainMenu->stopFade();
    updateMainMenuPlayerButtons();
    fadeScreenIn(6, 1.25f, false);
}

void kelApplication::leaveMissionSummary() {
    if (missionSummary) (void)kelDetachNode(kelFindNodeByType(kelNodeType::MirelunePlayerProfile, missionSummary)).release();
    setShown(dialogFade.frame, false);
    // The finale's stages follow the summary; otherwise the map does.
    kelSceneId scene = 2;
    kelScreenId state = 7;
    if (profile && profile->isfinaljigsaw) {
        loadFinalJigSawLevel(u"jigsaw.fjs");
        scene = 18;
        state = 22;
    } else if (profile && profile->isfinalpuzzle) {
        loadFinalPuzzleScene(u"finalpuzzle.vkl");
        scene = 20;
        state = 25;
    }
    setScene(scene);
    xuiUpdateTraversal(frameTime).traverse(&root);
    fadeScreenIn(state, 0.5f, false);
}

void kelApplication::releaseGamesExcept(kelSceneId keep, kelSceneId alsoKeep) {
    struct Release {
        kelSceneId scene;
        void (kelApplication::*release)();
    };
    static const Release releases[] = {
        {4, &kelApplication::releaseScene},
        {5, &kelApplication::releaseSpotDifferenceLevel},
        {6, &kelApplication::releaseTileSwapLevel},
        {7, &kelApplication::releaseTileRotationLevel},
        {8, &kelApplication::releasePlacementLevel},
        {10, &kelApplication::releaseWordSearchLevel},
        {13, &kelApplication::releasePairsLevel},
        {14, &kelApplication::releaseMatchThreeLevel},
        {15, &kelApplication::releaseBlocksLevel},
        {17, &kelApplication::releaseMemorySequenceLevel},
        {16, &kelApplication::releaseMahjongLevel},
        {9, &kelApplication::releaseJigsawLevel},
        {18, &kelApplication::releaseFinalJigsawLevel},
        {19, &kelApplication::releaseFinalSilhouetteLevel},
        {20, &kelApplication::releaseFinalPuzzleLevel},
    };
    for (const Release& r : releases)
        if (r.scene != keep && r.scene != alsoKeep) (this->*r.release)();
}

void kelApplication::setScene(kelSceneId scene) {
    if (scene == activeScene) return;
    root.invalidateAll();
    const kelSceneId old = activeScene;
    switch (old) {
    case 1:
        setShown(mainMenuLink, false);
        if (mainMenu) mainMenu->hideAnimation();
        break;
    case 4: stopTimeWarningSound(); break;
    case 5:
        if (spotDiffGame && scene != 1) spotDiffGame->clearObjects();
        break;
    default: break;
    }
    setShown(sceneContainer(old), false);

    const bool unlimited = profile && profile->playingUnlimited;
    switch (scene) {
    case 1:
        if (old != 0) saveCurrentPlayer(true);
        playMusicTheme(1);
        releaseGamesExcept(0);
        if (old == 0 && mainMenu) mainMenu->fadeIn();
        updateMainMenuPlayerButtons();
        break;
    case 2:
        if (old != 1) {
            stopMusic();
            playMusicTheme(1);
        }
        if (old == 4 && searchArea && profile && !skipPickedListStore) storeSceneProgress();
        skipPickedListStore = false;
        enterMap();
        break;
    case 3: saveCurrentPlayer(false); break;
    case 4:
        saveCurrentPlayer(unlimited);
        releaseGamesExcept(4);
        enterSearchScene();
        break;
    case 0:
    case 11:
    case 12: break;
    default:
        saveCurrentPlayer(scene == 5 || scene == 8 ? unlimited : false);
        // The two jigsaws keep each other's pieces loaded.
        releaseGamesExcept(scene, scene == 9 ? 18 : scene == 18 ? 9 : 0);
        if ((scene == 19 || scene == 20) && old == 1 && pda && pda->clock) pda->clock->limit = scene == 19 ? 1200.0f : 1800.0f;
        startMiniGame(stateOfScene(scene));
        break;
    }

    setShown(sceneContainer(scene), true);
    root.invalidateAll();
    activeScene = scene;
}

void kelApplication::storeSceneProgress() {
    const std::int32_t found = searchArea->countFoundSetsNotCrossedOff();
    if (profile->playingUnlimited) {
        profile->pickedobjectsunlimited -= found;
    } else {
        profile->pickedobjectslevels += found;
        if (score) profile->perfectsearch = score->perfectSearchCounter;
    }
    profile->storePickedList(searchArea->sceneKey, searchArea->buildPickedList(), profile->playingUnlimited);
}

// ---- achievements, levels, the map and the game modes ------------------------

void kelApplication::showAchievementPopup(std::int32_t) {}
void kelApplication::onPerfectSearch() {}
void kelApplication::countCompletedScene() {}
bool kelApplication::allSpecialItemsCollected() const { return false; }
void kelApplication::recountLevelObjects() {}
void kelApplication::foldLevelTimeIntoProfile() {}
void kelApplication::rollBackLostLevel() {}
void kelApplication::finishUnlimitedScene() {}

// ---- fades ---------------------------------------------------------------------------

void kelApplication::finishRunningFades() {
    const bool screenFading = preRenderCallback == &kelApplication::drawScreenFadeCrossfade ||
                              preRenderCallback == &kelApplication::drawScreenFadeOverBlack;
    const bool dialogFading = preRenderCallback == &kelApplication::drawDialogFade;
    screenFade.restoreTarget();
    dialogFade.restoreTarget();
    if (dialogFading) {
        dialogFade.finishFrame();
        dialogState = dialogFade.mode == 1 ? 2 : 0;
    }
    if (screenFading || dialogFading) {
        preRenderCallback = nullptr;
        preRenderEvent = nullptr;
        fadeInProgress = false;
        root.invalidateAll();
    }
}

void kelApplication::fadeContainerIn(float from, float to, float milliseconds, xuiControl* container, std::int32_t mode,
                                     bool crossfade, kelFadeCallback completion) {
    if (!container) return;
    finishRunningFades();
    screenFade.fromAlpha = from;
    screenFade.toAlpha = to;
    screenFade.rate = milliseconds > 0.0f ? 1000.0f / milliseconds : 0.0f;
    screenFade.elapsed = 0.0f;
    screenFade.mode = mode;
    screenFade.completion = completion;
    screenFade.captureTarget(container, 1024, 768);
    preRenderCallback = crossfade ? &kelApplication::drawScreenFadeCrossfade : &kelApplication::drawScreenFadeOverBlack;
    preRenderEvent = &screenFade;
    callbackContext = this;
    fadeInProgress = true;
}

bool kelApplication::stepFade(xuiRenderContext& context, float frameTime, kelFadeEvent& fade, float& a) {
    if (fadeDelay > 0.0f) {
        fadeDelay -= frameTime;
        return false;
    }
    fadeDelay = 0.0f;
    fade.elapsed += frameTime;
    a = fade.alphaAt(fade.elapsed);
    context.setClipRect(kScreen);
    return true;
}

void kelApplication::endScreenFadeAt(float a) {
    if (!screenFade.reached(a)) return;
    // What the fade's owner starts next may reuse the event.
    const kelFadeCallback completion = screenFade.completion;
    const bool fadedIn = screenFade.mode == 1;
    screenFade.restoreTarget();
    fadeInProgress = false;
    preRenderCallback = nullptr;
    preRenderEvent = nullptr;
    onFadeFinished(fadedIn);
    if (completion) (this->*completion)();
}

bool kelApplication::drawScreenFadeCrossfade(xuiRenderContext& context, void* application, void* event, float frameTime) {
    auto [self, fade] = fadeOf<kelFadeScreenEvent>(application, event);
    float a = 0.0f;
    if (!fade) return false;
    if (!self->stepFade(context, frameTime, *fade, a)) return true;
    // Only the new picture is drawn: the last frame stays under it.
    fade->carried.picture.setAlpha(alphaByte(a), 1);
    context.blit(kScreen, &fade->carried.picture, 0, 0);
    self->endScreenFadeAt(a);
    return false;
}

bool kelApplication::drawScreenFadeOverBlack(xuiRenderContext& context, void* application, void* event, float frameTime) {
    auto [self, fade] = fadeOf<kelFadeScreenEvent>(application, event);
    float a = 0.0f;
    if (!fade) return false;
    if (!self->stepFade(context, frameTime, *fade, a)) {
        if (fade->mode != 2) return true;
        // A fade-out that waits shows the screen unchanged, its carried part
        // included, while the rest of the screen goes on drawing.
        if (self->root.hasDirtyRects()) xuiRenderingTraversal(context).traverse(&self->root);
        fade->carried.renderInto(context);
        return false;
    }
    // The carried screen keeps animating under the black.
    fade->carried.renderInto(context);
    context.setClipRect(kScreen);  // the carried screen's walk left its own
    context.setFillColour(0, 0, 0);
    context.setFillAlpha(static_cast<std::int32_t>((1.0f - a) * 255.0f));
    context.fillRect(kScreen);
    self->endScreenFadeAt(a);
    return false;
}

void kelApplication::showDialog(kelLeaveDialog* dialog, kelDialogFadeKind kind, float seconds, kelFadeCallback completion) {
    if (!dialog) return;
    dialog->show();
    xuiControl* panel = dialog->fadeControl();
    if (panel && seconds > 0.0f) beginDialogFadeIn(kind, panel, dialog->frame, seconds, completion);
    dialogState = 1;
}

void kelApplication::hideDialog(kelLeaveDialog* dialog, float seconds, kelFadeCallback completion) {
    if (!dialog) return;
    dialog->hide();
    xuiControl* panel = dialog->fadeControl();
    if (panel && seconds > 0.0f) {
        beginDialogFadeOut(panel, seconds, completion);
        dialogState = 3;
        return;
    }
    // Nothing fades, so nothing would end the state: it closes at once.
    dialogState = 0;
    dialogFade.restoreTarget();
}

void kelApplication::beginDialogFadeIn(kelDialogFadeKind kind, xuiControl* panel, xuiFrame* frame, float seconds,
                                       kelFadeCallback completion) {
    finishRunningFades();
    dialogFade.fromAlpha = 0.0f;
    dialogFade.toAlpha = 1.0f;
    dialogFade.completion = completion;
    dialogFade.mode = 1;
    dialogFade.kind = kind;
    dialogFade.rate = 1.0f / seconds;
    dialogFade.frame = frame;
    dialogFade.prepareFrame();
    dialogFade.captureTarget(panel);
    captureBackground();
}

void kelApplication::beginDialogFadeOut(xuiControl* panel, float seconds, kelFadeCallback completion) {
    finishRunningFades();
    dialogFade.fromAlpha = 1.0f;
    dialogFade.toAlpha = 0.0f;
    dialogFade.mode = 2;
    dialogFade.rate = 1.0f / seconds;
    dialogFade.completion = completion;
    dialogFade.captureTarget(panel);
    captureBackground();
}

void kelApplication::captureBackground() {
    // The screen as it stands without the panel, drawn once.
    xuiRenderContext context(&dialogFade.background);
    context.setClipRect(kScreen);
    root.invalidateAll();
    xuiInvalidateTraversal().traverse(&root);
    if (dialogFade.background.getTexture()) xuiRenderingTraversal(context).traverse(&root);
    root.clearDirtyRects();
    preRenderCallback = &kelApplication::drawDialogFade;
    preRenderEvent = &dialogFade;
    callbackContext = this;
    fadeInProgress = true;
}

bool kelApplication::drawDialogFade(xuiRenderContext& context, void* application, void* event, float frameTime) {
    auto [self, fade] = fadeOf<kelFadeDialogEvent>(application, event);
    float a = 0.0f;
    if (!fade) return false;
    if (!self->stepFade(context, frameTime, *fade, a)) return true;
    context.blit(kScreen, &fade->background, 0, 0);
    const std::int32_t veil = fade->veilAlpha(a);
    if (fade->frame) context.setFillColour(fade->frame->red, fade->frame->green, fade->frame->blue);
    else context.setFillColour(0, 0, 0);
    context.setFillAlpha(veil);
    if (veil > 0) context.fillRect(kScreen);
    fade->carried.picture.setAlpha(alphaByte(a), 1);
    context.blit(kScreen, &fade->carried.picture, 0, 0);
    if (!fade->reached(a)) return false;

    const kelFadeCallback completion = fade->completion;
    fade->restoreTarget();
    fade->finishFrame();
    self->fadeInProgress = false;
    self->preRenderCallback = nullptr;
    self->preRenderEvent = nullptr;
    self->root.invalidateAll();
    self->dialogState = fade->mode == 1 ? 2 : 0;
    if (completion) (self->*completion)();
    return false;
}

void kelApplication::onDelayElapsed(void* application, void* event, float frameTime) {
    auto* self = static_cast<kelApplication*>(application);
    auto* wait = static_cast<kelDelayEvent*>(event);
    if (!self || !wait || !wait->advance(frameTime)) return;
    self->frameCallback = nullptr;
    self->frameCallbackEvent = nullptr;
    if (self->pda && self->pda->slideBars[0]) self->pda->slideBarUp(0.25f);
}

// ---- HUD ------------------------------------------------------------------------------

void kelApplication::setHudActive(bool active) {
    if (!pda) return;
    auto enable = [&](std::int32_t button, bool on) { pda->setButtonEnabled(button, on); };
    bool clock = true;
    switch (activeScene) {
    case 1: clock = false; break;
    case 2:
        enable(0, false);
        enable(6, false);
        enable(2, solveAvailable && active);
        clock = false;
        break;
    case 4:
        enable(0, active);
        enable(6, active);
        enable(2, solveAvailable && active);
        break;
    case 5:
    case 10:
    case 16:
        enable(0, active);
        enable(7, active);
        break;
    case 6: case 7: case 9: case 13: case 15: case 17:
        enable(0, false);
        enable(7, active);
        break;
    case 8: enable(0, active); break;
    case 14:
        enable(0, active);
        enable(7, active);
        enable(4, active && profile && profile->playingUnlimited);
        break;
    case 18: case 19: case 20: enable(0, false); break;
    default: clock = false; break;
    }
    if (activeScene != 1) {
        enable(1, active);
        enable(8, active);
    }
    if (clock) pda->setClockStopped(!active);
    // The scene stays drawn, frozen.
    xuiControl* container = activeScene == 3 ? nullptr : sceneContainer(activeScene);
    if (container) container->setFlags(xuiNodeFlags::Update | xuiNodeFlags::Events, active);
}

void kelApplication::enablePdaButtons(bool active, bool hintAllowed, bool mapAllowed) {
    if (!pda) return;
    const bool states[kelPdaButton::Count] = {active && hintAllowed, active, active && solveAvailable, false, active,
                                              active, active && mapAllowed, active, active};
    for (std::int32_t i = 0; i < kelPdaButton::Count; ++i) pda->setButtonEnabled(i, states[i]);
}

void kelApplication::setMiniGameHud(bool hintEnabled, bool hintShown, bool skipEnabled, bool skipShown) {
    if (!pda) return;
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
        std::int32_t bx = x - (second ? 263 : 252);
        if (bx + width > 1023) bx = 1024 - width;
        if (bx < 0) bx = 0;
        const bool below = y > 260;
        auto* down = nodeAs<xuiImage>(kelFindNodeByNameAndType(u"match3_help_arrowdown", xuiNodeType::Image, bubble));
        auto* up = nodeAs<xuiImage>(kelFindNodeByNameAndType(u"match3_help_arrowup", xuiNodeType::Image, bubble));
        xuiImage* arrow = below ? down : up;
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
            const std::u16string key = bubbleId + u"/" + part->getId();
            auto home = helpBubbleHome_.find(key);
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
            button->fadeElapsed = 0.0f;
            button->fadeDuration = 0.3f;
            place(button);
        }
        bubble->setPosition(bx, by);
    }
    bubble->invalidate();
}

void kelApplication::resetAdventureProgress() {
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
    profile->isfirsttimemap = true;
}

// ---- music ------------------------------------------------------------------------------

void kelApplication::setPdaLevelLabels(kelSceneId scene, bool bonus) { showLevelLabels(scene == 14 && bonus); }

void kelApplication::showLevelLabels(bool bonusScene) {
    if (!pda) return;
    for (std::int32_t i : {8, 9, 7, 10, 16, 1}) pda->setValueLabelVisible(i, false);
    // The level's label, or the bonus game's in its place.
    setShown(pda->valueLabels[0], !bonusScene);
    setShown(pda->valueLabels[17], bonusScene);
}

void kelApplication::playMusicTheme(std::int32_t theme) {
    if (theme == musicTheme) return;
    musicTheme = theme;
    const std::u16string track = kelMusicThemeTrack(theme);
    if (!track.empty()) playMusicTrack(track);
}

void kelApplication::playMusicTrack(const std::u16string& name) {
    if (musicPlayer) musicPlayer->playTrack(name);
}

void kelApplication::stopMusic() {
    if (musicPlayer) musicPlayer->fadeOutCurrentTrack();
}

// ---- buttons ---------------------------------------------------------------------------

namespace {

using kelDialogRef = kelLeaveDialog* kelApplication::*;

// A button that only turns pages: the page it closes and the one it opens
// at once (either may be absent).
struct kelPageButton {
    const char16_t* id;
    kelDialogRef hides;
    kelDialogRef shows;
    kelDialogFadeKind kind;
};

using A = kelApplication;

// The instruction pages, one sequence of four.
const kelPageButton kInstructionButtons[] = {
    {u"instructionsBtn1", nullptr, &A::mainOverlayDlg1, 8},
    {u"nextInstructionsBtn1", &A::mainOverlayDlg1, &A::mainOverlayDlg2, 9},
    {u"prevInstructionsBtn1", &A::mainOverlayDlg2, &A::mainOverlayDlg1, 9},
    {u"nextInstructionsBtn2", &A::mainOverlayDlg2, &A::mainOverlayDlg3, 9},
    {u"prevInstructionsBtn2", &A::mainOverlayDlg3, &A::mainOverlayDlg2, 9},
    {u"nextInstructionsBtn3", &A::mainOverlayDlg3, &A::mainOverlayDlg4, 9},
    {u"prevInstructionsBtn3", &A::mainOverlayDlg4, &A::mainOverlayDlg3, 9},
    {u"mainOverlayDoneBtn1", &A::mainOverlayDlg1, nullptr, 0},
    {u"mainOverlayDoneBtn2", &A::mainOverlayDlg2, nullptr, 0},
    {u"mainOverlayDoneBtn3", &A::mainOverlayDlg3, nullptr, 0},
    {u"mainOverlayDoneBtn4", &A::mainOverlayDlg4, nullptr, 0},
};

// The help pages' done buttons resume the game; pages 3 and 19 do not exist.
const struct {
    const char16_t* id;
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

const kelPageButton kHelpPageButtons[] = {
    {u"nextHelpBtn1", &A::helpDlg1, &A::helpDlg2, 2},     {u"nextHelpBtn2", &A::helpDlg2, &A::helpDlg12, 2},
    {u"nextHelpBtn4", &A::helpDlg4, &A::helpDlg11, 2},    {u"nextHelpBtn5", &A::helpDlg5, &A::helpDlg6, 1},
    {u"nextHelpBtn6", &A::helpDlg6, &A::helpDlg6a, 1},    {u"nextHelpBtn6a", &A::helpDlg6a, &A::helpDlg4, 1},
    {u"nextHelpBtn7", &A::helpDlg7, &A::helpDlg8, 1},     {u"nextHelpBtn8", &A::helpDlg8, &A::helpDlg9, 1},
    {u"nextHelpBtn9", &A::helpDlg9, &A::helpDlg10, 1},    {u"nextHelpBtn10", &A::helpDlg10, &A::helpDlg11, 1},
    {u"nextHelpBtn11", &A::helpDlg11, &A::helpDlg12, 1},  {u"nextHelpBtn12", &A::helpDlg12, &A::helpDlg11, 1},
    {u"nextHelpBtn14", &A::helpDlg14, &A::helpDlg15, 1},  {u"nextHelpBtn15", &A::helpDlg15, &A::helpDlg16, 1},
    {u"prevHelpBtn2", &A::helpDlg2, &A::helpDlg1, 2},     {u"prevHelpBtn4", &A::helpDlg4, &A::helpDlg6a, 2},
    {u"prevHelpBtn5", &A::helpDlg5, &A::helpDlg4, 1},     {u"prevHelpBtn6a", &A::helpDlg6a, &A::helpDlg6, 1},
    {u"prevHelpBtn7", &A::helpDlg7, &A::helpDlg6, 1},     {u"prevHelpBtn8", &A::helpDlg8, &A::helpDlg7, 1},
    {u"prevHelpBtn9", &A::helpDlg9, &A::helpDlg8, 1},     {u"prevHelpBtn10", &A::helpDlg10, &A::helpDlg9, 1},
    {u"prevHelpBtn11", &A::helpDlg11, &A::helpDlg4, 2},   {u"prevHelpBtn12", &A::helpDlg12, &A::helpDlg2, 1},
};

// A notice of play that its OK button closes, the HUD coming back.
struct kelNoticeButton {
    const char16_t* id;
    kelDialogRef dialog;
    float seconds;
    bool clockRuns;  // the PDA clock runs again
    bool hintOn;     // and the hint button is enabled
};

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
    float seconds;
} kClosingButtons[] = {
    {u"restartGameNoBtn", &A::restartGameDlg, 0.15f},
    {u"restartUnlimitedNoBtn", &A::restartUnlimitedDlg, 0.15f},
    {u"restartBonusGameNoBtn", &A::restartUnlimitedBonusGameDlg, 0.15f},
    {u"spotDiffGameDoneOkBtn", &A::spotDiffGameDoneDlg, 0.0f},
    {u"highScoreCloseBtn", &A::highScoreDlg, 0.15f},
};

template <class Row>
const Row* findRow(const Row* begin, const Row* end, const std::u16string& id) {
    for (const Row* row = begin; row != end; ++row)
        if (id == row->id) return row;
    return nullptr;
}

}  // namespace

// ---- notices and first-time dialogs ------------------------------------------

void kelApplication::showHowToPlayEyeSpyOnce() {}
void kelApplication::showHowToPlayTileSwapOnce() {}
void kelApplication::showHowToPlayTileRotationOnce() {}
void kelApplication::showHowToPlayWordSearchOnce() {}
void kelApplication::showHowToPlayPairsOnce() {}
void kelApplication::showHowToPlayBlockPuzzleOnce() {}
void kelApplication::showHowToPlayMahjongOnce() {}
void kelApplication::showHowToPlaySimonSaysOnce() {}
void kelApplication::showHowToPlayJigsawOnce() {}
void kelApplication::showHowToPlaySpotDiffOnce() {}
void kelApplication::showHowToPlayPlaceOnce() {}
void kelApplication::showHowToPlayFinalJigsaw() {}
void kelApplication::showHowToPlayFinalPuzzle(std::int32_t) {}
void kelApplication::showFinalJigsawComplete() {}
void kelApplication::showFirstTimeRestartNotice() {}
void kelApplication::showRestartGameDialog() {}
void kelApplication::showRestartModeDialog(bool) {}
void kelApplication::showEyeSpyHintOnce() {}
void kelApplication::showFindSpecialItemsHint() {}
void kelApplication::showHiddenItemFoundOnce() {}
void kelApplication::showAllHiddenItemsFound() {}

void kelApplication::onButtonClicked(const std::u16string& id) {
    // The buttons with their own steps, by exact id.
    static const struct {
        const char16_t* id;
        void (*run)(kelApplication&);
    } kActions[] = {
        // Players.
        {u"newPlayerOkBtn", [](A& a) {
             if (!a.nameEditBox || !a.selectPlayerDlg || !a.newPlayerDlg) return;
             if (!a.offerNewPlayerName(a.nameEditBox->getText())) return;
             a.updateSelectPlayerLabels(true);
             a.createPlayer();
             a.setPlayerListButtonsEnabled(true);
             a.hideDialog(a.newPlayerDlg, 0.0f);
             // The created profile is already the current one; it is not read back.
             a.showPlayerNameOnMainMenu();
             if (a.playerDialogReturnsToMenu) return;
             if (!a.playerDialogOpensOptions) {
                 a.startAdventure();
             } else {
                 a.fillOptionsDialog(a.mainOptionsDlg);
                 a.showDialog(a.mainOptionsDlg, 8, 0.2f);
             }
         }},
        {u"selectPlayerDeleteBtn", [](A& a) {
             if (!a.listBox || !a.selectPlayerDlg || !a.deleteDlg) return;
             a.setPlayerListButtonsEnabled(false);
             if (a.listBox->getSelected() == 0) return;
             if (auto* name = static_cast<xuiLabel*>(kelFindNodeByNameAndType(
                     u"deletedialogplayername", xuiNodeType::Label, panelOf(a.deleteDlg))))
                 name->setText(a.listBox->getSelectedText());
             a.showDialog(a.deleteDlg, 1, 0.2f);
         }},
        {u"selectPlayerOkBtn", [](A& a) {
             if (!a.listBox || a.listBox->getSelected() == 0) {
                 a.playerDialogOpensOptions = false;
                 a.playerDialogReturnsToMenu = true;
                 a.resetNewPlayerEntry(true);
             } else {
                 a.selectPlayerFromList();
             }
         }},
        {u"selectPlayerCancelBtn", [](A& a) {
             if (!a.selectPlayerDlg) return;
             a.hideDialog(a.selectPlayerDlg, 0.15f);
             a.showPlayerNameOnMainMenu();
         }},
        {u"deletePlayerYesBtn", [](A& a) {
             if (!a.deleteDlg) return;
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
             if (!a.players.empty()) a.showDialog(a.selectPlayerDlg, 8, 0.2f);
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
        // The main menu. Unlimited play and the bonus game wait for the
        // unlimited-play flag of the profile and their start operations.
        {u"adventureBtn", [](A& a) { a.startAdventure(); }},
        {u"viewHighScoresBtn", [](A& a) {
             if (a.highScoreTable) a.highScoreTable->updateArrows();
             a.showDialog(a.highScoreDlg, 8, 0.2f);
         }},
        // The restart questions.
        {u"firstTimeRestartGameOkBtn", [](A& a) {
             a.hideDialog(a.firstTimeRestartGameDlg, 0.0f);
             a.setHudActive(true);
             if (a.profile) a.profile->isfirsttimerestartgame = false;
         }},
        {u"restartGameYesBtn", [](A& a) {
             a.hideDialog(a.restartGameDlg, 0.0f);
             a.startAdventure();
         }},
        {u"nextBonusGameYesBtn", [](A& a) {
             a.hideDialog(a.nextBonusGameLevelDlg, 0.0f);
             a.setHudActive(true);
             a.startBonusLevel();
         }},
        {u"nextBonusGameNoBtn", [](A& a) {
             a.hideDialog(a.nextBonusGameLevelDlg, 0.0f);
             a.setHudActive(true);
             a.releaseMahjongLevel();
             a.releaseMatchThreeLevel();
             if (a.profile)
                 a.profile->bonusgamelevel = std::min(a.profile->bonusgamelevel + 1, a.profile->maxbonusgamelevel);
             a.gotoState(6, true);
         }},
        // Options.
        {u"optionsBtn", [](A& a) {
             if (a.profile) {
                 a.fillOptionsDialog(a.mainOptionsDlg);
                 a.showDialog(a.mainOptionsDlg, 8, 0.2f);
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
             a.restoreVolumes();
         }},
        {u"menuOptionsBtn", [](A& a) {
             a.fillOptionsDialog(a.inGameOptionsDlg);
             a.showDialog(a.inGameOptionsDlg, 1, 0.2f);
         }},
        // The PDA.
        {u"pdaMapBtn", [](A& a) {
             if (a.activeScene == 4) a.collectPendingSceneItems();
             a.gotoState(7, true);
         }},
        {u"skipPuzzleNoBtn", [](A& a) {
             a.hideDialog(a.skipPuzzleDlg, 0.0f);
             a.setHudActive(true);
         }},
        {u"pdaSolveBtn", [](A& a) { a.continueAfterSearch(); }},
        {u"pdaUndoBtn", [](A&) {}},
        // Notices of play.
        {u"tileGameWonOkBtn", [](A& a) {
             a.hideDialog(a.tileGameWonDlg, 0.0f);
             a.showLevelSummary();
         }},
        {u"nextLocationOkBtn", [](A& a) {
             a.hideDialog(a.nextLocationDlg, 0.0f);
             if (auto* button = nodeAs<xuiButton>(
                     kelFindNodeByNameAndType(u"nextlocationokbtn", kelNodeType::AllButton, panelOf(a.nextLocationDlg)))) {
                 button->setFlags(kShowFlags, false);
                 button->setAlpha(1.0f);
             }
             a.setHudActive(true);
             a.showLevelSummary();
         }},
        {u"jigSawGameWonOkBtn", [](A& a) { a.showLevelSummary(); }},
        {u"itemsPickedSolvePuzzleBtn", [](A& a) {
             a.hideDialog(a.itemsPickedSolvePuzzleDlg, 0.0f);
             a.setHudActive(true);
             a.continueAfterSearch();
         }},
        {u"itemsPickedSolveContinueBtn", [](A& a) {
             a.updateSolveButton();
             a.hideDialog(a.itemsPickedSolvePuzzleDlg, 0.0f);
             a.setHudActive(true);
         }},
        {u"allObjectsPickedUnlimitedOkBtn", [](A& a) {
             a.hideDialog(a.allObjectsPickedUnlimitedDlg, 0.0f);
             a.setHudActive(true);
             a.continueAfterSearch();
         }},
        {u"perfectInvestigationSolveBtn", [](A& a) {
             a.hideDialog(a.perfectInvestigationDlg, 0.0f);
             a.setHudActive(true);
             a.continueAfterSearch();
         }},
        {u"placeObjectsFoundOkBtn", [](A& a) { a.gotoState(7, true); }},
        // Leaving.
        {u"leaveGameYesBtn", [](A& a) {
             a.hideDialog(a.leaveGameDlg, 0.0f);
             a.readImmediateExit();
             a.gotoState(6, true);
         }},
        {u"menuMainMenuBtn", [](A& a) {
             a.hideDialog(a.menuDialog, 0.0f);
             if (a.profile && a.profile->isimmediateexit) {
                 a.stopTimeWarningSound();
                 a.setHudActive(true);
                 a.gotoState(6, true);
             } else {
                 a.fadeDelay = 0.1f;
                 a.showDialog(a.leaveGameDlg, 1, 0.2f);
             }
         }},
        {u"menuNormalModeBtn", [](A& a) { a.chooseEntryMode(0); }},
        {u"menuPlaceModeBtn", [](A& a) { a.chooseEntryMode(1); }},
        {u"menuSpotDifferenceModeBtn", [](A& a) { a.chooseEntryMode(2); }},
        // Summaries, lists and the map.
        {u"highScoreArrowUpBtn", [](A& a) {
             if (a.highScoreTable) a.highScoreTable->scroll(-1);
         }},
        {u"highScoreArrowDownBtn", [](A& a) {
             if (a.highScoreTable) a.highScoreTable->scroll(1);
         }},
        {u"finishUnlimitedMainMenuBtn", [](A& a) {
             a.setHudActive(true);
             a.hideDialog(a.finishUnlimitedDlg, 0.0f);
             a.gotoState(6, true);
         }},
        {u"finishBonusGameMainMenuBtn", [](A& a) {
             a.setHudActive(true);
             a.hideDialog(a.finishBonusGameDlg, 0.0f);
             a.releaseMatchThreeLevel();
             a.gotoState(6, true);
         }},
        {u"unlimitedMapArrowLeft", [](A& a) {
             if (a.map) a.map->previousPage();
         }},
        {u"unlimitedMapArrowRight", [](A& a) {
             if (a.map) a.map->nextPage();
         }},
        {u"endMissionMainMenuBtn", [](A& a) { a.closeMissionDialog(); }},
    };

    if (const auto* row = findRow(std::begin(kActions), std::end(kActions), id)) {
        row->run(*this);
        return;
    }
    if (const auto* row = findRow(std::begin(kClosingButtons), std::end(kClosingButtons), id)) {
        hideDialog(this->*row->dialog, row->seconds);
        return;
    }
    if (const auto* row = findRow(std::begin(kNoticeButtons), std::end(kNoticeButtons), id)) {
        setHudActive(true);
        if (row->dialog) hideDialog(this->*row->dialog, row->seconds);
        if (pda && row->clockRuns) pda->setClockStopped(false);
        if (pda && row->hintOn) pda->setButtonEnabled(0, true);
        return;
    }
    if (handleInstructionButton(id) || handleHelpButton(id)) return;
    handleFinaleButton(id);
}

void kelApplication::turnPage(kelLeaveDialog* hides, kelLeaveDialog* shows, kelDialogFadeKind kind) {
    hideDialog(hides, 0.0f);
    showDialog(shows, kind, 0.0f);
}

bool kelApplication::handleInstructionButton(const std::u16string& id) {
    const kelPageButton* row = findRow(std::begin(kInstructionButtons), std::end(kInstructionButtons), id);
    if (!row) return false;
    turnPage(row->hides ? this->*row->hides : nullptr, row->shows ? this->*row->shows : nullptr, row->kind);
    return true;
}

bool kelApplication::handleHelpButton(const std::u16string& id) {
    if (const auto* done = findRow(std::begin(kHelpDoneButtons), std::end(kHelpDoneButtons), id)) {
        gamePaused = false;
        setHudActive(true);
        if (done->page) hideDialog(this->*done->page, 0.0f);
        return true;
    }
    const kelPageButton* row = findRow(std::begin(kHelpPageButtons), std::end(kHelpPageButtons), id);
    if (!row) return false;
    turnPage(this->*row->hides, this->*row->shows, row->kind);
    return true;
}

void kelApplication::handleFinaleButton(const std::u16string&) {
    // The finale's buttons come with the final puzzle's stages.
}

void kelApplication::readImmediateExit() {
    auto* box = nodeAs<xuiCheckbox>(kelFindNodeByNameAndType(u"leavegamecheckbox", xuiNodeType::Checkbox, panelOf(leaveGameDlg)));
    if (box && profile) profile->isimmediateexit = box->getState() == xuiCheckboxState::On;
}

void kelApplication::chooseEntryMode(std::int32_t mode) {
    hideDialog(menuDialog, 0.15f);
    locationEntryMode = mode;
}

void kelApplication::applyOptionsDialog(kelLeaveDialog* dialog) {
    xuiControl* panel = panelOf(dialog);
    if (!panel) return;
    auto slider = [&](const char16_t* id) { return nodeAs<xuiSlider>(kelFindNodeByNameAndType(id, xuiNodeType::Slider, panel)); };
    auto box = [&](const char16_t* id) { return nodeAs<xuiCheckbox>(kelFindNodeByNameAndType(id, xuiNodeType::Checkbox, panel)); };
    if (auto* s = slider(u"slidermusic")) options.setMusicVolume(s->getValue());
    if (auto* s = slider(u"slidersound")) options.setSoundVolume(s->getValue());
    if (auto* b = box(u"checkboxrelaxed")) {
        options.relaxedmode = b->getState() == xuiCheckboxState::On;
        if (pda) pda->setRelaxedMode(options.relaxedmode);
    }
    if (auto* b = box(u"checkboxhints")) {
        options.unlimitedhints = b->getState() == xuiCheckboxState::On;
        if (hintButton) hintButton->applyHintMode();
    }
    if (auto* b = box(u"checkboxfullscreen")) {
        const bool full = b->getState() == xuiCheckboxState::On;
        if (full != options.fullscreen) {
            options.fullscreen = full;
            setFullscreen(full);
        }
    }
    if (auto* b = box(u"checkboxacceleration")) options.hardwareacceleration = b->getState() == xuiCheckboxState::On;
    // What the sliders show is what plays from here.
    restoreVolumes();
    if (!options.save()) tellPlayer(u"The options could not be saved; the game goes on.");
}

void kelApplication::restoreVolumes() {
    BASS_SetConfig(BASS_CONFIG_GVOL_STREAM, static_cast<DWORD>(options.soundmusic));
    BASS_SetConfig(BASS_CONFIG_GVOL_SAMPLE, static_cast<DWORD>(options.soundvolume));
}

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
        newPlayerDlg->underlay = panelOf(selectPlayerDlg);
        newPlayerDlg->frame = nullptr;
        showDialog(newPlayerDlg, 9, 0.2f);
    } else {
        newPlayerDlg->underlay = selectPlayerDlg ? selectPlayerDlg->closedControl() : nullptr;
        newPlayerDlg->frame = selectPlayerDlg ? selectPlayerDlg->frame : nullptr;
        showDialog(newPlayerDlg, 8, 0.2f);
    }
}

}  // namespace kel
