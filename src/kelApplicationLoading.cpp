// Loading: texts, the main document and its binding, scenes and the mini-game level files.
#include "src/kelApplication.h"

#include <cstdio>
#include "src/kelErrorSites.h"

#include <cstdio>
#include <type_traits>
#include <utility>

#include "src/kelApplicationInternal.h"
#include "engine/Utf.h"
#include "engine/Exception.h"
#include "engine/Utf.h"
#include "engine/nblPath.h"
#include "engine/xuiContainer.h"
#include "engine/xuiCursor.h"
#include "engine/xuiDocument.h"
#include "engine/xuiFont.h"
#include "engine/xuiImage.h"
#include "engine/xuiMusicPlayer.h"
#include "engine/xuiNode.h"
#include "engine/xuiNodeType.h"
#include "engine/xuiRect.h"
#include "src/kelAllButton.h"
#include "src/kelApplicationLink.h"
#include "src/kelBlockPuzzleGame.h"
#include "src/kelClock.h"
#include "src/kelEditBox.h"
#include "src/kelEyeSpyArea.h"
#include "src/kelEyeSpyPlaylist.h"
#include "src/kelEyeSpySet.h"
#include "src/kelFinalJigSawGame.h"
#include "src/kelFinalPuzzle.h"
#include "src/kelFinalSilhouettePuzzle.h"
#include "src/kelHScoreTable.h"
#include "src/kelHint.h"
#include "src/kelJigSawGame.h"
#include "src/kelJigSawGameScrollBox.h"
#include "src/kelLeaveDialog.h"
#include "src/kelLevel.h"
#include "src/kelLevelSlot.h"
#include "src/kelListBox.h"
#include "src/kelMahjongGame.h"
#include "src/kelMainMenu.h"
#include "src/kelMatchThreeGame.h"
#include "src/kelMatchThreeGameBoard.h"
#include "src/kelMatchTwoGame.h"
#include "src/kelMatchTwoGameBoard.h"
#include "src/kelMiniGameDoors.h"
#include "src/kelMiniGameLevel.h"
#include "src/kelMireluneMap.h"
#include "src/kelMirelunePda.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelMireluneSceneButton.h"
#include "src/kelMireluneWinContainer.h"
#include "src/kelNodeIndex.h"
#include "src/kelNodeTypes.h"
#include "src/kelOptions.h"
#include "src/kelPauseButton.h"
#include "src/kelPlaceGame.h"
#include "src/kelQuitButton.h"
#include "src/kelFloatingPoints.h"
#include "src/kelScore.h"
#include "src/kelSimonSaysGame.h"
#include "src/kelSimonSaysGameObjects.h"
#include "src/kelSpecialItem1.h"
#include "src/kelSpotDiffGame.h"
#include "src/kelSpotDiffObjects.h"
#include "src/kelSpotDiffObject.h"
#include "src/kelPlaceGameObject.h"
#include "src/kelTileGame.h"
#include "src/kelTileRotGame.h"
#include "src/kelUnpauseHotSpot.h"
#include "src/kelWordSearchGame.h"

namespace kel {

using namespace applicationDetail;

namespace {

// A string table that the game cannot run without: a missing or bad file ends it.
void loadRequiredStrings(xmlStringTable& table, const std::u16string& section, const std::u16string& path,
                         const ErrorSite& site) {
    xmlStringParser parser(&table);
    // The entry is tested first, so the parser never runs on a path that is not there. Both
    // failures raise the same exception type; the site passed by the caller tells which load
    // failed: the start-up texts, a scene's texts or the word search's texts.
    if (entryMissing(path) || !parser.load(section, path)) throw Exception(site);
}

}  // namespace


// The order matters. bindNodes sets score from the PDA of the main document, so scoring.xml can be
// read only once that document is bound; with no score the file is skipped. Bad texts leave by
// exception, so the result is true whenever this method returns.
bool kelApplication::loadTextsAndScoring() {
    loadRequiredStrings(texts, u"main", u"strings.xml", site::AppStrings);
    loadMainDocument();
    if (score) score->loadScoring(u"scoring.xml");
    return true;
}

// The conditional builds a new string in both cases, so bindMainDocument can assign
// mainDocumentName without disturbing the name it was given. Once a document has been bound, a
// later call loads that same document again instead of the default.
void kelApplication::loadMainDocument() { bindMainDocument(mainDocumentName.empty() ? u"envs.vke" : mainDocumentName); }

// The old document is released before the new one is loaded, so the two never stand in the tree
// together. If the load yields nothing, mainDocumentName keeps its value and no node is bound, but
// the player list is still read and the screen still redrawn.
void kelApplication::bindMainDocument(const std::u16string& name) {
    releaseMainDocument();
    std::unique_ptr<xuiDocument> document = loadDocument(name);
    if (document) {
        mainDocumentName = name;
        // The raw pointer is taken before the move below hands ownership to root. From then on
        // mainDocument is valid only as long as root holds the document.
        mainDocument = document.get();
        root.addChild(std::move(document));
        (void)root.insertChild(0, root.removeChild(mainDocument));  // drawn first, under every later screen
        // bindNodes searches the tree under mainDocument, so it has to come after that pointer is
        // set.
        bindNodes();
        loadHighScores();
    }
    loadPlayerList();
    root.invalidateAll();
}

// Fills the application's node pointers from the main document and gives the nodes their way back
// to the application. A node the document lacks leaves a null pointer, which is why later methods
// test their game, panel or dialog before using it. Several bindings use earlier ones, so the
// order of the statements counts.
void kelApplication::bindNodes() {
    xuiNode* doc = mainDocument;
    // The binder moves no node but the cursor: one index of the tree serves
    // every search.
    kelNodeIndex nodes(doc);
    auto first = [&](std::int32_t type) { return nodes.findByType(type, doc); };
    // The last argument limits the search to one subtree; the jigsaw trays use it to look inside
    // their own game.
    auto byId = [&](const char16_t* id, std::int32_t type, xuiNode* under) {
        return nodes.findByNameAndType(id, type, under);
    };

    minimizeImage = nodeAs<xuiImage>(byId(u"minimize", xuiNodeType::Image, doc));
    // The minimize picture is drawn only in full screen.
    if (minimizeImage) minimizeImage->setFlags(xuiNodeFlags::Render, options.fullscreen);
    musicPlayer = nodeAs<xuiMusicPlayer>(first(xuiNodeType::MusicPlayer));
    xuiNode* cursorNode = first(xuiNodeType::Cursor);
    // The cursor leaves the document and is owned by the application from here on. The index was
    // built while the cursor was still in the tree, so it must forget the node, or a later search
    // could return one that is no longer there.
    if (std::unique_ptr<xuiNode> taken = kelDetachNode(cursorNode)) {
        nodes.forget(cursorNode);
        // Ownership changes hands only if the node really is an xuiCursor: release gives up the
        // node without deleting it and cursor takes it over. A node of another class stays with
        // taken and is destroyed at the end of this block.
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
    // The nodes bound to the slots here are their placeholders. loadScene does nothing without
    // both scene placeholders, and releaseScene points the search area back at the playlist's one
    // once the scene's own list is gone.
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
    // Pairs has no level slot. Its board in the main document stays in place and is filled with a
    // level's tiles by loadMatchTwoLevel, so the board itself is kept here.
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
    // The ordinary and the final jigsaw use the same puzzle and tray node types, so the type alone
    // cannot tell them apart and the id decides. Each game is bound before its tray, because the
    // tray is searched for under the game.
    jigSawLevel.bind(byId(u"jswgamepuzzle", kelNodeType::JigSawGamePuzzle, doc));
    jigSawGame = linked(nodeAs<kelJigSawGame>(first(kelNodeType::JigSawGame)), this);
    jigSawTray = nodeAs<kelJigSawGameScrollBox>(byId(u"jswgamescrollbox", kelNodeType::JigSawGameScrollBox, jigSawGame));
    finalJigSawLevel.bind(byId(u"finaljswgamepuzzle", kelNodeType::JigSawGamePuzzle, doc));
    finalJigSawGame = linked(nodeAs<kelFinalJigSawGame>(first(kelNodeType::FinalJigSawGame)), this);
    finalJigSawTray =
        nodeAs<kelJigSawGameScrollBox>(byId(u"finaljswgamescrollbox", kelNodeType::JigSawGameScrollBox, finalJigSawGame));
    finalSilhouettePuzzle = linked(nodeAs<kelFinalSilhouettePuzzle>(first(kelNodeType::FinalSilhouettePuzzle)), this);
    finalPuzzle = nodeAs<kelFinalPuzzle>(first(kelNodeType::FinalPuzzle));
    // The final puzzle receives the final jigsaw and its tray as plain pointers, so both must be
    // bound before this block. They are set before the success animation is bound.
    if (finalPuzzle) {
        finalPuzzle->finalJigSawGame = finalJigSawGame;
        finalPuzzle->finalJigSawTray = finalJigSawTray;
        linked(finalPuzzle, this);
        finalPuzzle->bindSuccessAnimation();
    }
    hintButton = linked(nodeAs<kelHint>(byId(u"hintbutton", kelNodeType::Hint, doc)), this);
    // The search area gets the hint button only when the document has both; otherwise its own
    // pointer is left alone.
    if (hintButton && searchArea) searchArea->hintButton = hintButton;
    linked(nodeAs<kelClock>(first(kelNodeType::Clock)), this);
    listBox = linked(nodeAs<kelListBox>(first(kelNodeType::ListBox)), this);
    nameEditBox = linked(nodeAs<kelEditBox>(first(kelNodeType::EditBox)), this);
    linked(nodeAs<kelQuitButton>(first(kelNodeType::QuitButton)), this);
    beforeBindDialogs();
    // The dialogs are searched through the same index, so this must run while nodes is alive and
    // after the cursor has been forgotten.
    bindDialogs(nodes);
    std::vector<xuiNode*> all;
    nodes.findAllOfType(kelNodeType::AllButton, doc, all);
    for (xuiNode* node : all) linked(nodeAs<kelAllButton>(node), this);
    nodes.findAllOfType(kelNodeType::MireluneSceneButton, doc, all);
    for (xuiNode* node : all) linked(nodeAs<kelMireluneSceneButton>(node), this);
    pda = linked(nodeAs<kelMirelunePda>(first(kelNodeType::MirelunePda)), this);
    if (pda) {
        pda->setRelaxedMode(options.relaxedmode);
        // The score is not searched for in the document: it is the one the PDA holds. Without a
        // PDA this method leaves score as it was.
        score = linked(pda->score, this);
        pda->placePenaltyTexts();
        // Points scored while a popup they would cover stands stay hidden, as
        // the ones there when it opened do.
        if (score && score->floatingPoints)
            score->floatingPoints->copiesStartHidden = [this] { return isOpen(rankUpDlg) || isOpen(perfectSearchBonusDlg); };
    }
    miniGameDoors = linked(nodeAs<kelMiniGameDoors>(first(kelNodeType::MiniGameDoors)), this);
    winContainer = nodeAs<kelMireluneWinContainer>(byId(u"wincontainer", kelNodeType::MireluneWinContainer, doc));
    winContainer2 = nodeAs<kelMireluneWinContainer>(byId(u"wincontainer2", kelNodeType::MireluneWinContainer, doc));
    // The two win panels share a type and are told apart by id. A panel is given its PDA before it
    // is linked, and with no PDA in the document neither panel is linked at all.
    for (kelMireluneWinContainer* panel : {winContainer, winContainer2}) {
        if (!panel || !pda) continue;
        panel->pda = pda;
        linked(panel, this);
    }
    missionSummary = nodeAs<xuiContainer>(byId(u"missionsummary", xuiNodeType::Container, doc));
    highScoreTable = nodeAs<kelHScoreTable>(first(kelNodeType::HScoreTable));
    debugFont = nodeAs<xuiFont>(byId(u"fnt_debug", xuiNodeType::Font, doc));
}


// ---- scenes ------------------------------------------------------------------------

std::unique_ptr<xuiNode> kelApplication::takeNodeByType(xuiNode* document, std::int32_t type) {
    // The node is cut out of its document and the caller becomes its owner. It therefore outlives
    // the document it was read from, which releaseScene relies on.
    return kelDetachNode(kelFindNodeByType(type, document));
}

std::unique_ptr<xuiNode> kelApplication::takeJigsawPuzzleNode(xuiNode* document, const std::u16string& id) {
    return kelDetachNode(kelFindNodeByNameAndType(id, kelNodeType::JigSawGamePuzzle, document));
}

// The scene before is released first, in every case, so an empty name simply unloads the current
// scene. The return for an absent search area or placeholder also comes after that release.
void kelApplication::loadScene(const std::u16string& name) {
    releaseScene();
    if (name.empty()) return;
    if (!searchArea || !sceneObjects.placeholder() || !scenePlayList.placeholder()) return;
    // One key names all of a scene's data: for the name "attic" it is "scene_attic", which is the
    // section in the texts, the text file scene_attic.xml and the document scene_attic.vkl.
    // locationHasGame builds the same document name and must change along with it.
    const std::u16string key = u"scene_" + name;
    xmlStringTable table;
    loadRequiredStrings(table, key, key + u".xml", site::AppSceneStrings);
    sceneDocument = loadDocument(key + u".vkl", &table);
    xuiNode* objects = nullptr;
    xuiNode* playList = nullptr;
    // If the document does not load, objects and playList stay null, and setSearchAreaList then
    // leaves the area without a list.
    if (sceneDocument) {
        // The objects and the playlist are moved out of the scene's document into their slots on
        // the screen. The rest of the document stays in sceneDocument until releaseScene.
        objects = sceneObjects.put(takeNodeByType(sceneDocument.get(), kelNodeType::EyeSpyObjects));
        playList = scenePlayList.put(takeNodeByType(sceneDocument.get(), kelNodeType::EyeSpyPlaylist));
    }
    // Items the player holds already, and every item in unlimited play, stay hidden.
    const bool unlimited = profile && profile->playingUnlimited;
    xuiImage* pocket = pda ? pda->findSpecialItem2Image() : nullptr;
    // The kind number is what the profile uses to ask whether an item was picked, and it also
    // selects the place a collected item goes to: 1 takes the PDA picture's rectangle if there is
    // one, 2 a fixed rectangle, and 0 keeps the target the item already has.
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
    // The area gets the same unlimited value that decided which items were hidden above, so the
    // two agree even if the profile changes later.
    searchArea->setSceneKey(name, unlimited);
    root.invalidateAll();
}

// Links the area and the list both ways. The area is used without a test, so callers must have
// checked it, as loadScene and releaseScene do. A null list is allowed and only clears the area's
// pointer.
void kelApplication::setSearchAreaList(kelEyeSpyPlaylist* list) {
    searchArea->objectList = list;
    if (!list) return;
    list->searchArea = searchArea;
    // The feedback animations were first bound in bindNodes; they are bound again whenever the
    // area gets another list.
    searchArea->bindFeedbackAnimations();
}

// Takes a scene down in the reverse direction of loadScene. It returns at once when no scene
// document is held, so a second call in a row does nothing.
void kelApplication::releaseScene() {
    // Whether or not a player is loaded: the scene's document and nodes go.
    if (!searchArea || !sceneObjects.placeholder() || !scenePlayList.placeholder() || !sceneDocument) return;
    // Pending items are collected while their nodes still exist; after the slots are released
    // below there would be nothing left to read.
    collectPendingSceneItems();
    // Found pieces go home and the feedback copies and piece index go, before
    // the scene's nodes are freed.
    searchArea->releaseSceneNodes();
    // This frees what remained in the document. The objects and the playlist were detached from it
    // when the scene was loaded, so they stay until their slots are released on the next two
    // lines.
    sceneDocument.reset();
    sceneObjects.release();
    scenePlayList.release();
    // The area still points at the scene's list, which the slot has just released. Setting the
    // placeholder's list replaces that pointer before anything is drawn again.
    setSearchAreaList(nodeAs<kelEyeSpyPlaylist>(scenePlayList.placeholder()));
    root.invalidateAll();
}

// Called for a found set, but acts only once all listed sets are found. It then stops input to the
// area and turns the PDA buttons off; it does not itself move on to another screen.
void kelApplication::onSceneObjectFound(kelEyeSpySet* set) {
    if (!profile || !searchArea) return;
    // The per-location counts of unlimited play come with the player's progress.
    (void)set;
    if (!searchArea->allListedSetsFound()) return;
    searchArea->setFlags(xuiNodeFlags::Events, false);
    enablePdaButtons(false, true, true);
    // In unlimited play loadScene has already hidden the special items, so none is collected here.
    if (!profile->playingUnlimited) collectPendingSceneItems();
}

// ---- mini-game levels ------------------------------------------------------------------

void kelApplication::loadMiniGameLevel(kelMiniGameLevel* game, kelLevelSlot& slot, const std::u16string& path,
                                       const xmlStringTable* table, std::int32_t type, const std::u16string& id) {
    if (!game) return;
    // The old level goes before the new file is read. If the new file does not load, the game is
    // left with no level rather than with the old one.
    releaseLevel(game, slot);
    fillLevel(game, slot, path, table, type, id);
}

// Loads without releasing what the slot held, so the caller is responsible for that step. The slot
// keeps the document, while the level node is taken out of it and put on the screen.
void kelApplication::fillLevel(kelMiniGameLevel* game, kelLevelSlot& slot, const std::u16string& path,
                               const xmlStringTable* table, std::int32_t type, const std::u16string& id) {
    slot.setDocument(loadDocument(path, table));
    xuiNode* taken = nullptr;
    if (slot.document()) {
        // An empty id means the level is found by type. The two jigsaw loaders pass an id instead,
        // and their type argument of 0 is then not looked at.
        taken = slot.put(id.empty() ? takeNodeByType(slot.document(), type) : takeJigsawPuzzleNode(slot.document(), id));
    }
    // Runs even when nothing was loaded; the game then receives null, the same value releaseLevel
    // gives it.
    game->setLevelData(taken);
    root.invalidateAll();
}

// The game drops its pointer before the slot releases the node it points to; the other way round
// it would hold a dead node in between. Without a game the slot is left untouched.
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
    // The jigsaw document is loaded with the application's main texts, unlike the final jigsaw and
    // the other levels loaded without a table.
    loadMiniGameLevel(jigSawGame, jigSawLevel, path, &texts, 0, u"jswgamepuzzle");
}

void kelApplication::loadWordSearchLevel(const std::u16string& path) {
    if (!wordSearchGame) return;
    xmlStringTable table;
    // The word search reads the "wordsearch" section of the same strings.xml whose "main" section
    // is loaded at start-up. A failure throws before the old level is touched.
    loadRequiredStrings(table, u"wordsearch", u"strings.xml", site::AppLevelStrings);
    // The game lets go of the old grid's cells before the grid goes.
    wordSearchGame->clearLevel();
    loadMiniGameLevel(wordSearchGame, wordSearchLevel, path, &table, kelNodeType::WordSearchGameTiles);
}

void kelApplication::loadMatchThreeLevel(const std::u16string& path) {
    loadMiniGameLevel(matchThreeGame, matchThreeLevel, path, nullptr, kelNodeType::MatchThreeGameBoard);
}

void kelApplication::loadMahjongLevel(const std::u16string& path) {
    loadMiniGameLevel(mahjongGame, mahjongLevel, path, nullptr, kelNodeType::MahjongGameBoard);
}

namespace {

// The two pictures of a level whose pieces are not twins in order play
// badly: the file and what is wrong are said on stderr.
void reportPictureLevel(const std::u16string& path, xuiNode* level, std::int32_t pieceType, bool bothLayouts,
                        std::int32_t (*sideOf)(xuiNode*)) {
    // An empty result means the two pictures match. A problem is only reported: the level stays
    // loaded and playable, so callers need no check of their own.
    const std::u16string problem = kelTwinPicturesProblem(level, pieceType, bothLayouts, sideOf);
    if (!problem.empty()) std::fprintf(stderr, "%s: %s\n", toUtf8(path).c_str(), toUtf8(problem).c_str());
}

}  // namespace

void kelApplication::loadPlaceLevel(const std::u16string& path) {
    // A placement level is released when its scene is left, not here.
    if (!placeGame) return;
    // This goes straight to fillLevel and so skips the release that loadMiniGameLevel would do.
    // loadPlaceLocation calls releasePlacementLevel itself before coming here.
    fillLevel(placeGame, placeLevel, path, nullptr, kelNodeType::PlaceGameObjects);
    reportPictureLevel(path, placeGame->getLevelData(), kelNodeType::PlaceGameObject, false,
                       [](xuiNode* n) { return static_cast<kelPlaceGameObject*>(n)->side; });
}

void kelApplication::loadBlockPuzzleLevel(const std::u16string& path) {
    loadMiniGameLevel(blockPuzzleGame, blockPuzzleLevel, path, nullptr, kelNodeType::BlockPuzzleGameBoard);
}

void kelApplication::loadSimonSaysLevel(const std::u16string& path) {
    loadMiniGameLevel(simonSaysGame, simonSaysLevel, path, nullptr, kelNodeType::SimonSaysGameObjects);
    if (simonSaysGame) kelSimonSaysGameObjects::checkLevel(simonSaysGame->getLevelData());
}

void kelApplication::loadSpotDiffLevel(const std::u16string& name, const std::u16string& path) {
    if (!spotDiffGame) return;
    // The round of the level before must not outlive its pieces.
    spotDiffGame->clearObjects();
    loadMiniGameLevel(spotDiffGame, spotDiffLevel, path, nullptr, kelNodeType::SpotDiffObjects);
    // The key, not the path, names the round in the player's profile. setUpSpotDifference and
    // storeSpotDifferenceRound both use it, so it must be set before the screen starts.
    spotDiffGame->setLevelKey(name);
    reportPictureLevel(path, spotDiffGame->getLevelData(), kelNodeType::SpotDiffObject, true,
                       [](xuiNode* n) { return static_cast<kelSpotDiffObject*>(n)->side; });
}

void kelApplication::loadFinalJigSawLevel(const std::u16string& path) {
    loadMiniGameLevel(finalJigSawGame, finalJigSawLevel, path, nullptr, 0, u"finaljswgamepuzzle");
}

void kelApplication::loadMatchTwoLevel(const std::u16string& path) {
    if (!matchTwoGame || !matchTwoBoard) return;
    releasePairsLevel();
    // The document is kept for as long as the level is played, because the level data given to the
    // game below is a board inside it.
    matchTwoDocument = loadDocument(path, nullptr);
    auto* board = nodeAs<kelMatchTwoGameBoard>(kelFindNodeByType(kelNodeType::MatchTwoGameBoard, matchTwoDocument.get()));
    kelMatchTwoGameBoard::checkLevel(board);
    // The screen's board is filled with the level's tiles; the level keeps its empty board.
    matchTwoBoard->takeLevel(*board);
    matchTwoGame->setLevelData(board);
    root.invalidateAll();
}

// The game-specific release methods share one order: the game first drops its own hold on the
// pieces, then releaseLevel clears its level data and frees the node. Swapping the two steps would
// leave the game with pointers to freed pieces.
void kelApplication::releaseSpotDifferenceLevel() {
    if (spotDiffGame) spotDiffGame->clearObjects();
    releaseLevel(spotDiffGame, spotDiffLevel);
}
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

// Serves both the ordinary and the final jigsaw. The tray is emptied and the game gives up its
// pieces before the level that brought them is released.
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
    // The board is reached through the slot, so it must be cleared before releaseLevel empties
    // that slot.
    if (auto* board = nodeAs<kelMatchThreeGameBoard>(matchThreeLevel.level())) board->clear();
    releaseLevel(matchThreeGame, matchThreeLevel);
}
void kelApplication::releaseBlocksLevel() {
    if (blockPuzzleGame) blockPuzzleGame->onLevelReleased();
    releaseLevel(blockPuzzleGame, blockPuzzleLevel);
}
void kelApplication::releaseMahjongLevel() {
    if (mahjongGame) mahjongGame->onLevelReleased();
    releaseLevel(mahjongGame, mahjongLevel);
}
void kelApplication::releaseMemorySequenceLevel() { releaseLevel(simonSaysGame, simonSaysLevel); }
void kelApplication::releaseFinalJigsawLevel() { releaseJigsaw(finalJigSawGame, finalJigSawTray, finalJigSawLevel); }

void kelApplication::releasePairsLevel() {
    if (!matchTwoGame) return;
    matchTwoGame->setLevelData(nullptr);
    // The removed tiles are owned by the returned value, so discarding it destroys them. This is
    // done only while a level document is held; otherwise the children the screen's board has from
    // the main document are left in place.
    if (matchTwoBoard && matchTwoDocument) (void)matchTwoBoard->removeAllChildren();
    matchTwoDocument.reset();
}

void kelApplication::releaseFinalSilhouetteLevel() {
    if (!finalSilhouettePuzzle) return;
    // The objects are returned before the container is emptied, because emptying it destroys
    // whatever is still inside.
    finalSilhouettePuzzle->returnObjects();
    auto* level = nodeAs<xuiContainer>(
        kelFindNodeByNameAndType(u"finalsilhouettepuzzlelevel", xuiNodeType::Container, finalSilhouettePuzzle));
    if (level) (void)level->removeAllChildren();
}

// Stage three and the tray are reset while the stage nodes still exist. Then the nodes are removed
// from their container and destroyed, and the file they came from is dropped last.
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
            // The loaded file wraps the stages in a final puzzle node of its own. Its children
            // move, in order, under the puzzle already on the screen; the emptied wrapper stays in
            // finaleStagesDocument.
            for (auto& child : source->removeAllChildren()) stages->addChild(std::move(child));
        }
    }
    root.invalidateAll();
}

// The file's extension decides both the loader and the screen. The level is loaded before the
// state changes, because the screen's start method works on the data already in its slot.
void kelApplication::startLevelMiniGame() {
    if (!currentLevel) return;
    const std::u16string& file = currentLevel->minigame;
    const std::u16string extension = nblGetExtension(file);
    struct Loader {
        const char16_t* extension;
        void (kelApplication::*load)(const std::u16string&);
        kelScreenId state;
    };
    // The spot-the-difference row has no loader, as its method needs a key besides the path; it is
    // called separately below.
    static const Loader loaders[] = {
        {u"tgl", &kelApplication::loadTileLevel, Screen::TileSwap},
        {u"trg", &kelApplication::loadTileRotLevel, Screen::TileRotation},
        {u"jsw", &kelApplication::loadJigSawLevel, Screen::Jigsaw},
        {u"wsg", &kelApplication::loadWordSearchLevel, Screen::WordSearch},
        {u"m2g", &kelApplication::loadMatchTwoLevel, Screen::Pairs},
        {u"mtg", &kelApplication::loadMatchThreeLevel, Screen::MatchThree},
        {u"msg", &kelApplication::loadMahjongLevel, Screen::Mahjong},
        {u"pog", &kelApplication::loadPlaceLevel, Screen::Placement},
        {u"bpg", &kelApplication::loadBlockPuzzleLevel, Screen::Blocks},
        {u"ssg", &kelApplication::loadSimonSaysLevel, Screen::MemorySequence},
        {u"std", nullptr, Screen::SpotDifference},
    };
    const Loader* loader = nullptr;
    // The loop does not stop at a match. The extensions in the table are all different, so at most
    // one row can be chosen.
    for (const Loader& row : loaders)
        if (extension == row.extension) loader = &row;
    if (!loader) {
        // A level without a game to play is won once its scenes are searched,
        // rather than leaving the player in a finished scene with nothing to press.
        if (file.empty()) {
            onLevelComplete();
        } else {
            // A file the loader does not know is the data's fault: the level waits.
            std::fprintf(stderr, "Mirelune: the level's mini-game \"%s\" is of no kind the game knows\n",
                         toUtf8(file).c_str());
        }
        return;
    }
    if (profile) {
        // The PDA's clock reading at the start is stored in the profile; without a clock the
        // earlier value stays. The mini-game's score starts again from 0.
        if (pda && pda->clock) profile->mglevelstarttime = pda->clock->elapsed;
        profile->minigamescore = 0;
        profile->isminigame = true;
    }
    // A picture game played as the level's mini-game ends the level.
    pictureGameEndsLevel = extension == u"pog" || extension == u"std";
    if (loader->load) {
        (this->*loader->load)(file);
    } else {
        // Without a key of its own the level's round is kept under the
        // file's location name, as the location's own round is.
        std::u16string key = currentLevel->spotDiffKey;
        if (key.empty()) {
            // Cuts off the extension and its dot: for "spot_attic.std", 14 - 3 - 1 leaves the 10
            // characters "spot_attic". The next line drops the 5-character prefix, giving "attic",
            // the key loadSpotDiffLocation uses for that location.
            key = file.substr(0, file.size() - extension.size() - 1);
            if (key.rfind(u"spot_", 0) == 0) key.erase(0, 5);
        }
        loadSpotDiffLevel(key, file);
    }
    gotoState(loader->state);
}

void kelApplication::enterLocation(const std::u16string& name) {
    for (kelLeaveDialog* dialog : {howToPlayGameDlg, continueMissionDlg}) {
        if (isOpen(dialog)) dialog->hide();
    }
    currentLocationName = name;
    // Unlimited play picks the level from the location's name. Otherwise currentLevel stays as it
    // is, since the location belongs to the mission being played.
    if (profile && profile->playingUnlimited) currentLevel = findLevelByName(name);
    fadeDelay = 0.0f;
    pictureGameEndsLevel = false;
    // A location without the mode's game is searched as usual, when it can be.
    const bool searchInstead = !locationHasGame(locationEntryMode, name) && locationHasGame(0, name);
    // For example, in mode 2 a location that has scene_attic.vkl but no spot_attic.std is opened
    // as a search scene. If it has neither file, the mode is kept. Modes 1 and 2 load their level
    // before the screen changes.
    switch (searchInstead ? 0 : locationEntryMode) {
    case 0: gotoState(Screen::SearchScene); break;
    case 1: loadPlaceLocation(name); gotoState(Screen::Placement); break;
    case 2: loadSpotDiffLocation(name); gotoState(Screen::SpotDifference); break;
    default: break;
    }
}

// The file names must match the ones the loaders build. Mode 0 and unknown modes ask for a search
// scene, and an empty location has no game in any mode.
bool kelApplication::locationHasGame(std::int32_t mode, const std::u16string& location) {
    switch (mode) {
    case 1: return !location.empty() && !entryMissing(u"place_" + location + u".pog");
    case 2: return !location.empty() && !entryMissing(u"spot_" + location + u".std");
    default: return !location.empty() && !entryMissing(u"scene_" + location + u".vkl");
    }
}

void kelApplication::loadPlaceLocation(const std::u16string& name) {
    // Released here even for an empty name, because loadPlaceLevel does not release the level
    // before it.
    releasePlacementLevel();
    if (!name.empty()) loadPlaceLevel(u"place_" + name + u".pog");
}

void kelApplication::loadSpotDiffLocation(const std::u16string& name) {
    if (!name.empty()) loadSpotDiffLevel(name, u"spot_" + name + u".std");
}

}  // namespace kel
