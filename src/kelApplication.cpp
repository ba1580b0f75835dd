#include "src/kelApplication.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <type_traits>
#include <typeinfo>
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
#include "src/kelButtonFade.h"
#include "src/kelBlockPuzzleGame.h"
#include "src/kelClock.h"
#include "src/kelCluesFoundContainer.h"
#include "src/kelEditBox.h"
#include "src/kelEyeSpyArea.h"
#include "src/kelEyeSpyImage.h"
#include "src/kelEyeSpyPlaylist.h"
#include "src/kelEyeSpySet.h"
#include "src/kelFormat.h"
#include "src/kelFinalJigSawGame.h"
#include "src/kelFinalPuzzle.h"
#include "src/kelFinalPuzzleScrollItemBox.h"
#include "src/kelFinalSilhouettePuzzle.h"
#include "src/kelHScoreTable.h"
#include "src/kelHighScoreFile.h"
#include "src/kelHiddenItem.h"
#include "src/kelHint.h"
#include "src/kelFormat.h"
#include "src/kelFormatNumber.h"
#include "src/kelImageFader.h"
#include "src/kelJigSawGame.h"
#include "src/kelJigSawGameScrollBox.h"
#include "src/kelLeaveDialog.h"
#include "src/kelLevel.h"
#include "src/kelLevels.h"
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
#include "src/kelNodeVisibility.h"
#include "src/kelImage.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelPauseButton.h"
#include "src/kelPickingTraversal.h"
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

kelNodeIndex::kelNodeIndex(xuiNode* root) : root_(root) {
    // The search's own order: a node, then its container's or group's children as listed.
    struct KindKey {
        const std::type_info* type;
        std::int32_t id;
        bool operator==(const KindKey& o) const { return type == o.type && id == o.id; }
    };
    struct KindHash {
        std::size_t operator()(const KindKey& k) const {
            return std::hash<const void*>{}(k.type) ^ (std::size_t(std::uint32_t(k.id)) * 0x9e3779b97f4a7c15ull);
        }
    };
    std::unordered_map<KindKey, std::uint32_t, KindHash> kindOf;
    constexpr std::size_t kTypical = 2048;
    nodes_.reserve(kTypical);
    end_.reserve(kTypical);
    struct Open {
        xuiNode* node;
        std::uint32_t at;
        std::int32_t next;
        std::int32_t count;
    };
    std::vector<Open> stack;
    auto enter = [&](xuiNode* node) {
        const auto at = static_cast<std::uint32_t>(nodes_.size());
        nodes_.push_back(node);
        end_.push_back(at + 1);
        // A node's kinds follow from its class and its stored type id.
        auto [slot, added] = kindOf.try_emplace(KindKey{&typeid(*node), node->xuiNode::getType()},
                                                static_cast<std::uint32_t>(kinds_.size()));
        if (added) kinds_.push_back(Kind{node, {}});
        kinds_[slot->second].at.push_back(at);
        std::int32_t count = 0;
        if (xuiContainer* container = xuiContainer::fromNode(node)) count = container->childCount();
        else if (xuiGroup* group = xuiGroup::fromNode(node)) count = group->childCount();
        stack.push_back(Open{node, at, 0, count});
    };
    auto walk = [&](xuiNode* top) {
        if (!top) return;
        enter(top);
        while (!stack.empty()) {
            Open& open = stack.back();
            if (open.next >= open.count) {
                end_[open.at] = static_cast<std::uint32_t>(nodes_.size());
                stack.pop_back();
                continue;
            }
            const std::int32_t i = open.next++;
            xuiNode* child = nullptr;
            if (xuiContainer* container = xuiContainer::fromNode(open.node)) child = container->childAt(i);
            else if (xuiGroup* group = xuiGroup::fromNode(open.node)) child = group->childAt(i);
            if (child) enter(child);
        }
    };
    walk(root);
    treeEnd_ = static_cast<std::uint32_t>(nodes_.size());
    if (auto* document = dynamic_cast<xuiXMLDocument*>(root))
        for (const auto& orphan : document->orphans()) walk(orphan.get());
}

bool kelNodeIndex::rangeOf(const xuiNode* under, bool withKept, std::uint32_t& from, std::uint32_t& to) const {
    if (under && under == root_) {
        from = 0;
        to = withKept ? static_cast<std::uint32_t>(nodes_.size()) : treeEnd_;
        return true;
    }
    // A document's kept resources belong to its own searches; one not indexed as the root is searched live.
    if (!under || dynamic_cast<const xuiXMLDocument*>(under)) return false;
    const auto it = std::find(nodes_.begin(), nodes_.end(), under);
    if (it == nodes_.end()) return false;
    from = static_cast<std::uint32_t>(it - nodes_.begin());
    to = end_[from];
    return true;
}

void kelNodeIndex::forget(const xuiNode* node) {
    const auto it = node ? std::find(nodes_.begin(), nodes_.end(), node) : nodes_.end();
    if (it == nodes_.end()) return;
    const auto from = static_cast<std::uint32_t>(it - nodes_.begin()), to = end_[from];
    std::fill(nodes_.begin() + from, nodes_.begin() + to, nullptr);
    for (Kind& kind : kinds_) {
        auto first = std::lower_bound(kind.at.begin(), kind.at.end(), from);
        auto last = std::lower_bound(first, kind.at.end(), to);
        if (first == last) continue;
        kind.at.erase(first, last);
        kind.sample = kind.at.empty() ? nullptr : nodes_[kind.at.front()];
    }
}

template <class Visit>
void kelNodeIndex::forEachOfType(std::int32_t type, std::uint32_t from, std::uint32_t to, Visit&& visit) const {
    for (const Kind& kind : kinds_) {
        if (!kind.sample || !kind.sample->isA(type)) continue;
        for (auto at = std::lower_bound(kind.at.begin(), kind.at.end(), from); at != kind.at.end() && *at < to; ++at)
            if (!visit(*at)) break;
    }
}

xuiNode* kelNodeIndex::findByType(std::int32_t type, xuiNode* under) const {
    std::uint32_t from = 0, to = 0;
    if (!rangeOf(under, false, from, to)) return kelFindNodeByType(type, under);
    std::uint32_t first = to;
    forEachOfType(type, from, to, [&](std::uint32_t at) {
        first = std::min(first, at);
        return false;
    });
    return first < to ? nodes_[first] : nullptr;
}

xuiNode* kelNodeIndex::findByNameAndType(std::u16string_view id, std::int32_t type, xuiNode* under) const {
    std::uint32_t from = 0, to = 0;
    if (!rangeOf(under, true, from, to)) return kelFindNodeByNameAndType(std::u16string(id), type, under);
    std::uint32_t first = to;
    forEachOfType(type, from, to, [&](std::uint32_t at) {
        if (at >= first) return false;
        if (nodes_[at]->getId() != id) return true;
        first = at;
        return false;
    });
    return first < to ? nodes_[first] : nullptr;
}

void kelNodeIndex::findAllOfType(std::int32_t type, xuiNode* under, std::vector<xuiNode*>& out) const {
    std::uint32_t from = 0, to = 0;
    if (!rangeOf(under, false, from, to)) return kelFindAllNodesOfType(type, under, out);
    std::vector<std::uint32_t> found;
    forEachOfType(type, from, to, [&](std::uint32_t at) {
        found.push_back(at);
        return true;
    });
    std::sort(found.begin(), found.end());
    out.clear();
    for (std::uint32_t at : found) out.push_back(nodes_[at]);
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
    // The binder moves no node but the cursor: one index of the tree serves
    // every search.
    kelNodeIndex nodes(doc);
    auto first = [&](std::int32_t type) { return nodes.findByType(type, doc); };
    auto byId = [&](const char16_t* id, std::int32_t type, xuiNode* under) {
        return nodes.findByNameAndType(id, type, under);
    };

    minimizeImage = nodeAs<xuiImage>(byId(u"minimize", xuiNodeType::Image, doc));
    if (minimizeImage) minimizeImage->setFlags(xuiNodeFlags::Render, options.fullscreen);
    musicPlayer = nodeAs<xuiMusicPlayer>(first(xuiNodeType::MusicPlayer));
    xuiNode* cursorNode = first(xuiNodeType::Cursor);
    if (std::unique_ptr<xuiNode> taken = kelDetachNode(cursorNode)) {
        nodes.forget(cursorNode);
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
    bindDialogs(nodes);
    std::vector<xuiNode*> all;
    nodes.findAllOfType(kelNodeType::AllButton, doc, all);
    for (xuiNode* node : all) linked(nodeAs<kelAllButton>(node), this);
    nodes.findAllOfType(kelNodeType::MireluneSceneButton, doc, all);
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

void kelApplication::showPlayerNameOnMainMenu() {
    if (!mainMenu) return;
    for (std::int32_t i = 0; i < 3; ++i) setShown(mainMenu->genderPictures[i], profile && i == profile->gender);
    if (profile) {
        mainMenu->setWelcomeText(profile->username);
        return;
    }
    mainMenu->setWelcomeText(u"");
    // A welcome without a name is no welcome.
    setShown(mainMenu->playerName, false);
    for (xuiNode* part : std::initializer_list<xuiNode*>{mainMenu->levelsStart, mainMenu->unlimitedLocked,
                                                         mainMenu->bonusLocked, mainMenu->disabledUnlimitedButton})
        setShown(part, true);
    for (kelImageFader* fader : {mainMenu->levelsPlayed, mainMenu->unlimitedStart, mainMenu->bonusStart}) {
        setShown(fader, false);
        if (fader) {
            setShown(fader->image, false);
            setShown(fader->label, false);
        }
    }
    setShown(mainMenu->unlimitedButton, false);
    for (xuiImage* lock : {mainMenu->lockUnlimited, mainMenu->lockBonus})
        if (lock) lock->setFlags(xuiNodeFlags::Update | xuiNodeFlags::Render, true);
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
    // The arrows grey where the selection cannot move on.
    if (listBox) listBox->updateArrows(enable);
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
        return;
    }
    // A level without a game to play is won once its scenes are searched,
    // rather than leaving the player in a finished scene with nothing to press.
    onLevelComplete();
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
    kelPickingTraversal picking;
    xuiControl* picked = picking.pickSafe(-1, &root, mouse.x, mouse.y);
    bool throughUse = false;
    if (picked && picked->isA(xuiNodeType::Use)) {
        xuiControl* shown = static_cast<xuiUse*>(picked)->getControl();
        kelPickingTraversal inner;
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
    finishPending(kelNodeType::HiddenItem, [&](kelSpecialItem1*) {
        if (profile) onHiddenItemFound(false);
    });
}

// ---- mini-game control and completion ----------------------------------------

// What a game's start does around its own set-up: its music, doors, clock,
// panel text and HUD.
struct kelApplication::MiniGameStart {
    kelSceneId scene = 0;
    std::int32_t theme = 3;
    bool bonusMusic = false;     // the bonus series' track runs on from level to level
    bool doors = false;
    bool clockStopped = false;   // until the how-to-play dialog is closed
    std::int32_t panel = kelPdaTextPanel::None;  // -1 keeps the panel shown
    std::array<bool, 4> hud{};   // hint enabled and shown, skip enabled and shown
    bool levelLabels = true;
    bool bonusLabels = false;
    bool reapplyRelaxed = false;
};

namespace {

// A first-time flag of the player; false without one.
bool firstTime(const kelMirelunePlayerProfile* profile, bool kelPlayerProfile::*flag) {
    return profile && profile->*flag;
}

bool playingUnlimited(const kelMirelunePlayerProfile* profile) { return profile && profile->playingUnlimited; }

void setShownIn(xuiNode* root, const char16_t* id, std::int32_t type, bool shown) {
    setShown(kelFindNodeByNameAndType(id, type, root), shown);
}

// The text of the label of that id under the panel, printed from its format;
// nothing without either label.
void printLabel(xuiNode* panel, const char16_t* formatId, const char16_t* targetId,
                std::initializer_list<kelFormatArg> args, std::size_t size) {
    auto* format = nodeAs<xuiLabel>(kelFindNodeByNameAndType(formatId, xuiNodeType::Label, panel));
    if (!format) return;
    std::u16string text = kelFormat(format->getText(), args);
    if (text.size() >= size) text.resize(size - 1);
    if (auto* target = nodeAs<xuiLabel>(kelFindNodeByNameAndType(targetId, xuiNodeType::Label, panel)))
        target->setText(text);
}

bool isOpen(const kelLeaveDialog* dialog) { return dialog && dialog->state == kelDialogOpenState::Open; }

}  // namespace

void kelApplication::startGameScreen(const MiniGameStart& start, xuiControl* game, const std::function<void()>& setUp,
                                     const std::function<void()>& extra) {
    seedRandom();
    if (!start.bonusMusic || musicTheme != start.theme) {
        stopMusic();
        playMusicTheme(start.theme);
    }
    setUp();
    if (start.doors && miniGameDoors) miniGameDoors->open(5.0f);
    if (pda) {
        if (pda->clock) {
            if (start.reapplyRelaxed) pda->reapplyRelaxedMode();
            else pda->setRelaxedMode(options.relaxedmode);
        }
        pda->setClockStopped(start.clockStopped);
        if (start.panel >= 0) pda->showTextPanel(start.panel);
        for (std::int32_t bar = 0; bar < 3; ++bar) pda->slideBarDown(0.0f, bar);
        showPdaSpecialItems(start.scene);
        setMiniGameHud(start.hud[0], start.hud[1], start.hud[2], start.hud[3]);
        if (start.levelLabels) setPdaLevelLabels(start.scene, start.bonusLabels);
    }
    if (extra) extra();
    setPauseTarget(game);
}

kelApplication::MiniGameStart kelApplication::behindDoors(kelSceneId scene, bool kelPlayerProfile::*firstTimeFlag) const {
    MiniGameStart start;
    start.scene = scene;
    start.doors = true;
    start.clockStopped = firstTime(profile, firstTimeFlag);
    start.hud = {false, true, false, true};
    return start;
}

kelApplication::MiniGameStart kelApplication::finaleStage(kelSceneId scene, std::int32_t theme, bool clockStopped) {
    MiniGameStart start;
    start.scene = scene;
    start.theme = theme;
    start.clockStopped = clockStopped;
    start.levelLabels = false;
    return start;
}

void kelApplication::setPauseTarget(xuiNode* target) {
    if (pauseButton) pauseButton->underlay = target;
    if (unpauseHotSpot) unpauseHotSpot->underlay = target;
}

void kelApplication::startSceneGame(kelSceneId scene) {
    static const struct {
        kelSceneId scene;
        void (kelApplication::*start)();
    } starts[] = {
        {5, &kelApplication::startSpotDifference},  {6, &kelApplication::startTileSwap},
        {7, &kelApplication::startTileRotation},    {8, &kelApplication::startPlacement},
        {9, &kelApplication::startJigsaw},          {10, &kelApplication::startWordSearch},
        {13, &kelApplication::startPairs},          {14, &kelApplication::startMatchThree},
        {15, &kelApplication::startBlocks},         {16, &kelApplication::startMahjong},
        {17, &kelApplication::startMemorySequence}, {18, &kelApplication::startFinalJigsaw},
        {19, &kelApplication::startFinalSilhouette}, {20, &kelApplication::startFinalPuzzle},
    };
    for (const auto& s : starts)
        if (s.scene == scene) (this->*s.start)();
}

void kelApplication::startSpotDifference() {
    if (!spotDiffGame || !profile || !currentLevel) return;
    const bool first = profile->isfirsttimestdgame;
    MiniGameStart start;
    start.scene = 5;
    start.clockStopped = first;
    start.hud = {!first, true, false, false};
    start.reapplyRelaxed = true;
    startGameScreen(start, spotDiffGame, [this] { setUpSpotDifference(); }, [this] {
        if (score) {
            score->stdSpeedBonus = score->constants.kStdSpeedBonusMin;
            score->searchSpeedBonus = score->constants.kISpySpeedBonusMin;
        }
        if (!pda) return;
        pda->setCounterMode(false, true, profile->playingUnlimited);
        pda->setValueLabelVisible(kelPdaValueLabel::ItemsLeft, true);
        pda->setValueLabelVisible(kelPdaValueLabel::ItemsData, true);
        pda->updateValueLabel(kelPdaValueLabel::All);
    });
}

void kelApplication::setUpSpotDifference() {
    const std::u16string& key = spotDiffGame->levelKey;
    const kelGameMode mode = profile->unlimitedmode;
    const bool side = mode != kelGameModes::SeekAndFind;
    if (profile->playingUnlimited) {
        profile->objects = profile->locationValue(mode, key);
        if (map) profile->locationText = map->sceneButtonCaption(currentLevel->location);
    } else {
        profile->objects = currentLevel->stdobjects;
    }
    if (profile->hasStdList(key, side)) {
        spotDiffGame->restoreRound(profile->stdState(key, side), profile->stdList(key, side));
        profile->objects = spotDiffGame->differencesLeft();
    } else {
        spotDiffGame->newRound(profile->objects, profile->stdState(key, side));
    }
}

void kelApplication::startTileSwap() {
    if (tileGame) startGameScreen(behindDoors(6, &kelPlayerProfile::isfirsttimetilegame), tileGame, [this] { tileGame->setUp(miniGameSceneName()); });
}

void kelApplication::startTileRotation() {
    if (tileRotGame) startGameScreen(behindDoors(7, &kelPlayerProfile::isfirsttimetilerotgame), tileRotGame, [this] { tileRotGame->setUp(miniGameSceneName()); });
}

void kelApplication::startPlacement() {
    if (!placeGame || !currentLevel) return;
    const bool first = firstTime(profile, &kelPlayerProfile::isfirsttimeplacegame);
    MiniGameStart start;
    start.scene = 8;
    start.clockStopped = first;
    start.hud = {!first, true, false, false};
    startGameScreen(start, placeGame, [this] {
        placeGame->setUp(10);
        if (profile) profile->objects = placeGame->trayCount();
    }, [this] {
        if (!pda) return;
        pda->setCounterMode(false, true, playingUnlimited(profile));
        pda->setValueLabelVisible(kelPdaValueLabel::ItemsLeft, true);
        pda->setValueLabelVisible(kelPdaValueLabel::ItemsData, true);
        pda->updateValueLabel(kelPdaValueLabel::All);
    });
}

void kelApplication::startJigsaw() {
    if (!jigSawGame) return;
    MiniGameStart start = behindDoors(9, &kelPlayerProfile::isfirsttimejigsaw);
    start.hud[2] = true;  // the skip is there from the start
    startGameScreen(start, jigSawGame, [this] { jigSawGame->setUp(miniGameSceneName(), jigSawTray); });
}

void kelApplication::startWordSearch() {
    if (!wordSearchGame || !currentLevel) return;
    startGameScreen(behindDoors(10, &kelPlayerProfile::isfirsttimewordsearchgame), wordSearchGame,
                    [this] { wordSearchGame->setUpLevel(miniGameSceneName()); });
}

void kelApplication::startPairs() {
    if (!matchTwoGame || !matchTwoBoard) return;
    MiniGameStart start = behindDoors(13, &kelPlayerProfile::isfirsttimematchtwogame);
    // One text per match type; another type keeps the panel's text.
    const std::int32_t type = matchTwoBoard->matchType;
    start.panel = type >= 0 && type <= 3 ? 5 + type : -1;
    startGameScreen(start, matchTwoGame, [this] {
        matchTwoBoard->reset();
        seedRandom();
        matchTwoBoard->shuffleTiles();
        matchTwoBoard->layoutTiles();
        matchTwoGame->loadLevel(miniGameSceneName());
    });
}

void kelApplication::startMatchThree() {
    if (!matchThreeGame) return;
    const bool unlimited = playingUnlimited(profile);
    MiniGameStart start = behindDoors(14, &kelPlayerProfile::isfirsttimematchthreegame);
    start.bonusMusic = true;
    start.hud[3] = !unlimited;
    start.bonusLabels = unlimited;
    startGameScreen(start, matchThreeGame, [this, unlimited] {
        if (unlimited) {
            matchThreeGame->loadLevel(currentLocationName, false, profile->bonusgamelevel == profile->maxbonusgamelevel);
        } else {
            matchThreeGame->loadLevel(miniGameSceneName(), firstTime(profile, &kelPlayerProfile::isfirsttimematchthreegame),
                                      false);
        }
    }, [this, unlimited] {
        setShownIn(matchThreeGame, u"match3minigamegoal", xuiNodeType::Label, !unlimited);
        setShownIn(matchThreeGame, u"match3bonusgamegoal", xuiNodeType::Label, unlimited);
        if (!pda) return;
        pda->setButtonEnabled(kelPdaButton::Shuffle, false);
        pda->setButtonVisible(kelPdaButton::Shuffle, unlimited);
    });
}

void kelApplication::startBlocks() {
    if (blockPuzzleGame) startGameScreen(behindDoors(15, &kelPlayerProfile::isfirsttimeblockpuzzlegame), blockPuzzleGame, [this] { blockPuzzleGame->loadLevel(miniGameSceneName()); });
}

void kelApplication::startMahjong() {
    if (!mahjongGame) return;
    const bool unlimited = playingUnlimited(profile);
    MiniGameStart start = behindDoors(16, &kelPlayerProfile::firstTimeMahjong);
    start.bonusMusic = true;
    start.bonusLabels = unlimited;
    startGameScreen(start, mahjongGame, [this, unlimited] {
        mahjongGame->loadLevel(unlimited ? currentLocationName : miniGameSceneName());
        if (profile) profile->objects = mahjongGame->availablePairs();
    }, [this] {
        if (!pda) return;
        pda->setValueLabelVisible(kelPdaValueLabel::ItemsData, true);
        pda->setValueLabelVisible(kelPdaValueLabel::MatchesLeft, true);
        pda->updateValueLabel(kelPdaValueLabel::All);
    });
}

void kelApplication::startMemorySequence() {
    if (simonSaysGame) startGameScreen(behindDoors(17, &kelPlayerProfile::isfirsttimesimonsaysgame), simonSaysGame, [this] { simonSaysGame->loadLevel(miniGameSceneName()); });
}

void kelApplication::showFinaleLabels(std::initializer_list<std::int32_t> shown,
                                      std::initializer_list<std::int32_t> hidden) {
    if (!pda) return;
    for (std::int32_t label : shown) pda->setValueLabelVisible(label, true);
    for (std::int32_t label : hidden) pda->setValueLabelVisible(label, false);
    pda->updateValueLabel(kelPdaValueLabel::All);
}

namespace {

// The finale's panel: no counters, and the skip, map and hint buttons off
// before the hint and map come back into view.
void showFinalePdaButtons(kelPda* pda) {
    pda->setCounterMode(false, false, false);
    for (std::int32_t button : {kelPdaButton::Skip, kelPdaButton::Map, kelPdaButton::Hint}) pda->setButtonEnabled(button, false);
    pda->setButtonVisible(kelPdaButton::Hint, true);
    pda->setButtonVisible(kelPdaButton::Map, true);
}

// The clock from the start of a finale stage's 30 minutes.
void restartFinaleClock(kelPda* pda) {
    if (!pda || !pda->clock) return;
    pda->clock->limit = 1800.0f;
    pda->clock->setElapsed(0.0f);
}

using L = kelPdaValueLabel;

}  // namespace

void kelApplication::startFinalJigsaw() {
    if (!finalJigSawGame) return;
    if (profile) {
        profile->isfirsttimerestartgame = false;
        profile->isfinaljigsaw = true;
    }
    startGameScreen(finaleStage(18, 5, false), finalJigSawGame, [this] {
        finalJigSawGame->setUp(finalJigSawLevel.document(), finalJigSawTray);
    }, [this] {
        restartFinaleClock(pda);
        if (pda) showFinalePdaButtons(pda);
        showFinaleLabels({L::FinalPuzzle}, {L::Level, L::UnlimitedLevel, L::SceneItems, L::ItemsLeft, L::MatchesLeft,
                                            L::BonusGame});
    });
}

void kelApplication::startFinalSilhouette() {
    if (!finalSilhouettePuzzle || !profile) return;
    profile->isfinalpuzzle = true;
    MiniGameStart start = finaleStage(19, 6, true);
    start.hud[3] = true;
    startGameScreen(start, finalSilhouettePuzzle, [this] { finalSilhouettePuzzle->setUp(pda); }, [this] {
        restartFinaleClock(pda);
        if (score) score->setTotal(0);
        showFinaleLabels({L::FinalPuzzle}, {L::Level, L::UnlimitedLevel, L::SceneItems, L::ItemsLeft, L::TotalItems,
                                            L::BonusGame});
    });
}

void kelApplication::startFinalPuzzle() {
    if (!finalPuzzle || !profile) return;
    profile->isfinalpuzzle = true;
    startGameScreen(finaleStage(20, 3, true), finalPuzzle, [this] {
        finalPuzzle->setStage(profile->finalpuzzle);
        profile->objects = 0;
    }, [this] {
        if (pda) showFinalePdaButtons(pda);
        showFinaleLabels({L::FinalPuzzle, L::MatchesLeft, L::ItemsData},
                         {L::Level, L::UnlimitedLevel, L::SceneItems, L::ItemsLeft, L::TotalItems, L::BonusGame});
    });
}

void kelApplication::refreshMainMenu() {
    if (!mainMenu) return;
    showVersionText = false;
    fadeDelay = 0.0f;
    updateMainMenuPlayerButtons();
    auto* mainButton = nodeAs<xuiButton>(kelFindNodeByNameAndType(u"mainbtn", kelNodeType::AllButton, mainMenu));
    auto setMainCaption = [&](const std::u16string& text) {
        if (!mainButton) return;
        mainButton->setCaption(text);
        mainButton->invalidate();
    };
    kelMainMenu& menu = *mainMenu;
    if (!profile) {
        setShown(menu.lockBonus, true);
        setShown(menu.lockUnlimited, true);
        setShown(menu.unlimitedButton, false);
        setShown(menu.bonusButton, false);
        setShown(menu.disabledUnlimitedButton, true);
        setShown(menu.disabledBonusButton, true);
        setMainCaption(menu.mainStartText);
    } else {
        // A fader shown brings its picture back; its caption comes with the pointer.
        auto showFader = [](kelImageFader* fader, bool shown) {
            if (!fader) return;
            setShown(fader, shown);
            setShown(fader->image, shown);
            if (!shown) setShown(fader->label, false);
        };
        const bool begun = !profile->isfirsttimemap && !profile->isgamerestarted && !profile->isfirsttimerestartgame;
        showFader(menu.levelsStart, !begun);
        showFader(menu.levelsPlayed, begun);
        const bool unlimited = profile->isunlimitedsafunlocked;
        const bool bonus = profile->isunlimitedbonusunlocked;
        showFader(menu.unlimitedLocked, !unlimited);
        showFader(menu.unlimitedStart, unlimited);
        showFader(menu.bonusLocked, !bonus);
        showFader(menu.bonusStart, bonus);
        setShown(menu.lockUnlimited, !unlimited);
        setShown(menu.disabledUnlimitedButton, !unlimited);
        setShown(menu.unlimitedButton, unlimited);
        setShown(menu.lockBonus, !bonus);
        setShown(menu.disabledBonusButton, !bonus);
        setShown(menu.bonusButton, bonus);
        for (kelAllButton* button : {menu.unlimitedButton, menu.bonusButton})
            if (button) button->setState(unlimited && bonus ? xuiButtonState::Normal : xuiButtonState::Disabled);
        setMainCaption(profile->isfirsttimemap ? menu.mainStartText : menu.mainText);
    }
    if (pda) {
        pda->slideBarDown(0.0f, 1);
        pda->slideBarDown(0.0f, 2);
    }
}

void kelApplication::takeProfileFromSummary() {
    // The node is the profile document's; the summary only shows it.
    if (missionSummary) (void)kelDetachNode(kelFindNodeByType(kelNodeType::MirelunePlayerProfile, missionSummary)).release();
}

void kelApplication::prepareMissionSummary() {
    takeProfileFromSummary();
    if (hintButton) hintButton->reset();
    if (pda) {
        for (std::int32_t i = 0; i < kelPdaButton::Count; ++i) pda->setButtonEnabled(i, false);
        pda->setClockStopped(true);
        pda->setValueLabelVisible(kelPdaValueLabel::ItemsData, false);
        pda->setValueLabelVisible(kelPdaValueLabel::ItemsLeft, false);
    }
    if (map) map->resetSlidePanel();
    setPauseTarget(missionSummary);
}

void kelApplication::skipPuzzle() {
    if (pda) pda->setButtonEnabled(kelPdaButton::Skip, false);
    if (score) score->addSkipPuzzlePenalty();
    if (profile) profile->setRemainingSkips(std::max(profile->remainingSkips() - 1, 0));
    switch (activeScene) {
    case 5: if (spotDiffGame) spotDiffGame->skip(); break;
    case 6: if (tileGame) tileGame->solve(); break;
    case 7: if (tileRotGame) tileRotGame->solve(); break;
    case 8: if (placeGame) placeGame->solve(); break;
    case 9: if (jigSawGame) jigSawGame->solve(); break;
    case 10: if (wordSearchGame) wordSearchGame->complete(); break;
    case 13: finishPairsBoard(); break;
    case 14: if (matchThreeGame) matchThreeGame->complete(); break;
    case 15: if (blockPuzzleGame) blockPuzzleGame->complete(); break;
    case 16: if (mahjongGame) mahjongGame->solve(); break;
    case 17: if (simonSaysGame) simonSaysGame->complete(); break;
    default: break;  // the penalty is taken all the same
    }
}

namespace {

// The games that hide their board while paused, by scene.
kelMiniGameLevel* pausingGame(const kelApplication& app, kelSceneId scene) {
    switch (scene) {
    case 10: return app.wordSearchGame;
    case 14: return app.matchThreeGame;
    case 17: return app.simonSaysGame;
    default: return nullptr;
    }
}

bool isPlayScene(kelSceneId scene) { return scene >= 4 && scene <= 20 && scene != 11 && scene != 12; }

}  // namespace

void kelApplication::pauseGame() {
    if (musicPlayer) {
        musicPlayer->pause();
        musicPaused = true;
    }
    if (fadeInProgress || pausePending) {
        pausePending = true;
        return;
    }
    if (dialogState != 0) return;
    if (!gamePaused) {
        suspendFloatingPoints(true, true);
        enablePdaButtons(false, true, true);
    }
    const kelSceneId scene = activeScene;
    if (scene == 1) gamePaused = true;
    if (scene < 2 || scene == 11 || scene == 12) return;
    gamePaused = true;
    if (pauseScene(true) && pda) pda->setClockStopped(true);
}

void kelApplication::resumeGame() {
    // Music a pause stopped comes back even where the pause went no further.
    if (musicPaused) {
        if (musicPlayer) musicPlayer->resume();
        musicPaused = false;
    }
    if (!gamePaused) return;
    gamePaused = false;
    suspendFloatingPoints(false, true);
    if (pda) {
        for (std::int32_t i : {0, 1, 8, 6, 7, 2, 3, 4, 5}) pda->setButtonEnabled(i, pda->wasButtonEnabled(i));
    }
    if (pauseButton) kelHideNode(pauseButton->overlay);
    if (pauseScene(false) && pda) pda->setClockStopped(false);
}

bool kelApplication::pauseScene(bool paused) {
    auto freeze = [paused](xuiNode* node) { paused ? kelFreezeNode(node) : kelThawNode(node); };
    const kelSceneId scene = activeScene;
    switch (scene) {
    case 2:
        if (!map) return false;
        map->fadeSceneButtons(paused, playingUnlimited(profile));
        freeze(map);
        return false;
    case 3:
        freeze(missionSummary);
        return paused;  // the summary's clock stays stopped
    case 4:
        if (searchArea && searchArea->objectList) searchArea->objectList->setListHidden(paused);
        freeze(searchArea);
        if (paused) stopTimeWarningSound();
        return true;
    default:
        if (!isPlayScene(scene)) return false;
        if (kelMiniGameLevel* game = pausingGame(*this, scene)) game->setPaused(paused);
        freeze(sceneContainer(scene));
        return true;
    }
}

void kelApplication::setGamePaused(bool paused) {
    switch (activeScene) {
    case 2:
        if (!map) return;
        map->setSceneButtonsEnabled(!paused);
        map->fadeSceneButtons(paused, playingUnlimited(profile));
        break;
    case 4:
        if (searchArea) searchArea->setSceneSuspended(paused);
        break;
    default:
        if (kelMiniGameLevel* game = pausingGame(*this, activeScene)) game->setPaused(paused);
        break;
    }
}

void kelApplication::saveAndRestorePdaButtons() {
    saveCurrentPlayer(false);
    if (!pda) return;
    pda->setButtonEnabled(kelPdaButton::Menu, true);
    pda->setButtonEnabled(kelPdaButton::Pause, true);
}

namespace {

// The player's score with the running total, kept within the counters' range.
std::int32_t runningScore(const kelPlayerProfile& profile, const kelScore& score) {
    const std::int64_t sum = static_cast<std::int64_t>(profile.score) + score.total;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
}

}  // namespace

void kelApplication::checkScoreMilestones() {
    if (!profile || !pda || !score || profile->playingUnlimited) return;
    const std::int32_t reached = runningScore(*profile, *score);
    const std::int32_t old = profile->rank;
    // Assigned, so a falling score lowers the rank too.
    profile->rank = profile->rankForScore(reached);
    if (profile->rank > old) updateRankLabel();
    if (reached >= 1000000) unlockAchievement(3);
}

void kelApplication::checkMilestonesAfterPairs() { checkScoreMilestones(); }
void kelApplication::checkMilestonesAfterJigsaw() { checkScoreMilestones(); }
void kelApplication::checkMilestonesAfterMatchThree() { checkScoreMilestones(); }

void kelApplication::updateRankLabel() {
    if (!rankUpDlg || !profile || !pda || dialogState != 0) return;
    for (const kelLeaveDialog* blocker : {perfectSearchBonusDlg, allHiddenItemsFoundDlg, finalPuzzleTryAgainDlg,
                                          finalPuzzleOutOfTimeTryAgainDlg, finalPuzzleCorrectDlg,
                                          finalPuzzleCompleteStage1Dlg})
        if (isOpen(blocker)) return;
    auto* label = nodeAs<xuiLabel>(kelFindNodeByNameAndType(u"lblrank1", xuiNodeType::Label, panelOf(rankUpDlg)));
    if (label && score) {
        const xuiLabel* title = profile->rankTitle();
        std::u16string text = kelFormat(u"%s - %s", {kelFormatNumber(runningScore(*profile, *score)),
                                                     title ? title->getText() : std::u16string()});
        if (text.size() > 255) text.resize(255);
        label->setText(text);
    }
    rankUpDlg->showTimed();
}

void kelApplication::completeMatchThreeLevel() { completeBonusLevel(); }
void kelApplication::completeBoardLevel() { completeBonusLevel(); }

void kelApplication::completeBonusLevel() {
    if (!playingUnlimited(profile)) {
        onLevelComplete();
        return;
    }
    if (score) {
        profile->unlimitedbonusscore = score->total;
        std::int32_t& best = profile->bestUnlimitedScore(profile->unlimitedmode);
        best = std::max(best, profile->unlimitedScore(profile->unlimitedmode));
    }
    if (pda) pda->setClockStopped(true);
    if (profile->maxbonusgamelevel < profile->bonusgamelevel + 1) {
        showModeFinishedDialog();
        return;
    }
    if (!nextBonusGameLevelDlg) return;
    printLabel(panelOf(nextBonusGameLevelDlg), u"bonusgameleveltext", u"bonusgamelevellabel",
               {profile->bonusgamelevel, profile->maxbonusgamelevel}, 80);
    setHudActive(false);
    showDialog(nextBonusGameLevelDlg, 1, 0.2f);
}

void kelApplication::showModeFinishedDialog() {
    setHudActive(false);
    const kelGameMode mode = profile ? profile->unlimitedmode : kelGameModes::SeekAndFind;
    const bool seekAndFind = playingUnlimited(profile) && mode == kelGameModes::SeekAndFind;
    showDialog(seekAndFind ? finishUnlimitedDlg : finishBonusGameDlg, 2, 0.05f);
    if (!profile) return;
    // The next start of the mode from the main menu asks before it restarts.
    profile->unlimitedFinished(mode) = false;
    profile->unlimitedRestarted(mode) = true;
}

void kelApplication::showMatchThreeNoMoreMoves() {
    setHudActive(false);
    showDialog(matchThreeGameNoMoreMovesDlg, 1, 0.2f);
}

void kelApplication::showMahjongNoMoreMoves() {
    setHudActive(false);
    showDialog(mahjongGameNoMoreMovesDlg, 1, 0.2f);
}

void kelApplication::closePopups() {
    for (kelLeaveDialog* popup : {perfectSearchBonusDlg, rankUpDlg, achievementUnlockedPopupDlg})
        if (isOpen(popup)) hideDialog(popup, 0.0f);
}

bool kelApplication::noteRandomClicking() {
    if (!profile || profile->isshownmissedpenalty) return true;
    profile->isshownmissedpenalty = true;
    setHudActive(false);
    showDialog(randomClickingDlg, 1, 0.2f);
    return false;
}

void kelApplication::onTimeWarning(std::int32_t level) {
    if (!profile || profile->playingUnlimited) return;
    if (level == 3) {
        closePopups();
        setHudActive(false);
        fadeDelay = 0.0f;
        showDialog(timeWarningDlg, 1, 0.0f);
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
    const bool finale = activeScene >= 18 && activeScene <= 20;
    showDialog(finale ? finalPuzzleLostDlg : gameLostDlg, 2, 0.2f);
    setHudActive(false);
}

void kelApplication::awardHiddenItem(std::int32_t x, std::int32_t y) {
    if (!score) return;
    const std::int32_t found = profile ? profile->hiddenitem + 1 : 1;
    score->addHiddenItem(x, y, found, profile ? profile->hiddenItemTotal : 0);
}

void kelApplication::onHiddenItemFound(bool animationEnded) {
    if (!pda || !searchArea || !profile) return;
    profile->hiddenitem = std::min(profile->hiddenitem + 1, profile->hiddenItemTotal);
    profile->recordSpecialItemPickup(2, searchArea->sceneKey, nullptr);
    if (animationEnded) {
        pda->playSound(kelPdaSound::HiddenItemFound);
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

std::int32_t kelApplication::levelObjectsRemaining() const {
    return kelLevel::kObjectsPerScene * static_cast<std::int32_t>(currentLevel->scenes.size()) -
           profile->pickedobjectslevels;
}

void kelApplication::showAllPickedDialog(kelLeaveDialog* dialog) {
    // Without the dialog the HUD stays as it is: nothing would bring it back.
    if (!dialog) return;
    closePopups();
    setHudActive(false);
    showDialog(dialog, 2, 0.2f);
}

void kelApplication::onAllObjectsPicked() {
    if (!beginAllPickedReport(perfectInvestigationDlg)) return;
    const std::int32_t remaining = levelObjectsRemaining() - searchArea->countFoundSetsNotCrossedOff();
    const bool slotsOpen = searchArea->countOpenListSlots() > 0;
    kelLeaveDialog* dialog = nullptr;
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
    if (score) profile->minigamescore = score->total - profile->levelscore;
    solveAvailable = false;
    if (pda) {
        pda->setButtonVisible(2, false);
        pda->setButtonEnabled(2, false);
    }
    profile->pickedobjectslevels = 0;
    profile->isnewmissionlevel = true;
    profile->isminigame = false;
    const std::int32_t clue = currentLevel->clue;
    profile->clues += 1;
    profile->level += 1;
    kelLevel* next = levelList ? kelLevel::fromNode(levelList->levelAt(profile->level - 1)) : nullptr;
    profile->clearPickedLists(false);
    profile->clearCompletedScenes(false);
    // The search scene being left belongs to the finished level: its picked
    // list must not be stored again over the lists just emptied.
    if (activeScene == 4) skipPickedListStore = true;
    if (!next) {
        // The campaign is through: the next begin-level step leads to the finale.
        profile->clearStdLists();
        profile->isfinalpuzzle = true;
        profile->isfinaljigsaw = true;
    } else {
        currentLevel = next;
        if (map) {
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
    showDialog(clueFoundDlg, 1, 0.0f);
    clues->show();
}

void kelApplication::showLevelSummary() {
    if (!levelSummaryDlg || !profile || !pda) return;
    foldLevelTimeIntoProfile();
    if (winContainer) winContainer->showSummary(options.relaxedmode);
    recordHighScore();
    setHudActive(false);
    fadeDelay = 0.25f;
    showDialog(levelSummaryDlg, 8, 0.2f, &kelApplication::onLevelSummaryShown);
}

void kelApplication::onLevelSummaryShown() {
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
            if (const xuiLabel* shown = pda->valueLabels[kelPdaValueLabel::Level]) label->setText(shown->getText());
        }
        setShown(finalLabel, false);
    } else {
        setShown(label, false);
        setShown(finalLabel, true);
    }
    fadeDelay = 0.0f;
    showDialog(beginLevelDlg, 1, 0.5f);
}

void kelApplication::finishAdventure(bool clearTotal) {
    if (!profile) return;
    if (pda) pda->setClockStopped(true);
    if (score) {
        profile->levelscore = score->total;
        profile->score += profile->levelscore;
        recordHighScore();
        if (clearTotal) score->setTotal(0);
    }
    if (clearTotal) profile->rank = 0;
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
    if (score) score->setTotal(0);
    if (auto* name = nodeAs<xuiLabel>(kelFindNodeByNameAndType(u"endmissionplayername", xuiNodeType::Label, mainDocument)))
        if (profile) name->setText(profile->username);
    setHudActive(false);
    fadeDelay = 1.0f;
    if (xuiControl* panel = panelOf(endMissionDlg)) {
        // Everything but the name fades in once the dialog is up.
        auto* image = nodeAs<xuiImage>(kelFindNodeByNameAndType(u"endmissionimage", xuiNodeType::Image, panel));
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
    showDialog(endMissionDlg, 2, 0.75f, &kelApplication::onEndMissionDialogShown);
}

// ---- players and high scores ---------------------------------------------------

kelPlayerFileHeader kelApplication::playerFileHeader() const { return {versionText, options.comment}; }

void kelApplication::tellPlayer(const std::u16string& message) {
    // The screens hold no notice for these yet: the console says it.
    std::fprintf(stderr, "%s\n", toUtf8(message).c_str());
}

kelRunningGame kelApplication::runningGame(bool update) {
    kelRunningGame game;
    game.creatingPlayer = creatingPlayer;
    game.quitting = quit;
    // A scene whose level has just ended hands over nothing: its lists were
    // emptied for the next level.
    if (!creatingPlayer && activeScene == 4 && searchArea && !skipPickedListStore) game.search = takeSearchProgress();
    if (update && activeScene != 1 && pda && pda->clock && score)
        game.clock = kelRunningGame::Clock{score->total, pda->clock->elapsed, isMiniGameScene(activeScene)};
    return game;
}

void kelApplication::saveCurrentPlayer(bool update) {
    if (!profile) return;
    kelPlayerFile::foldRunningGame(*profile, runningGame(update));
    // The search area's find logs go with the player, so a scene left half
    // done comes back as it was after a restart.
    kelFindLogs logs{};
    if (searchArea) logs = {&searchArea->findLog(false), &searchArea->findLog(true)};
    if (!kelPlayerFile::save(*profile, kelSavePath(options.dataFolder(), profile->filename), playerFileHeader(), logs))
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
    // The level summaries settle the level's points into this player's score.
    for (kelMireluneWinContainer* panel : {winContainer, winContainer2}) {
        if (!panel) continue;
        panel->profile = profile;
        panel->map = map;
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
    for (kelMireluneWinContainer* panel : {winContainer, winContainer2})
        if (panel && panel->profile == profile) panel->profile = nullptr;
    profileDocument.reset();
    profile = nullptr;
}

void kelApplication::takePlayerFile(kelPlayerFileContents contents) {
    if (!contents.profile) return;
    if (searchArea) {
        for (bool unlimited : {false, true}) {
            searchArea->clearFindLog(unlimited);
            if (contents.findLogs[unlimited]) searchArea->findLog(unlimited) = *contents.findLogs[unlimited];
        }
    }
    profileDocument = std::move(contents.document);
    profile = contents.profile;
    if (!map) return;
    attachPlayerProfile();
    showPlayerNameOnMainMenu();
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
    if (const kelPlayerOnList* chosen = loaded.defaultIndex >= 0 ? players.at(loaded.defaultIndex) : nullptr) {
        loadPlayerFile(chosen->file);
        if (!profile) tellPlayer(u"The last player's file could not be read; choose a player.");
    }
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
    refreshMainMenu();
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
    // A new player starts with no finds of the one before.
    if (searchArea) {
        searchArea->clearFindLog(false);
        searchArea->clearFindLog(true);
    }
    // Kept without a list box too: a saved player is always on the list.
    const kelPlayerOnList& entry = players.add(name, profile->filename, profile->gender);
    if (listBox) {
        listBox->addRow(entry.name, static_cast<std::int32_t>(players.size()), entry.gender);
        listBox->selectRow(std::max(0, listBox->findRow(name)));
    }
    // The file before the list that names it: a save cut short between the
    // two never leaves a listed player without a file.
    saveCurrentPlayer(true);
    savePlayerList();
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
        if (fadedIn) showFirstTimeRestartNotice();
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
    case 9: showHowToPlaySpotDiffOnce(); break;
    case 10: showHowToPlayTileSwapOnce(); break;
    case 11: showHowToPlayTileRotationOnce(); break;
    case 12: showHowToPlayPlaceOnce(); break;
    case 13: showHowToPlayJigsawOnce(); break;
    case 14: showHowToPlayWordSearchOnce(); break;
    case 17: showHowToPlayPairsOnce(); break;
    case 18: beginMatchThreeScreen(); break;
    case 19: showHowToPlayBlockPuzzleOnce(); break;
    case 20: showHowToPlayMahjongOnce(); break;
    case 21: showHowToPlaySimonSaysOnce(); break;
    case 22:
        fadeDelay = 0.0f;
        showHowToPlayFinalJigsaw();
        break;
    case 24:
        fadeDelay = 0.0f;
        showHowToPlayFinalPuzzle(0);
        break;
    case 25:
        fadeDelay = 0.0f;
        showHowToPlayFinalPuzzle(1);
        break;
    case 23:
        if (!fadedIn) leaveMissionSummary();
        break;
    default: break;
    }
}

void kelApplication::showMapNotices() {
    if (!profile) return;
    if (profile->playingUnlimited) {
        const bool finished = profile->isunlimitedsaffinish || profile->isunlimitedbonusfinish;
        if (map) map->showDay(0, finished ? 0.1f : 0.5f, previousScreen == 6);
        return;
    }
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
    } else {
        showLevelDay();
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
        // A search left for the menu keeps its finds as one left for the map does.
        if (old == 4 && searchArea && profile && !skipPickedListStore) storeSceneProgress();
        skipPickedListStore = false;
        if (old != 0) saveCurrentPlayer(true);
        setShown(pda, false);  // the menu has no panel; the map and the scenes show it
        playMusicTheme(1);
        releaseGamesExcept(0);
        if (old == 0 && mainMenu) mainMenu->fadeIn();
        refreshMainMenu();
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
    case 3:
        saveCurrentPlayer(false);
        prepareMissionSummary();
        break;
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
        startSceneGame(scene);
        break;
    }

    setShown(sceneContainer(scene), true);
    root.invalidateAll();
    activeScene = scene;
}

kelRunningGame::SearchScene kelApplication::takeSearchProgress() {
    kelRunningGame::SearchScene s;
    s.completeSetsShowingAnimation = searchArea->markFoundSetsCounted();
    s.sceneKey = searchArea->sceneKey;
    s.pickedList = searchArea->buildPickedList();
    s.perfectSearches = score ? score->perfectSearchCounter : profile->perfectsearch;
    // The running total is the level's score: the panel shows it so, and the
    // level's end and the clock's save read it as such.
    s.levelScore = score ? score->total : profile->levelscore;
    if (currentLevel) s.levelSceneCount = static_cast<std::int32_t>(currentLevel->scenes.size());
    return s;
}

void kelApplication::storeSceneProgress() {
    const kelRunningGame::SearchScene s = takeSearchProgress();
    if (profile->playingUnlimited) {
        profile->pickedobjectsunlimited -= s.completeSetsShowingAnimation;
    } else {
        profile->pickedobjectslevels += s.completeSetsShowingAnimation;
        profile->perfectsearch = s.perfectSearches;
    }
    profile->storePickedList(s.sceneKey, s.pickedList, profile->playingUnlimited);
}

// ---- achievements, levels, the map and the game modes ------------------------

namespace {

// Update and render only: the events flag stays as it is.
void setDrawn(xuiNode* node, bool on) {
    if (node) node->setFlags(xuiNodeFlags::Update | xuiNodeFlags::Render, on);
}

// Every child container of the panel hidden; its other children stay.
void hideChildContainers(xuiContainer* panel) {
    for (std::int32_t i = 0; panel && i < panel->childCount(); ++i) {
        xuiControl* child = panel->childAt(i);
        if (child && child->isA(xuiNodeType::Container)) setShown(child, false);
    }
}

// The picture of an achievement in a panel; null for an index without one.
xuiNode* achievementPicture(xuiNode* panel, std::int32_t index) {
    const char16_t* name = kelAchievementName(index);
    return name ? kelFindNodeByNameAndType(name, xuiNodeType::Container, panel) : nullptr;
}

void setClockLimit(kelPda* pda, float seconds) {
    if (pda && pda->clock) pda->clock->limit = seconds;
}

void slideBarsDown(kelPda* pda) {
    for (std::int32_t bar = 0; bar < 3; ++bar) pda->slideBarDown(0.0f, bar);
}

}  // namespace

void kelApplication::showModeCounters(float elapsed, std::int32_t total) {
    if (!pda) return;
    if (pda->clock) {
        pda->clock->limit = 0.0f;
        pda->clock->setElapsed(elapsed);
    }
    if (score) score->setTotal(total);
}

void kelApplication::hidePdaItemTotals() {
    if (!pda) return;
    for (std::int32_t index : {kelPdaValueLabel::SceneItems, kelPdaValueLabel::TotalItems}) setDrawn(pda->valueLabels[index], false);
    pda->updateValueLabel(kelPdaValueLabel::All);
}

void kelApplication::showAchievementPopup(std::int32_t index) {
    // Anywhere else the achievement waits in the queue for the map.
    if (!achievementUnlockedPopupDlg || activeScene != 4 || dialogState != 0) return;
    xuiContainer* panel = xuiContainer::fromNode(panelOf(achievementUnlockedPopupDlg));
    hideChildContainers(panel);
    setDrawn(achievementPicture(panel, index), true);
    achievementUnlockedPopupDlg->showTimed();
}

void kelApplication::onPerfectSearch() {
    if (pda) pda->setClockStopped(true);
    if (profile && ++profile->totalperfectsearches == 15) unlockAchievement(5);
    if (dialogState != 0 || !perfectSearchBonusDlg) return;
    for (const kelLeaveDialog* popup : {rankUpDlg, achievementUnlockedPopupDlg})
        if (popup && popup->state == kelDialogOpenState::Open) return;
    suspendFloatingPoints(true, false);
    perfectSearchBonusDlg->showTimed();
}

void kelApplication::countCompletedScene() {
    if (!profile) return;
    if (++profile->totalscenescompleted >= 50) unlockAchievement(2);
    if (profile->leveltime <= 120.0f && !options.relaxedmode) unlockAchievement(8);
}

bool kelApplication::allSpecialItemsCollected() const {
    return profile && profile->specialitem1 == profile->specialItem1Total &&
           profile->specialitem2 == profile->specialItem2Total;
}

std::int32_t kelApplication::levelObjectCount() const {
    return currentLevel ? currentLevel->objects : kelLevel::kObjectsPerScene;
}

void kelApplication::recountLevelObjects() {
    if (!profile) return;
    const std::int32_t left = map ? map->showSceneCounts(currentLevel, 0) : 0;
    const std::int32_t scenes = currentLevel ? static_cast<std::int32_t>(currentLevel->scenes.size()) : 0;
    const std::int32_t objects = currentLevel ? currentLevel->objects : 0;
    profile->objects = std::max(0, left + objects - kelLevel::kObjectsPerScene * scenes);
}

void kelApplication::foldLevelTimeIntoProfile() {
    if (!pda || !pda->clock || !profile) return;
    profile->leveltime = pda->clock->elapsed;
    profile->time += profile->leveltime;
    if (!score) return;
    const std::int32_t left = static_cast<std::int32_t>(pda->clock->limit) - static_cast<std::int32_t>(profile->leveltime);
    profile->levelTimeBonus = options.relaxedmode ? 0 : left * score->constants.kLevelTimeBonus;
}

void kelApplication::showLevelDay() {
    if (map && currentLevel) map->showDay(currentLevel->mapbg, 0.5f, true);
}

void kelApplication::showMapTextPanel() {
    if (pda && profile)
        pda->showTextPanelSliding(profile->playingUnlimited ? kelPdaTextPanel::MapUnlimited : kelPdaTextPanel::Map);
}

void kelApplication::afterStartMissionDialog() {
    if (!profile) return;
    if (profile->gamesplayed == 0) {
        showHowToPlayGameDialog();
        profile->isfirsttimemap = false;
        return;
    }
    setHudActive(true);
    profile->isfirsttimemap = false;
    showLevelDay();
}

void kelApplication::onEndMissionDialogShown() {
    if (!endMissionDlg) return;
    // The final puzzle carries no completion sound in this build.
    xuiControl* panel = panelOf(endMissionDlg);
    if (auto* image = nodeAs<xuiImage>(kelFindNodeByNameAndType(u"endmissionimage", xuiNodeType::Image, panel))) {
        image->setAlpha(0.0f);
        setDrawn(image, true);
        image->fadeTo(1.0f, 0.5f, 0.0f);
        image->invalidate();
    }
    for (const char16_t* id : {u"endmissionlabel1", u"endmissionlabel2"}) {
        auto* label = nodeAs<xuiLabel>(kelFindNodeByNameAndType(id, xuiNodeType::Label, panel));
        if (!label) continue;
        label->setAlpha(0.0f);
        label->fadeTo(1.0f, 0.5f, 0.0f);
        setDrawn(label, true);
        label->invalidate();
    }
    if (auto* button = nodeAs<kelAllButton>(kelFindNodeByNameAndType(u"endmissionbutton", xuiNodeType::Button, panel))) {
        kelStartButtonFade(button, 0.0f, 1.0f, 0.5f);
        setShown(button, true);
        button->invalidate();
    }
}

void kelApplication::showCurrentLevelOnMap() { showLevelDay(); }

bool kelApplication::takeLevelList(const std::u16string& path) {
    // The current level points into the list it replaces.
    currentLevel = nullptr;
    levelList = nullptr;
    levelListDocument = loadDocument(path);
    if (levelListDocument)
        levelList = nodeAs<kelLevels>(kelFindNodeByType(kelNodeType::Levels, levelListDocument.get()));
    if (!levelList) levelListDocument.reset();
    return levelList != nullptr;
}

void kelApplication::loadBonusLevel(std::int32_t number) { loadMatchThreeLevel(kelFormat(u"matchthree%02d.mtg", {number})); }

void kelApplication::loadBonusSeries(bool restart) {
    releaseLevelList();
    if (!profile || !takeLevelList(u"unlimited.xui")) return;
    levelList->shuffleOrder();
    loadBonusLevel(profile->bonusgamelevel);
    if (!pda) return;
    const kelGameMode mode = profile->unlimitedmode;
    showModeCounters(restart ? 0.0f : profile->unlimitedTime(mode), restart ? 0 : profile->unlimitedScore(mode));
    pda->updateValueLabel(kelPdaValueLabel::All);
}

void kelApplication::startBonusLevel() {
    if (!profile) return;
    profile->bonusgamelevel = std::min(profile->bonusgamelevel + 1, profile->maxbonusgamelevel);
    if (pda) pda->updateValueLabel(kelPdaValueLabel::All);
    loadBonusLevel(profile->bonusgamelevel);
    selectBonusLocation();
    saveCurrentPlayer(false);
    // The board already shown starts again with its new level.
    const kelScreenId state = bonusGameState();
    if (activeScene == sceneOfState(state)) startSceneGame(activeScene);
    gotoState(state);
}

void kelApplication::startUnlimited() {
    if (!profile) return;
    releaseLevelList();
    if (!profile->playingUnlimited || !takeLevelList(u"unlimited.xui")) return;
    if (searchArea) {
        searchArea->clearListSlots();
        searchArea->clearFindLog(true);
    }
    const kelGameMode mode = profile->unlimitedmode;
    profile->unlimitedScore(mode) = 0;
    profile->clearPickedLists(true);
    profile->clearCompletedScenes(true);
    std::vector<std::u16string> keys;
    for (const auto& entry : profile->locationValues(mode)) keys.push_back(entry.first);
    for (const std::u16string& key : keys) profile->setLocationValue(mode, key, 0);
    const auto* levels = nodeAs<kelLevels>(levelList);
    profile->initLocationValues(levels, mode);
    profile->pickedobjectsunlimited = profile->sumLocationValues(mode);
    if (map) {
        map->markLevelsScenesDone(levelList, true);
        map->showLocationValues(1, mode);
    }
    if (!pda) return;
    if (pda->clock) pda->clock->setElapsed(0.0f);
    if (score) score->setTotal(0);
    hidePdaItemTotals();
}

void kelApplication::setClockForMissionLevel() {
    if (!pda || !pda->clock || !profile) return;
    const auto* mission = nodeAs<kelMissionLevels>(kelMissions::missionAt(missions, profile->mission - 1));
    if (!mission) pda->clock->limit = 900.0f;
    else if (const kelLevel* level = kelLevel::fromNode(mission->levelAt(profile->level - 1)))
        pda->clock->limit = static_cast<float>(level->time);
    pda->clock->setElapsed(0.0f);
}

void kelApplication::startAdventure() {
    if (!profile) {
        // Creating the player goes straight on into the adventure.
        playerDialogOpensOptions = false;
        playerDialogReturnsToMenu = false;
        resetNewPlayerEntry(false);
        return;
    }
    if (profile->isfirsttimerestartgame && profile->isgamerestarted) {
        profile->isfirsttimerestartgame = false;
        showRestartGameDialog();
        return;
    }
    if (profile->isgamerestarted) {
        resetAdventureProgress();
        profile->isgamerestarted = false;
        profile->score = 0;
        profile->levelscore = 0;
    }
    profile->playingUnlimited = false;
    const bool finale = profile->isfinaljigsaw || profile->isfinalpuzzle;
    if (!finale) loadLevels(true);
    if (profile->islevelsummary || profile->ismissionsummary) {
        // The summary the player left is settled before the game goes on.
        const bool level = profile->islevelsummary;
        foldLevelTimeIntoProfile();
        if (kelMireluneWinContainer* summary = level ? winContainer : winContainer2) summary->showSummary(options.relaxedmode);
        recordHighScore();
        if (level) {
            profile->islevelsummary = false;
            beginLevel(true);
            return;
        }
        setClockForMissionLevel();
        profile->level = 1;
        profile->ismissionsummary = false;
        leaveMissionSummary();
        return;
    }
    if (!finale) {
        if (currentLevel) resumeLevel();
        return;
    }
    profile->finalpuzzle = 0;
    loadFinalJigSawLevel(u"jigsaw.fjs");
    gotoState(22);
}

void kelApplication::resumeLevel() {
    if (!currentLevel) return;
    if (!profile || !profile->isminigame) {
        gotoState(7);
        return;
    }
    startLevelMiniGame();
    setClockLimit(pda, static_cast<float>(currentLevel->time));
}

void kelApplication::beginLevel(bool flag) { startLevel(flag, false); }

void kelApplication::startLevel(bool crossfade, bool gameExtras) {
    if (!pda || !profile) return;
    if (pda->clock) {
        if (currentLevel) pda->clock->limit = static_cast<float>(currentLevel->time);
        pda->clock->setElapsed(0.0f);
    }
    profile->perfectsearch = 0;
    profile->islevelsummary = false;
    profile->ismissionsummary = false;
    if (gameExtras) profile->setRemainingSkips(4);
    saveCurrentPlayer(false);
    if (score) score->setTotal(0);
    profile->levelspecialitem1 = 0;
    profile->levelspecialitem2 = 0;
    profile->levelHiddenItems = 0;
    pda->updateValueLabel(kelPdaValueLabel::Level);
    if (gameExtras) slideBarsDown(pda);
    if (!profile->isfinalpuzzle) {
        if (gameExtras && score) {
            score->perfectSearchThreshold = levelObjectCount();
            score->perfectSearchCounter = 0;
        }
        gotoState(7, crossfade);
        return;
    }
    recordHighScore();
    profile->finalpuzzle = 0;
    loadFinalJigSawLevel(u"jigsaw.fjs");
    gotoState(22);
}

void kelApplication::restartFinalJigsaw() {
    if (profile) {
        if (pda && score) score->setTotal(profile->score);
        profile->rank = std::max(profile->rank, profile->rankForScore(profile->score));
        profile->finalpuzzle = 0;
    }
    if (finalJigSawGame) finalJigSawGame->resetPieces();
    if (activeScene == 18) {
        startFinalJigsaw();
        previousScreen = currentScreen;
        currentScreen = 22;
        fadeContainerIn(0.0f, 1.0f, 1000.0f, finalJigSawGame, 1, true, nullptr);
        return;
    }
    // The later stages are not built yet: the third is all there is to reset.
    if (finalPuzzle) finalPuzzle->resetStage3();
    loadFinalJigSawLevel(u"jigsaw.fjs");
    gotoState(22);
}

void kelApplication::rollBackLostLevel() {
    if (activeScene == 2) return;
    if (profile) {
        if (score) score->setTotal(0);
        profile->perfectsearch = 0;
        profile->levelscore = 0;
        profile->rank = std::max(profile->rank, profile->rankForScore(profile->score));
        if (!profile->playingUnlimited) {
            // The level's finds go, and with them the items it gave.
            if (currentLevel) {
                for (const std::u16string& scene : currentLevel->scenes) {
                    // A scene may have given two special items 1: both records go.
                    for (int i = 0; i < 2 && profile->countPickups(scene) > 0; ++i) profile->removeSpecialItemPickup(0, scene);
                    profile->removeSpecialItemPickup(1, scene);
                    profile->removeSpecialItemPickup(2, scene);
                }
            }
            profile->specialitem1 -= profile->levelspecialitem1;
            profile->specialitem2 -= profile->levelspecialitem2;
            profile->hiddenitem -= profile->levelHiddenItems;
            profile->levelspecialitem1 = 0;
            profile->levelspecialitem2 = 0;
            profile->levelHiddenItems = 0;
            if (pda) {
                pda->onSpecialItem1Found(searchArea ? searchArea->sceneKey : std::u16string(), 0, true);
                pda->onSpecialItem2Found(0, true);
                pda->updateValueLabel(kelPdaValueLabel::SpecialItem1Picked);
                pda->updateValueLabel(kelPdaValueLabel::SpecialItem2Picked);
            }
            profile->pickedobjectslevels = 0;
            profile->clearPickedLists(false);
            profile->clearCompletedScenes(false);
            profile->isminigame = false;
            if (map && currentLevel) {
                map->resetSceneButtons();
                map->markLevelScenesDone(currentLevel, false);
            }
        }
    }
    if (searchArea) {
        searchArea->clearListSlots();
        searchArea->clearFindLog(false);
    }
    // The lost scene's finds are not credited on the way to the map.
    skipPickedListStore = true;
    gotoState(7);
}

void kelApplication::finishUnlimitedScene() {
    if (profile) {
        profile->isminigame = false;
        if (score) {
            profile->sceneScore = score->total;
            profile->updateBestScores(true);
        }
    }
    gotoState(7);
}

void kelApplication::closeMissionDialog() {
    if (activeScene == 2 && startMissionDlg && startMissionDlg->state == kelDialogOpenState::Open) {
        hideDialog(startMissionDlg, 0.25f, &kelApplication::afterStartMissionDialog);
        return;
    }
    if (activeScene != 20 || !endMissionDlg || endMissionDlg->state != kelDialogOpenState::Open) return;
    if (auto* button = nodeAs<xuiButton>(kelFindNodeByNameAndType(u"endmissionbutton", xuiNodeType::Button, panelOf(endMissionDlg)))) {
        button->setAlpha(1.0f);
        setShown(button, false);
    }
    hideDialog(endMissionDlg, 0.0f);
    setHudActive(true);
    gotoState(6);
}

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
    // The fade drew only its carried part: the rest of the screen still
    // shows that picture until the whole tree is drawn again.
    root.invalidateAll();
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
    // Nothing fades, so nothing would end the state: it closes at once. A
    // fade-in still running would open it again at its end: it ends here.
    if (preRenderCallback == &kelApplication::drawDialogFade) finishRunningFades();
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

void kelApplication::updateSolveButton() {
    if (!profile) return;
    solveAvailable = profile->objects < 1;
    if (!pda) return;
    if (solveAvailable) {
        if (xuiContainer* panel = pda->textPanels[kelPdaTextPanel::EyeSpy])
            if (xuiNode* text = kelFindNodeByNameAndType(u"pdaeyespytext", xuiNodeType::Label, panel))
                text->setFlags(kShowFlags, false);
    }
    pda->setButtonVisible(kelPdaButton::Solve, solveAvailable);
    pda->setButtonEnabled(kelPdaButton::Solve, solveAvailable);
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
    void (kelApplication::*then)() = nullptr;  // what play goes on with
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

namespace {

// A button with steps of its own.
struct kelActionButton {
    const char16_t* id;
    void (*run)(kelApplication&);
};

void runClock(A& a) {
    if (a.pda) a.pda->setClockStopped(false);
}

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
    if (dialog) a.hideDialog(dialog, seconds, then);
    else (a.*then)();
}

void resetClock(A& a) {
    if (a.pda && a.pda->clock) a.pda->clock->setElapsed(0.0f);
}

void showCurrentDay(A& a) {
    if (a.map && a.currentLevel) a.map->showDay(a.currentLevel->mapbg, 0.5f, true);
}

bool takeNewMissionLevel(A& a) {
    if (!a.profile || !a.profile->isnewmissionlevel || a.profile->level <= 1) return false;
    a.profile->isnewmissionlevel = false;
    a.showBeginLevel();
    return true;
}

void refreshMarkers(A& a) {
    if (a.map) a.map->refreshSceneMarkers(a.levelList, a.profile && a.profile->playingUnlimited);
}

// Unlimited play in one of its modes; the mode's own start follows.
void beginUnlimited(A& a, kelGameMode mode) {
    if (!a.profile) return;
    a.profile->playingUnlimited = true;
    a.profile->unlimitedmode = mode;
}

void startBonusGame(A& a, bool restart) {
    a.loadBonusSeries(restart);
    a.selectBonusLocation();
    a.gotoState(20, true);
}

void shuffleBoard(A& a, bool penalty) {
    bool shuffled = false;
    if (a.activeScene == 14 && a.matchThreeGame) {
        a.matchThreeGame->shuffle();
        shuffled = true;
    } else if (a.activeScene == 16 && a.mahjongGame) {
        a.mahjongGame->shuffle();
        shuffled = true;
    }
    if (shuffled && penalty && a.score) a.score->addShufflePenalty();
}

void resumeWithOptions(A& a, bool apply) {
    a.setGamePaused(false);
    if (apply) a.applyOptionsDialog(a.inGameOptionsDlg);
    else a.restoreVolumes();
    a.hideDialog(a.inGameOptionsDlg, 0.15f);
    a.setHudActive(true);
}

// The level's time limit: the level's of the mission, 900 s without the mission.
void setMissionLevelTime(A& a) {
    if (!a.pda || !a.pda->clock) return;
    kelClock& clock = *a.pda->clock;
    if (a.profile) {
        xuiNode* mission = kelMissions::missionAt(a.missions, a.profile->mission - 1);
        auto* levels = dynamic_cast<kelMissionLevels*>(mission);
        auto* level = levels ? dynamic_cast<kelLevel*>(levels->levelAt(a.profile->level - 1)) : nullptr;
        if (!mission) clock.limit = 900.0f;
        else if (level) clock.limit = static_cast<float>(level->time);
    }
    clock.setElapsed(0.0f);
}

// The direct ids before the pages, in their order.
const kelActionButton kDirectButtons[] = {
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
    // The main menu.
    {u"adventureBtn", [](A& a) { a.startAdventure(); }},
    {u"unlimitedBtn", [](A& a) {
         if (!a.profile || !a.profile->isunlimitedsafunlocked) return;
         if (a.profile->isunlimitedsafrestarted) return a.showRestartModeDialog(false);
         beginUnlimited(a, kelGameModes::SeekAndFind);
         a.loadLevels(false);
         a.gotoState(7, true);
     }},
    {u"unlimitedBonusBtn", [](A& a) {
         if (!a.profile || !a.profile->isunlimitedbonusunlocked) return;
         if (a.profile->isunlimitedbonusrestarted) return a.showRestartModeDialog(true);
         beginUnlimited(a, kelGameModes::BonusGame);
         startBonusGame(a, false);
     }},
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
    {u"restartUnlimitedYesBtn", [](A& a) {
         a.hideDialog(a.restartUnlimitedDlg, 0.0f);
         if (a.profile) a.profile->isunlimitedsafrestarted = false;
         beginUnlimited(a, kelGameModes::SeekAndFind);
         a.startUnlimited();
         a.gotoState(7, true);
     }},
    {u"restartBonusGameYesBtn", [](A& a) {
         a.hideDialog(a.restartUnlimitedBonusGameDlg, 0.0f);
         if (a.profile) {
             a.profile->isunlimitedbonusrestarted = false;
             a.profile->bonusgamelevel = 1;
         }
         beginUnlimited(a, kelGameModes::BonusGame);
         startBonusGame(a, true);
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
    // The panel's menu button.
    {u"pdaMenuBtn", [](A& a) {
         a.stopTimeWarningSound();
         a.showInGameMenu(true);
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
    // The panel.
    {u"pdaMapBtn", [](A& a) {
         if (a.activeScene == 4) a.collectPendingSceneItems();
         a.gotoState(7, true);
     }},
    {u"pdaSkipBtn", [](A& a) {
         if (a.profile && a.profile->isfirsttimeskippuzzle) {
             a.showDialog(a.skipPuzzleDlg, 1, 0.2f);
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
         a.gotoState(7, true);
         a.countCompletedScene();
     }},
    {u"itemsPickedSolveContinueBtn", [](A& a) {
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
         if (a.activeScene == 14) shuffleBoard(a, false);
     }},
    {u"mahjongNoMoreMovesOkBtn", [](A& a) {
         a.hideDialog(a.mahjongGameNoMoreMovesDlg, 0.0f);
         a.setHudActive(true);
         if (a.activeScene == 16) shuffleBoard(a, true);
     }},
    {u"placeObjectsFoundOkBtn", [](A& a) { a.gotoState(7, true); }},
    // Leaving and the in-game menu.
    {u"leaveGameYesBtn", [](A& a) {
         a.hideDialog(a.leaveGameDlg, 0.0f);
         a.readImmediateExit();
         a.gotoState(6, true);
     }},
    {u"leaveGameNoBtn", [](A& a) {
         a.setGamePaused(false);
         a.hideDialog(a.leaveGameDlg, 0.0f);
         a.setHudActive(true);
         a.readImmediateExit();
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
    {u"menuOptionsBtn", [](A& a) {
         a.fillOptionsDialog(a.inGameOptionsDlg);
         a.showDialog(a.inGameOptionsDlg, 1, 0.2f);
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
         a.setHudActive(true);
         a.enablePdaButtons(false, true, true);
         hideThen(a, a.howToPlayGameDlg, 0.15f, &A::showCurrentLevelOnMap);
     }},
    {u"howToPlaySTDGameOkBtn", [](A& a) {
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
         if (a.clueFoundDlg && a.clueFoundDlg->frame) a.clueFoundDlg->frame->setFlags(kShowFlags, false);
         a.beginLevel(true);
     }},
    {u"clueFoundBtnOk", [](A& a) {
         a.hideDialog(a.clueFoundDlg, 0.0f);
         a.dialogFade.kind = 9;
         a.continueToLevelSummary();
     }},
    {u"endMissionMainMenuBtn", [](A& a) { a.closeMissionDialog(); }},
    {u"missionSummaryBtnOk", [](A& a) {
         a.setHudActive(true);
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
         a.gotoState(6, true);
     }},
    {u"finishBonusGameMainMenuBtn", [](A& a) {
         a.setHudActive(true);
         a.hideDialog(a.finishBonusGameDlg, 0.0f);
         a.releaseMatchThreeLevel();
         a.gotoState(6, true);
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
         a.finalPuzzle->stage = 1;
         a.finalPuzzle->enterStage2();
         a.finalPuzzle->setFlags(xuiNodeFlags::Render, true);
     }},
    {u"match3Help2OkBtn", [](A& a) {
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
         if (!takeNewMissionLevel(a)) showCurrentDay(a);
     }},
    {u"achievementUnlockedContinueBtn", [](A& a) {
         if (a.profile && a.profile->hasQueuedAchievement()) return a.showAchievementPanel(true);
         a.showAchievementPanel(false);
         if (takeNewMissionLevel(a)) return;
         refreshMarkers(a);
         showCurrentDay(a);
     }},
};

kelFinalPuzzleScrollItemBox* itemStrip(A& a) {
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
         a.loadFinalPuzzleScene(a.resolveDataPath(u"finalpuzzle.vkl", true));
         a.gotoState(25, true);
     }},
    {u"closeStage3Btn", [](A& a) {
         if (a.finalPuzzle) a.finalPuzzle->closeBasketView();
     }},
    {u"finalPuzzleStage2CompleteBtn", [](A& a) {
         a.setHudActive(true);
         a.hideDialog(a.finalPuzzleCompleteStage2Dlg, 0.0f);
         if (a.finalPuzzle && a.profile) a.finalPuzzle->setStage(a.profile->finalpuzzle);
     }},
};

bool runRow(A& a, const kelActionButton* begin, const kelActionButton* end, const std::u16string& id) {
    const kelActionButton* row = findRow(begin, end, id);
    if (row) row->run(a);
    return row != nullptr;
}

// A game's instructions, shown the first time a player meets it.
struct kelHowToPlay {
    bool kelPlayerProfile::*flag;
    kelDialogRef dialog;  // null: the game has none
    const char16_t* okId;
    bool clearsFlag;  // false: shown every time
};

// The games in the order of the table below.
struct kelHowToPlayGame {
    enum : std::size_t {
        EyeSpy, TileSwap, TileRotation, WordSearch, Pairs, BlockPuzzle, Mahjong, SimonSays, Jigsaw, SpotDiff, Place
    };
};

using P = kelPlayerProfile;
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
    if (!a.profile || !due) {
        if (game.clearsFlag) a.setHudActive(true);
        return false;
    }
    if (game.clearsFlag) a.profile->*game.flag = false;
    a.setHudActive(false);
    a.showNotice(game.dialog ? a.*game.dialog : nullptr, 1, 0.2f, game.okId);
    return true;
}

bool showHowToPlayOnce(A& a, std::size_t game) {
    const kelHowToPlay& row = kHowToPlay[game];
    return showHowToPlayOnce(a, row, a.profile && a.profile->*row.flag);
}

}  // namespace

void kelApplication::showNotice(kelLeaveDialog* dialog, kelDialogFadeKind kind, float seconds, const char16_t* okId) {
    if (dialog) showDialog(dialog, kind, seconds);
    else onButtonClicked(okId);
}

void kelApplication::showHowToPlayEyeSpyOnce() {
    const bool due = profile && profile->isfirsttimeeyespy && !profile->playingUnlimited;
    if (due) fadeDelay = 0.0f;
    showHowToPlayOnce(*this, kHowToPlay[kelHowToPlayGame::EyeSpy], due);
}

void kelApplication::showHowToPlayTileSwapOnce() { showHowToPlayOnce(*this, kelHowToPlayGame::TileSwap); }
void kelApplication::showHowToPlayTileRotationOnce() { showHowToPlayOnce(*this, kelHowToPlayGame::TileRotation); }
void kelApplication::showHowToPlayWordSearchOnce() { showHowToPlayOnce(*this, kelHowToPlayGame::WordSearch); }
void kelApplication::showHowToPlayPairsOnce() { showHowToPlayOnce(*this, kelHowToPlayGame::Pairs); }
void kelApplication::showHowToPlayBlockPuzzleOnce() { showHowToPlayOnce(*this, kelHowToPlayGame::BlockPuzzle); }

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
    showNotice(howToPlayFinalJigSawDlg, 1, 0.2f, u"howToPlayFinalJigSawOkBtn");
}

void kelApplication::showHowToPlayFinalPuzzle(std::int32_t stage) {
    if (stage == 0) {
        if (pda) {
            for (std::int32_t label : {kelPdaValueLabel::RoundsLeft, kelPdaValueLabel::ItemsData}) {
                if (xuiLabel* shown = pda->valueLabels[label])
                    shown->setFlags(xuiNodeFlags::Update | xuiNodeFlags::Render, false);
            }
        }
        setHudActive(false);
        // The silhouettes have no instructions of their own.
        onButtonClicked(u"howToPlayFinalPuzzle1OkBtn");
        return;
    }
    if (stage != 1 && stage != 2) return;
    setHudActive(false);
    stopMusic();
    playMusicTheme(musicTheme == 5 ? 6 : 5);
    if (stage == 1) showNotice(howToPlayFinalPuzzleDlg2, 1, 0.2f, u"howToPlayFinalPuzzle2OkBtn");
    else showNotice(howToPlayFinalPuzzleDlg3, 1, 0.2f, u"howToPlayFinalPuzzle3OkBtn");
}

void kelApplication::showFinalJigsawComplete() {
    if (finalJigSawGameCompleteDlg) {
        fadeDelay = 0.0f;
        setHudActive(false);
        showDialog(finalJigSawGameCompleteDlg, 1, 0.2f);
    }
    if (profile) profile->finalpuzzle = 1;
    // Without its dialog the finale goes straight on.
    if (!finalJigSawGameCompleteDlg) onButtonClicked(u"finalJigSawGameCompleteBtn");
}

void kelApplication::showHowToPlayGameDialog() {
    setHudActive(false);
    if (howToPlayGameDlg) fadeDelay = 0.5f;
    showNotice(howToPlayGameDlg, 1, 0.1f, u"howToPlayMapOkBtn");
}

void kelApplication::showFirstTimeRestartNotice() {
    if (!profile || !profile->isfirsttimerestartgame) return;
    setHudActive(false);
    showNotice(firstTimeRestartGameDlg, 1, 0.2f, u"firstTimeRestartGameOkBtn");
}

void kelApplication::showRestartGameDialog() {
    if (profile) profile->isfirsttimerestartgame = false;
    showDialog(restartGameDlg, 1, 0.2f);
}

void kelApplication::showRestartModeDialog(bool bonus) {
    showDialog(bonus ? restartUnlimitedBonusGameDlg : restartUnlimitedDlg, 1, 0.2f);
}

void kelApplication::showEyeSpyHintOnce() {
    if (!eyeSpyHintDlg || dialogState != 0 || !profile) return;
    bool& due = profile->playingUnlimited ? profile->isfirsttimehintunlimited : profile->isfirsttimehintsaf;
    if (!due) return;
    due = false;
    closePopups();
    setHudActive(false);
    showDialog(eyeSpyHintDlg, 1, 0.2f);
}

void kelApplication::showFindSpecialItemsHint() {
    if (!profile || !findHiddenSpecialItemsDlg || !searchArea || searchArea->allListedSetsFound()) return;
    closePopups();
    setHudActive(false);
    showDialog(findHiddenSpecialItemsDlg, 1, 0.2f);
}

void kelApplication::showHiddenItemFoundOnce() {
    if (!hiddenItemFoundDlg || activeScene != 4 || !profile || !profile->isfirsttimefoundhiddenitem) return;
    if (profile->playingUnlimited) return;
    profile->isfirsttimefoundhiddenitem = false;
    closePopups();
    setHudActive(false);
    showDialog(hiddenItemFoundDlg, 1, 0.2f);
}

void kelApplication::showAllHiddenItemsFound() {
    if (!allHiddenItemsFoundDlg || activeScene != 4 || !profile || profile->playingUnlimited) return;
    closePopups();
    allHiddenItemsFoundDlg->showTimed();
}

void kelApplication::onSpecialItem1Collected() { showSpecialItem1Notices(true); }

void kelApplication::showSpecialItem1Notices(bool quietFirstSeen) {
    if (!profile || !unlimitedModesUnlockedDlg || !specialItem1FoundDlg || !allSpecialItemsFoundDlg) return;
    if (profile->playingUnlimited || activeScene != 4) return;
    const bool unlocked = profile->areUnlimitedModesUnlocked();
    const bool allFound = allSpecialItemsCollected();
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
    if (unlockNow) profile->isunlimitedsafunlocked = profile->isunlimitedbonusunlocked = true;
    if (allFound && score) score->setTotal(score->total + score->constants.kUnlockedUnlimited);
    closePopups();
    setHudActive(false);
    if (unlockNow) showDialog(unlimitedModesUnlockedDlg, 1, 0.2f);
    else showDialog(allFound ? allSpecialItemsFoundDlg : specialItem1FoundDlg, 1, 0.2f);
}

void kelApplication::onSpecialItem2Collected() {
    if (!profile || !unlimitedModesUnlockedDlg || !specialItem2FoundDlg || !allSpecialItemsFoundDlg) return;
    const bool unlockNow = profile->specialitem1 == profile->specialItem1Total &&
                           profile->specialitem2 == profile->specialItem2Total &&
                           !profile->areUnlimitedModesUnlocked();
    if (profile->playingUnlimited || activeScene != 4) return;
    if (!profile->isfirsttimefoundspecialitem2 && !unlockNow) return;
    if (unlockNow) profile->isunlimitedsafunlocked = profile->isunlimitedbonusunlocked = true;
    profile->isfirsttimefoundspecialitem2 = false;
    closePopups();
    setHudActive(false);
    if (unlockNow && pda && score) score->setTotal(score->total + score->constants.kUnlockedUnlimited);
    showDialog(unlockNow ? unlimitedModesUnlockedDlg : specialItem2FoundDlg, 1, 0.2f);
}

void kelApplication::showInGameMenu(bool show) {
    if (!menuDialog) return;
    setGamePaused(show);
    setHudActive(!show);
    if (show) {
        closePopups();
        showDialog(menuDialog, 2, 0.2f);
    } else {
        hideDialog(menuDialog, 0.15f);
    }
}

void kelApplication::showSceneHelp() {
    kelLeaveDialog* page = nullptr;
    switch (activeScene) {
    case 2:
    case 4: page = profile && profile->playingUnlimited ? helpDlg13 : helpDlg6; break;
    case 5: page = helpDlg9; break;
    case 6: page = helpDlg12; break;
    case 7: page = helpDlg7; break;
    case 8: page = helpDlg10; break;
    case 9: page = helpDlg5; break;
    case 10: page = helpDlg8; break;
    case 13: page = helpDlg6; break;
    case 14: page = helpDlg9; break;
    case 15: page = helpDlg10; break;
    case 16:
    case 17: page = helpDlg18; break;
    case 18: page = helpDlg14; break;
    case 19: page = helpDlg16; break;
    case 20:
        if (finalPuzzle && finalPuzzle->stage == 0) page = helpDlg15;
        else if (finalPuzzle && finalPuzzle->stage == 1) page = helpDlg16;
        break;
    default: break;
    }
    showDialog(page, 2, 0.0f);
}

void kelApplication::continueAfterSearch() {
    if (profile) profile->isminigame = false;
    if (!score) return;
    const kelLevels* list = kelLevels::fromNode(levelList);
    if (!list) return;
    if (list->mode == kelLevels::Campaign) {
        countCompletedScene();
        if (profile) profile->levelscore = score->total;
        solveAvailable = false;
        startLevelMiniGame();
    } else if (list->mode == kelLevels::Unlimited) {
        if (profile) {
            profile->unlimitedsafscore = score->total;
            std::int32_t& best = profile->bestUnlimitedScore(profile->unlimitedmode);
            best = std::max(best, profile->unlimitedScore(profile->unlimitedmode));
        }
        gotoState(7, true);
    }
}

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
