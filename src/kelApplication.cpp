// Life cycle: start-up, documents and shutdown, the frame, input, display mode, cursor, dialogs and the small shared operations.
#include "src/kelApplication.h"
#include "src/kelErrorSites.h"

#include <SDL.h>
#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

#include "src/kelApplicationInternal.h"
#include "engine/Exception.h"
#include "engine/Utf.h"
#include "engine/gf.h"
#include "engine/nblPath.h"
#include "engine/xuiButton.h"
#include "engine/xuiCheckbox.h"
#include "engine/xuiContainer.h"
#include "engine/xuiControl.h"
#include "engine/xuiCursor.h"
#include "engine/xuiDocument.h"
#include "engine/xuiEvent.h"
#include "engine/xuiEventTraversal.h"
#include "engine/xuiFont.h"
#include "engine/xuiFrame.h"
#include "engine/xuiImage.h"
#include "engine/xuiInvalidateTraversal.h"
#include "engine/xuiNode.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiNodeType.h"
#include "engine/xuiRect.h"
#include "engine/xuiRenderContext.h"
#include "engine/xuiRenderingTraversal.h"
#include "engine/xuiSFX.h"
#include "engine/xuiSlider.h"
#include "engine/xuiTexture.h"
#include "engine/xuiUpdateTraversal.h"
#include "engine/xuiUse.h"
#include "engine/xuiXMLParser.h"
#include "platform/display/gfTypes.h"
#include "src/kelAllButton.h"
#include "src/kelBlockPuzzleGameBlock.h"
#include "src/kelDialogIds.h"
#include "src/kelFloatingPoints.h"
#include "src/kelEditBox.h"
#include "src/kelFinalPuzzle.h"
#include "src/kelFinalPuzzleObject.h"
#include "src/kelJigSawGamePiece.h"
#include "src/kelEyeSpyArea.h"
#include "src/kelFadeDialogEvent.h"
#include "src/kelFadeScreenEvent.h"
#include "src/kelImageFader.h"
#include "src/kelLeaveDialog.h"
#include "src/kelLevel.h"
#include "src/kelLevelSlot.h"
#include "src/kelListBox.h"
#include "src/kelMainMenu.h"
#include "src/kelMap.h"
#include "src/kelMatchTwoGameBoard.h"
#include "src/kelMiniGameDoors.h"
#include "src/kelMirelunePda.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelMissionLevels.h"
#include "src/kelNodeIndex.h"
#include "src/kelNodeTypes.h"
#include "src/kelOptions.h"
#include "src/kelPickingTraversal.h"
#include "src/kelPlaceGame.h"
#include "src/kelPlayerList.h"
#include "src/kelSimonSaysGameObject.h"
#include "src/kelSpecialItem1.h"
#include "src/kelSpotDiffGame.h"
#include "src/kelXMLExtension.h"

namespace kel {

using namespace applicationDetail;

// The mark between groups of digits: a comma until config.xml is read, then whatever that file
// gives, or nothing.
std::u16string kelNumberSeparator = u",";

kelApplication::kelApplication() = default;
kelApplication::~kelApplication() = default;

// ---- start-up -------------------------------------------------------------

std::u16string kelApplication::resolveDataPath(const std::u16string& name, bool raw) const {
    // Names are joined to the executable's folder. A raw name, or one asked for while that folder
    // is unknown, comes back unchanged.
    if (raw || exeFolder.empty()) return name;
    return nblJoinPath(exeFolder, name);
}

void kelApplication::loadConfig() {
    xmlConfigParser config;
    if (!config.load(resolveDataPath(u"config.xml", false))) return;
    // Once a configuration exists, an absent separator means no grouping marks.
    kelNumberSeparator.clear();
    std::u16string company;
    // An empty name in the file counts as absent, so the company already in the options stays.
    if (config.getString(u"distributorname", company) && !company.empty()) options.company = company;
    config.getBool(u"fullscreen", options.fullscreen);
    config.getBool(u"relaxedmode", options.relaxedmode);
    std::int32_t value = 0;
    // The volumes pass through a local and are stored when the read succeeds, so an absent entry
    // leaves the option as it was.
    if (config.getInt(u"musicvol", value)) options.soundmusic = value;
    if (config.getInt(u"sfxvol", value)) options.soundvolume = value;
    config.getString(u"numberseparator", kelNumberSeparator);
}

void kelApplication::loadOptions() { options.load(nblJoinPath(options.dataFolder(), u"options.vko")); }

// The splash nodes are bound and both fades sized before the first state is entered. A missing
// splash document throws out of here, so the answer is true whenever there is one.
bool kelApplication::start() {
    loadSplashScreens();
    screenFade.sizeSurfaces();
    dialogFade.sizeSurfaces();
    gotoState(nextSplashLoaded(), true);
    return true;
}

// Chooses a screen by what the documents hold: 1 distributor, 2 publisher, 3 maker, 4 title
// picture, 5 title container, 6 main menu, and 0 when none of them is there. A missing part is
// passed over in favour of the next.
kelScreenId kelApplication::nextSplashScreen() const {
    auto titleOrMenu = [&]() -> kelScreenId {
        if (titleBack) return 4;
        if (titleContainer) return 5;
        return mainMenu ? 6 : 0;
    };
    // After the distributor's screen it is enough that the next node exists; the search further
    // down asks hasPicture instead.
    if (currentScreen == Screen::DistributorSplash) {
        if (publisherSplash) return 2;
        if (makerSplash) return 3;
        return titleOrMenu();
    }
    if (hasPicture(distributorSplash)) return 1;
    if (hasPicture(publisherSplash)) return 2;
    if (hasPicture(makerSplash)) return 3;
    return titleOrMenu();
}

// Finds the splash nodes as bare pointers into the document and then hands the document to root.
// They stay usable until releaseSplashScreens drops it, which must also clear them.
void kelApplication::loadSplashScreens() {
    std::unique_ptr<xuiDocument> document = loadDocument(u"splashscreens.xui");
    // loadDocument answers null for a missing file, and there is nothing to start with then, so
    // the absence becomes an exception here.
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
        // Counts the containers among the children and passes over other kinds, so pictures
        // standing beside the titles do not widen the draw.
        std::int32_t n = 0;
        for (std::int32_t i = 0; i < titles->childCount(); ++i)
            if (titles->childAt(i) && titles->childAt(i)->isA(xuiNodeType::Container)) ++n;
        if (n > 0) {
            // With three titles the remainder 0 to 2 becomes 1 to 3. A draw of 2 looks for
            // "titleback2" and "title2", so the ids have to be numbered from 1 without gaps.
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
    // Moving the owner does not move the document itself, so splashDocument and the pictures found
    // above still point to live nodes.
    root.addChild(std::move(document));
}

void kelApplication::centreSplashPictures() {
    // Centred in the 1024 by 768 screen by texture size: a 400 by 300 picture goes to 312, 234.
    // The maker's picture is not in the list and keeps the place its document gives it.
    for (xuiImage* image : {distributorSplash, publisherSplash}) {
        if (!image || !image->getTexture()) continue;
        image->setPosition((1024 - image->getTexture()->width()) / 2, (768 - image->getTexture()->height()) / 2);
    }
}

// ---- documents --------------------------------------------------------------

std::unique_ptr<xuiDocument> kelApplication::loadDocument(const std::u16string& path) {
    // The usual way in: texts are looked up in the application's own string table. The other
    // overload is for a caller that brings its own.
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
    // A null splashDocument marks the work as done, so a second call, such as the one in shutdown,
    // changes nothing.
    if (!splashDocument) return;
    // The list holds the addresses of the members, so that each one is set to null as well as
    // dropped.
    for (xuiImage** part : {&titleBack1, &titleBackTop, &titleBackBottom, &titleOverlay, &fogOverlay}) {
        dropFromRoot(root, *part);
        *part = nullptr;
    }
    dropFromRoot(root, splashDocument);
    splashDocument = nullptr;
    // These pointed into the document that has just gone and would dangle if kept.
    distributorSplash = publisherSplash = makerSplash = nullptr;
    titleContainer = nullptr;
    titleBack = nullptr;
}

void kelApplication::releaseMainDocument() {
    if (mainDocument) {
        // The levels stand in the main document's screens: they go first.
        releaseAllLevels();
        releasePlayerProfile();  // it lives in the map
        // Done while the nodes still exist. Once the document is dropped, a pointer left set would
        // lead to freed memory.
        unbindMainDocument();
        dropFromRoot(root, mainDocument);
        mainDocument = nullptr;
    }
    // Runs without a main document too, so the cursor, the name and the picture are reset in
    // either case.
    cursor.reset();
    mainDocumentName.clear();
    root.invalidateAll();
}

// Forgets the nodes without freeing them, since the document owns them. A new member that points
// into the main document has to be cleared here as well, or it will outlive its node.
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
    // The list macro expands to one assignment for each dialog id, so a dialog added to
    // KEL_DIALOG_IDS is cleared here and also gets its entry in kelDialogSlots.
    KEL_DIALOG_IDS(KEL_DIALOG_FORGET)
#undef KEL_DIALOG_FORGET
}

// Every kind of level is released whether or not it is loaded. During shutdown this can run twice,
// once directly and once from releaseMainDocument, so each release has to cope with having nothing
// left to do.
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
    // Fades end first, while the screen texture and the nodes are still there; the line after this
    // one takes the texture away.
    finishRunningFades();
    screenTexture.reset();
    // The profile node is the profile document's: only taken out of the summary.
    if (missionSummary) (void)kelDetachNode(kelFindNodeByType(kelNodeType::MirelunePlayerProfile, missionSummary)).release();
    players.clear();
    releaseLevelList();
    releaseAllLevels();
    releasePlayerProfile();
    releaseSplashScreens();
    // Comes last because the levels, the profile and the splash parts released above may stand in
    // the same tree. Its own calls to release them then find the work done.
    releaseMainDocument();
}


// ---- dialogs ---------------------------------------------------------------------

kelLeaveDialog* kelApplication::findDialog(const std::u16string& id) {
    // Looks in the main document, and a dialog that is found is placed again on each lookup, so a
    // change to its panel's size is picked up.
    return placeDialog(kelFindNodeByNameAndType(id, xuiNodeType::Dialog, mainDocument));
}

kelLeaveDialog* kelApplication::placeDialog(xuiNode* found) {
    auto* dialog = nodeAs<kelLeaveDialog>(found);
    if (!dialog) return nullptr;
    // A dialog that does not ask for centring keeps its own position, and one without a panel is
    // still returned.
    if (dialog->centered) {
        if (xuiControl* panel = dialog->fadeControl()) placeDialogPanel(panel, dialog->width, dialog->height);
    }
    return dialog;
}

// Centres the panel in an area of the given width and height that touches the right and top edges
// of the 1024-wide screen.
void kelApplication::placeDialogPanel(xuiControl* panel, std::int32_t width, std::int32_t height) {
    if (!panel) return;
    const bool rendered = panel->hasFlags(xuiNodeFlags::Render);
    xuiRect old = panel->getRect(false);
    // Marks the old rectangle for redrawing before the move; the second call below marks the new
    // one. Without the first, the picture would stay behind at the old place. A panel that is not
    // drawn needs neither.
    if (rendered) panel->invalidate();
    // For width 1024 and a panel of 400 this is 512 - 200 - 1024 + 1024 = 312, the middle of the
    // screen. For width 800 it is 400 - 200 - 800 + 1024 = 424, the middle of the rightmost 800.
    std::int32_t x = width / 2 - old.w / 2 - width + 1024;
    std::int32_t y = height / 2 - old.h / 2;
    panel->setRect(x, y, old.w, old.h, false);
    (void)panel->getRect(true);
    if (rendered) panel->invalidate();
}

const std::array<kelDialogSlot, kelDialogCount>& kelDialogSlots() {
    // Built on the first call and shared from then on. Each entry pairs the id as text with a
    // pointer to the member of the same name, so code can walk over the dialogs and reach the
    // application's pointer for each.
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
    // Set before the branch, so the delay is in place whichever way the level ends.
    fadeDelay = 1.0f;
    // Spot-the-difference and placement levels end through finishPictureGame; the other scenes go
    // straight to onLevelComplete.
    if (activeScene != Scene::SpotDifference && activeScene != Scene::Placement) onLevelComplete();
    else finishPictureGame();
}

void kelApplication::resetPictureGames() {
    // Both games and the player are needed; without one nothing is touched.
    if (!profile || !spotDiffGame || !placeGame) return;
    profile->isminigame = false;
    spotDiffGame->clearObjects();
    placeGame->releaseObjects();
    // Set after both games have been emptied, so the early return above leaves the flag as it was.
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
    case Scene::TileSwap: case Scene::TileRotation: case Scene::Jigsaw: case Scene::WordSearch: case Scene::Unused12: case Scene::Pairs: case Scene::MatchThree: case Scene::Mahjong: return true;
    default: break;
    }
    return activeScene == Scene::SpotDifference || activeScene == Scene::Placement || activeScene == Scene::Blocks || activeScene == Scene::MemorySequence;
}

namespace {

std::u16string trimSpaces(const std::u16string& text) {
    // Spaces alone are trimmed; a tab counts as part of the name. In "  Ann " the first other
    // character is at 2 and the last at 4, so 4 - 2 + 1 = 3 characters remain.
    std::size_t begin = text.find_first_not_of(u' ');
    if (begin == std::u16string::npos) return {};
    return text.substr(begin, text.find_last_not_of(u' ') - begin + 1);
}

}  // namespace

bool kelApplication::isBlankName(const std::u16string& name) { return trimSpaces(name).empty(); }

// Compares the trimmed name exactly, upper and lower case being different. A blank name trims to
// nothing and passes unless a player has an empty name, so isBlankName has to be asked separately.
bool kelApplication::isPlayerNameFree(const std::u16string& name) const {
    const std::u16string trimmed = trimSpaces(name);
    for (const auto& player : players)
        if (player && player->name == trimmed) return false;
    return true;
}

bool kelApplication::areMiniGameDoorsOpen() const { return miniGameDoors && miniGameDoors->state == 3; }

bool kelApplication::isFinalPuzzleDialogShown(std::int32_t index) const {
    // Index 0 is the first stage and 1 the second; any other index gives no dialog and so the
    // answer false.
    const kelLeaveDialog* dialog = index == 0 ? finalPuzzleCompleteStage1Dlg
                                   : index == 1 ? finalPuzzleCompleteStage2Dlg
                                                : nullptr;
    return dialog && dialog->state == kelDialogOpenState::Open;
}

void kelApplication::updateSelectPlayerLabels(bool flag) {
    xuiControl* panel = panelOf(selectPlayerDlg);
    if (!panel) return;
    for (const char16_t* id : {u"selectplayerlabel", u"selectplayertocontinuelabel"}) {
        xuiNode* label = kelFindNodeByNameAndType(id, xuiNodeType::Label, panel);
        // Hidden first and shown again if the flag is set or a player exists, so both labels end
        // up in the same state.
        setShown(label, false);
        if (flag || !players.empty()) setShown(label, true);
    }
}

// The two buttons exclude each other: creating is offered while the list of players is empty,
// selecting as soon as it holds one.
void kelApplication::updateMainMenuPlayerButtons() {
    setShown(kelFindNodeByNameAndType(u"mmcreateplayer", kelNodeType::AllButton, mainMenu), players.empty());
    setShown(kelFindNodeByNameAndType(u"mmselectplayer", kelNodeType::AllButton, mainMenu), !players.empty());
}

// With a profile this sets the picture and the name and returns. The rest is the menu without a
// player: the start and locked parts are shown, the played and unlocked ones hidden.
void kelApplication::showPlayerNameOnMainMenu() {
    if (!mainMenu) return;
    // At most one picture shows, the one whose index equals the profile's gender. Without a
    // profile, or with a value outside 0 to 2, all three are hidden.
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
        // The fader's image and label are hidden one by one as well, since they are nodes of their
        // own.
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
        // dynamic_cast gives null for a null child too, so the one test below skips both empty
        // places and other kinds of control.
        auto* button = dynamic_cast<xuiButton*>(panel->childAt(i));
        if (!button) continue;
        button->setState(enable ? 0 : 4);
        button->setAlpha(enable ? 1.0f : 0.6f);
        button->invalidate();
    }
    // The arrows grey where the selection cannot move on.
    if (listBox) listBox->updateArrows(enable);
}

// Copies the options into the dialog's controls, not the other way. A control that is missing from
// the panel or is of another type is skipped, so a dialog may carry just some of them. A new
// option needs a row in one of the two tables.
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

void kelApplication::suspendFloatingPoints(bool on, bool updateOnly) {
    xuiGroup* document = xuiGroup::fromNode(mainDocument);
    if (!document) return;
    // Looks at the document's direct children and no deeper, so floating points nested inside a
    // screen are not reached.
    for (std::int32_t i = 0; i < document->childCount(); ++i) {
        xuiNode* child = document->childAt(i);
        if (child && child->isA(kelNodeType::FloatingPoints))
            if (auto* points = nodeAs<kelFloatingPoints>(child)) points->setSuspended(on, updateOnly);
    }
}

void kelApplication::stopTimeWarningSound() {
    // The sound belongs to the warning dialog, so without the dialog or its sound there is nothing
    // to stop.
    if (timeWarningDlg && timeWarningDlg->specialSounds[3]) timeWarningDlg->specialSounds[3]->stop();
}

void kelApplication::finishPairsBoard() {
    // No judgement still pending may end the level a second time.
    if (matchTwoBoard) {
        matchTwoBoard->stopPlay();
        kelMatchTwoGameBoard::hideTiles(matchTwoBoard);
    }
    onLevelComplete();
}

void kelApplication::seedRandom() {
    // A fixed seed makes crtRand give the same numbers on every run, the choice of title included;
    // otherwise the time decides.
    if (fixedSeed) crtSrand(*fixedSeed);
    else crtSrandFromTime();
}


// ---- the frame ----------------------------------------------------------------

void kelApplication::tick() {
    // A frame keeps a fixed order: time, cursors, updates, callback, invalidation, drawing, flip,
    // pending pause. The invalidation walk follows the steps that may change nodes and comes
    // before the test for dirty rectangles, so those changes can be drawn in the same frame.
    std::uint32_t now = tickSource ? tickSource() : gfGetTicks();
    // The first frame has no earlier reading to compare with. It takes its own, which gives a
    // frame time of 0 instead of the whole age of the clock.
    if (!ticksRead_) {
        previousTicks_ = now;
        ticksRead_ = true;
    }
    // The unsigned difference survives the clock's wrap: from 0xFFFFFFFB to 5 is 10 ms, or 0.01 s.
    // Read as signed, a clock that went back gives a negative time, which the clamp below turns
    // into 0.
    frameTime = static_cast<float>(static_cast<std::int32_t>(now - previousTicks_)) / 1000.0f;
    previousTicks_ = now;
    // After a stall of two seconds the game moves on by 0.1 s, so fades and timers do not jump to
    // their end in one step.
    frameTime = std::clamp(frameTime, 0.0f, 0.1f);

    updatePerFrameCursor();
    updateSceneCursor();
    updateFinalPuzzleCursor();

    xuiUpdateTraversal(frameTime).traverse(&root);
    if (frameCallback) frameCallback(callbackContext, frameCallbackEvent, frameTime);
    xuiInvalidateTraversal().traverse(&root);

    ++framesRun;
    xuiRenderContext context(screenTexture.get());
    // The callback answers whether the normal drawing walk is still wanted. Without a callback it
    // is.
    bool drawWalk = !preRenderCallback || preRenderCallback(context, callbackContext, preRenderEvent, frameTime);
    if (!drawWalk && screenTexture) ++framesRendered;  // a fade drew this frame itself
    // With nothing dirty the walk is skipped and the last picture stays in the screen texture.
    if (drawWalk && root.hasDirtyRects()) {
        if (screenTexture) {
            xuiRenderingTraversal(context).traverse(&root);
            ++framesRendered;
        } else {
            root.clearDirtyRects();  // nothing to draw into without a display
        }
    }

    // Drawn after the walk, so it lies on top, in the lower right corner: a text 60 wide and 16
    // high starts at 964, 752.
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
        // Cleared before the call, so a tick run from inside pauseGame would not start the pause
        // again. Waiting until the frame's end keeps the pause out of the update walk.
        pausePending = false;
        pauseGame();
    }
}

// ---- input --------------------------------------------------------------------

void kelApplication::dispatchEvent(const xuiEvent& event) {
    // In fullscreen a motion, press or release on the minimize picture leaves fullscreen and goes
    // no further. This comes before the fade test, so it works during a fade as well.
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
    if (fadeInProgress) {  // lost, not queued: a fade cannot be interrupted
        // Notes that a move was dropped during the fade. The next move that gets through clears
        // the note; a press that comes first makes up for the move below.
        pointerMoveLost_ = pointerMoveLost_ || event.type == xuiEventType::MouseMotion;
        return;
    }
    if (event.type == xuiEventType::MouseMotion) {
        pointerMoveLost_ = false;
    } else if (pointerMoveLost_ && event.type == xuiEventType::MouseButtonDown) {
        // The button under the pointer takes its hover before the press, as
        // if the move had come after the fade. The first move may only take
        // a hover off the control the pointer left.
        pointerMoveLost_ = false;
        xuiEvent move;
        move.type = xuiEventType::MouseMotion;
        move.motion.x = event.button.x;
        move.motion.y = event.button.y;
        move.motion.buttons = 0;
        xuiEventTraversal(move).traverse(&root);
        xuiEventTraversal(move).traverse(&root);
    }
    xuiEventTraversal(event).traverse(&root);
}

// ---- display mode -------------------------------------------------------------

void kelApplication::setFullscreen(bool full) {
    // The desktop must be readable before the mode changes; nothing else uses it.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        // A failure here throws before anything has been touched, so the mode, the saved option
        // and the screen texture stay as they were.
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

    // With no render target set, gfGetRenderTarget answers the display's new surface after the
    // switch, and screenTexture takes that over. The target that was in use is put back
    // afterwards.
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

    // Puts the pointer in the middle of the 1024 by 768 screen.
    if (full) gfMoveMouse(512, 384);
    if (minimizeImage) minimizeImage->setFlags(xuiNodeFlags::Render, full);
    options.fullscreen = full;
    // Saved at once, so the choice is kept even if the game ends abruptly later.
    options.save();
    // Runs a whole frame, updates and callbacks included, so nodes may have changed by the time
    // the caller goes on.
    tick();
}

// ---- cursor -------------------------------------------------------------------

void kelApplication::updatePerFrameCursor() {
    // Picks the control under the pointer and sets the shape it calls for. tick runs this before
    // the scene and final puzzle cursors, so those can still replace the shape. During a fade the
    // cursor is left alone.
    if (!cursor || fadeInProgress) return;
    xuiPoint mouse = xuiGetMousePosition();
    kelPickingTraversal picking;
    xuiControl* picked = picking.pickSafe(-1, &root, mouse.x, mouse.y);
    bool throughUse = false;
    // A Use node shows another control in its place, so the search goes on inside that control. If
    // nothing is hit there, the arrow is set.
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
            // A button hit directly must pass the kAllFlags test to choose its cursor; one reached
            // through a Use node is not held to that.
            if (!throughUse && !button->hasFlags(kAllFlags)) shape = u"arrow";
            else if (button->updateCursor(cursor.get())) return;
        } else if (auto* edit = picked->isA(kelNodeType::EditBox) ? dynamic_cast<kelEditBox*>(picked) : nullptr) {
            if (edit->onMouseOver(cursor.get())) return;
        } else if (auto* object = dynamic_cast<kelFinalPuzzleObject*>(picked)) {
            if (object->updateCursor(cursor.get())) return;
        } else if (auto* block = picked->isA(kelNodeType::BlockPuzzleGameBlock)
                                     ? dynamic_cast<kelBlockPuzzleGameBlock*>(picked)
                                     : nullptr) {
            if (block->applyHoverCursor(cursor.get())) return;
        } else if (auto* piece = picked->isA(kelNodeType::JigSawGamePiece) ? dynamic_cast<kelJigSawGamePiece*>(picked)
                                                                           : nullptr) {
            if (piece->updateTrayCursor(cursor.get())) return;
        } else if (auto* memory = picked->isA(kelNodeType::SimonSaysGameObject)
                                      ? dynamic_cast<kelSimonSaysGameObject*>(picked)
                                      : nullptr) {
            shape = memory->busy() ? u"arrow" : u"hand";
        } else if (picked == minimizeImage) {
            shape = u"hand";
        }
    }
    // Reached when no control took over: a true answer above means the control has set the cursor
    // itself, a false one leads here with the arrow.
    cursor->setSystemCursor(shape);
}

void kelApplication::updateFinalPuzzleCursor() {
    if (activeScene == Scene::FinalPuzzle && finalPuzzle && cursor && !fadeInProgress) finalPuzzle->updateCursor(cursor.get());
}

void kelApplication::collectPendingSceneItems() {
    // Items clicked whose flight to the panel has not ended are collected now.
    if (!searchArea) return;
    auto finishPending = [&](std::int32_t type, const std::function<void(kelSpecialItem1*)>& collect) {
        // The nodes are gathered into a list first, so the search is over before collecting can
        // change the tree.
        std::vector<xuiNode*> items;
        kelFindAllNodesOfType(type, searchArea, items);
        for (xuiNode* node : items) {
            auto* item = nodeAs<kelSpecialItem1>(node);
            if (!item || !item->collecting || !item->hasFlags(kShowFlags)) continue;
            collect(item);
            // Hiding the item also marks it as dealt with: the test above wants the show flags, so
            // a second call does not count it again.
            item->setFlags(kShowFlags, false);
        }
    };
    finishPending(kelNodeType::SpecialItem1, [&](kelSpecialItem1* item) { onSpecialItemFound(0, item); });
    // Called once after the whole group, even when no item was pending, and before the other two
    // kinds are finished.
    if (pda) pda->onSpecialItem1Found(searchArea->sceneKey, 0, true);
    finishPending(kelNodeType::SpecialItem2, [&](kelSpecialItem1*) { onSpecialItemEvent(0, nullptr); });
    finishPending(kelNodeType::HiddenItem, [&](kelSpecialItem1*) {
        if (profile) onHiddenItemFound(false);
    });
}

}  // namespace kel
