// The application object: the hub of the running game. It holds the options,
// the screen state, the root group every screen is drawn from, and runs the
// frame, the delivery of input and the switch between window and full screen.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/gf.h"
#include "engine/xmlParser.h"
#include "engine/xuiRect.h"
#include "engine/xuiDocument.h"
#include "src/kelDelayEvent.h"
#include "src/kelDialogIds.h"
#include "src/kelFadeDialogEvent.h"
#include "src/kelFadeScreenEvent.h"
#include "src/kelLevelSlot.h"
#include "src/kelOptions.h"
#include "src/kelPlayEvents.h"
#include "src/kelNodeIndex.h"
#include "src/kelPlayerList.h"
#include "src/kelScreenIds.h"

namespace kel {

class xuiContainer;
class kelEyeSpyArea;
class kelEyeSpyPlaylist;
class kelMiniGameLevel;
class kelEyeSpyImage;
class kelEyeSpySet;
class kelSpotDiffGame;
class kelTileGame;
class kelTileRotGame;
class kelWordSearchGame;
class kelMatchTwoGame;
class kelMatchTwoGameBoard;
class kelMatchThreeGame;
class kelBlockPuzzleGame;
class kelSimonSaysGame;
class kelMahjongGame;
class kelPlaceGame;
class kelJigSawGame;
class kelJigSawGameScrollBox;
class kelFinalJigSawGame;
class kelFinalSilhouettePuzzle;
class kelFinalPuzzle;
class kelHint;
class kelListBox;
class kelEditBox;
class kelMainMenu;
class kelMireluneMap;
class kelMirelunePda;
class kelMiniGameDoors;
class kelScore;
class kelPauseButton;
class kelUnpauseHotSpot;
class kelMireluneWinContainer;
class kelHScoreTable;
class kelLeaveDialog;
class kelLevel;
class kelMissionLevels;
class kelMissions;
class kelMirelunePlayerProfile;
class kelPlayerProfile;
class kelPlayerOnList;
class xuiControl;
class xuiDialog;
class xuiCursor;
class xuiEvent;
class xuiFont;
class xuiFrame;
class xuiImage;
class xuiMusicPlayer;
class xuiNode;
class xuiRenderContext;
class xuiTexture;


// Per-frame hooks installed by the fades and delays.
using kelFrameCallback = void (*)(void* context, void* event, float frameTime);
// Answers false when it has drawn the frame itself: the rendering walk is skipped.
using kelPreRenderCallback = bool (*)(xuiRenderContext& context, void* callbackContext, void* event, float frameTime);

// The thousands separator of shown numbers; "," until the configuration is read.
extern std::u16string kelNumberSeparator;

class kelApplication : public kelPlayEvents {
public:
    kelApplication();
    kelApplication(const kelApplication&) = delete;
    kelApplication& operator=(const kelApplication&) = delete;
    virtual ~kelApplication();

    // ---- the seams of the game flow, in their fixed order -------------------
    // Releases every document and owned object; safe whatever start-up reached.
    virtual void shutdown();
    virtual kelLevel* findLevelByName(const std::u16string& location);
    virtual void onDifferenceFound();
    virtual void onAllObjectsPicked();
    virtual void requestLevelComplete();
    void onSpecialItemFound(std::int32_t, xuiNode*) override {}
    void onSpecialItemTarget(std::int32_t, std::int32_t, xuiNode*) override {}
    void onSpecialItemEvent(std::int32_t, xuiNode*) override {}
    void onSpecialItemClick(std::int32_t, std::int32_t, xuiNode*) override {}
    void unlockAchievement(std::int32_t) override {}
    virtual void unusedOperation1() {}
    virtual void continueAfterSearch();
    virtual void onLevelComplete();
    virtual void resetPictureGames();
    virtual void unusedOperation2() {}
    virtual void showLevelSummary();
    virtual void unusedOperation3(std::int32_t) {}
    virtual void unusedOperation4() {}
    virtual void unusedOperation5(std::int32_t, std::int32_t) {}
    virtual void unusedOperation6() {}
    virtual void unusedOperation7(std::int32_t) {}
    virtual void unusedOperation8() {}
    virtual bool unusedOperation9() { return false; }
    virtual bool unusedOperation10(std::int32_t, std::int32_t) { return false; }
    virtual void onSpecialItem1Collected();
    virtual void onSpecialItem2Collected();
    // What the game button of that value does; an unknown value does nothing.
    void onButtonClicked(const std::u16string& id) override;
    virtual void createPlayer();
    virtual void writeHighScoreRows(std::FILE*) {}
    virtual void onSearchSetDone(kelEyeSpySet*) {}
    virtual void loadLevels(bool) {}
    virtual void releaseLevelList() {}
    virtual void selectCurrentLevel(bool) {}
    virtual void loadBonusSeries(bool restart);
    virtual void selectBonusLocation();
    virtual void showHowToPlayGameDialog();
    virtual void showEndMissionDialog();
    virtual void afterStartMissionDialog();
    virtual void onEndMissionDialogShown();
    // The panel's special-item counts and indicators redrawn, silently, for a game starting in scene.
    virtual void showPdaSpecialItems(kelSceneId scene);
    void closeMissionDialog() override;
    virtual void completeAdventure();
    virtual void onBonusLevelUnlockedClosed(std::int32_t) {}
    virtual void showAchievementPanel(bool) {}
    virtual void startUnlimited();
    virtual void startBonusLevel();
    virtual void startAdventure();
    virtual void resumeLevel();
    // A level ended before the game was closed: false when its summary had
    // settled it; else true, with the clock back as it stood at the end.
    bool resumeLevelSummary();
    virtual void showCurrentLevelOnMap();
    virtual void beginLevel(bool flag);
    virtual void restartFinalJigsaw();
    virtual void enterMap() {}
    virtual void enterSearchScene() {}
    virtual std::u16string miniGameSceneName();
    virtual void setPdaLevelLabels(kelSceneId scene, bool bonus);
    virtual void updateSceneCursor() {}
    // The tree's child lists stay as they are meanwhile: nodes is searched.
    virtual void bindDialogs(const kelNodeIndex& nodes) { (void)nodes; }
    // Runs amid the binding, whose index of the main document it must leave
    // as it is: it adds, moves and removes no node.
    virtual void beforeBindDialogs() {}
    virtual void loadSplashScreens();
    virtual void showBeginLevel();
    virtual void onBonusLevelUnlocked() {}

    // ---- life cycle, the frame and input, dialogs and small operations (kelApplication.cpp) 
    void loadConfig();   // "config.xml" in the executable's folder
    void loadOptions();  // "options.vko" in the save folder
    // Enters the first screen; true once it has.
    bool start();
    void tick();
    void dispatchEvent(const xuiEvent& event);
    void setFullscreen(bool full);
    void updatePerFrameCursor();
    void updateFinalPuzzleCursor();
    void collectPendingSceneItems();
    // Seeds the 15-bit generator: with the fixed seed when one is set, else
    // from the millisecond timer.
    void seedRandom();
    // Reads an xui document with the toolkit's and the game's elements and
    // the application's texts; null for an empty path, a missing entry or a
    // bad file (a damaged archive entry still raises its error).
    std::unique_ptr<xuiDocument> loadDocument(const std::u16string& path);
    std::unique_ptr<xuiDocument> loadDocument(const std::u16string& path, const xmlStringTable* table);
    void releaseSplashScreens();
    void releaseMainDocument();
    // The first splash state to show (1 to 6), 0 when there is none.
    kelScreenId nextSplashScreen() const;
    // The dialog of that id in the main document, its panel placed when it is
    // centred; null when there is none.
    kelLeaveDialog* findDialog(const std::u16string& id);
    // The same for a dialog already found (or null).
    kelLeaveDialog* placeDialog(xuiNode* found);
    void placeDialogPanel(xuiControl* panel, std::int32_t width, std::int32_t height);
    bool isMiniGameScene(kelSceneId scene) const;
    // raw: the name unchanged; otherwise joined to the executable's folder.
    std::u16string resolveDataPath(const std::u16string& name, bool raw) const;
    static bool isBlankName(const std::u16string& name);
    bool isPlayerNameFree(const std::u16string& name) const;
    bool areMiniGameDoorsOpen() const;
    bool isFinalPuzzleDialogShown(std::int32_t index) const;
    void updateSelectPlayerLabels(bool flag);
    void updateMainMenuPlayerButtons();
    void setPlayerListButtonsEnabled(bool enable) override;
    void fillOptionsDialog(kelLeaveDialog* dialog);
    void continueToLevelSummary();
    void stopTimeWarningSound();
    void finishPairsBoard();
    // The player's welcome line and gender picture on the menu; without a
    // player, neither, and the menu as a new player finds it.
    void showPlayerNameOnMainMenu();
    // The floating score texts of the main document: updateOnly stops their
    // drift, otherwise they are not drawn; off lets them go on.
    void suspendFloatingPoints(bool on, bool updateOnly);
    // The player's objects count takes the mahjong game's moves left; the panel shows it.
    void copyMahjongProgressToProfile();
    // These wait for the games and widgets they serve; until then they change nothing.
    bool isSimonSaysDialogShown() const { return false; }
    void showSimonSaysDialog() {}

    // ---- texts, documents, scenes and level files (kelApplicationLoading.cpp) ---
    // Strings, the main document and the scoring constants; true.
    bool loadTextsAndScoring();
    void loadMainDocument();
    void bindMainDocument(const std::u16string& name);
    void loadScene(const std::u16string& name);
    void releaseScene();
    void loadTileLevel(const std::u16string& path);
    void loadTileRotLevel(const std::u16string& path);
    void loadJigSawLevel(const std::u16string& path);
    void loadWordSearchLevel(const std::u16string& path);
    void loadMatchTwoLevel(const std::u16string& path);
    void loadMatchThreeLevel(const std::u16string& path);
    void loadMahjongLevel(const std::u16string& path);
    void loadPlaceLevel(const std::u16string& path);
    void loadBlockPuzzleLevel(const std::u16string& path);
    void loadSimonSaysLevel(const std::u16string& path);
    void loadSpotDiffLevel(const std::u16string& name, const std::u16string& path);
    void loadFinalJigSawLevel(const std::u16string& path);
    void startLevelMiniGame();
    void enterLocation(const std::u16string& name) override;
    void loadSpotDiffLocation(const std::u16string& name);
    void loadPlaceLocation(const std::u16string& name);
    void loadFinalPuzzleScene(const std::u16string& path);
    void onSceneObjectFound(kelEyeSpySet* set);
    // The first node of the type (or of the id and type) taken out of the
    // document; null when there is none.
    std::unique_ptr<xuiNode> takeNodeByType(xuiNode* document, std::int32_t type);
    std::unique_ptr<xuiNode> takeJigsawPuzzleNode(xuiNode* document, const std::u16string& id);
    // The level releases; each is safe when nothing is loaded.
    void releaseSpotDifferenceLevel();
    // Whether the location has a level file for the entry mode's game (the
    // search mode: its scene).
    bool locationHasGame(std::int32_t mode, const std::u16string& location);
    void releaseTileSwapLevel();
    void releaseTileRotationLevel();
    void releasePlacementLevel();
    void releaseJigsawLevel();
    void releaseWordSearchLevel();
    void releasePairsLevel();
    void releaseMatchThreeLevel();
    void releaseBlocksLevel();
    void releaseMahjongLevel();
    void releaseMemorySequenceLevel();
    void releaseFinalJigsawLevel();
    void releaseFinalSilhouetteLevel();
    void releaseFinalPuzzleLevel();

    // ---- mini-game starts, pausing and skipping (kelApplicationMiniGames.cpp) ---
    // Pausing on window deactivation.
    void pauseGame() override;
    void resumeGame() override;
    void refreshMainMenu();
    void prepareMissionSummary();
    void skipPuzzle();
    void setGamePaused(bool paused);
    void saveAndRestorePdaButtons();
    // The starts of the games, as their scenes become active.
    void startSpotDifference();
    // The round left is kept in the profile while it has differences to
    // find, and forgotten once it is over.
    void storeSpotDifferenceRound();
    // A picture game's round is over: as the level's mini-game it ends the
    // level; entered by a mode, its game's notice is shown.
    void finishPictureGame();
    void startTileSwap();
    void startTileRotation();
    void startPlacement();
    void startJigsaw();
    void startWordSearch();
    void startPairs();
    void startMatchThree();
    void startBlocks();
    void startMahjong();
    void startMemorySequence();
    void startFinalJigsaw();
    void startFinalSilhouette();
    void startFinalPuzzle();
    // The start of the scene's game; nothing for a scene without one.
    void startSceneGame(kelSceneId scene);
    // What a start does around the game's own set-up, and the steps it takes.
    struct MiniGameStart;
    void startGameScreen(const MiniGameStart& start, xuiControl* game, const std::function<void()>& setUp,
                         const std::function<void()>& extra = {});
    // A game behind the doors: its how-to-play holds the clock the first time, the skip is shown.
    MiniGameStart behindDoors(kelSceneId scene, bool kelPlayerProfile::*firstTimeFlag) const;
    // A finale stage: no level labels and no HUD buttons of its own.
    static MiniGameStart finaleStage(kelSceneId scene, std::int32_t theme, bool clockStopped);
    void setUpSpotDifference();
    void showFinaleLabels(std::initializer_list<std::int32_t> shown, std::initializer_list<std::int32_t> hidden);
    void setPauseTarget(xuiNode* target);
    // The active screen frozen or freed by a pause; true when the clock goes with it.
    bool pauseScene(bool paused);
    // The mission summary's hold on the profile node let go of, without deleting it.
    void takeProfileFromSummary();

    // ---- completion of boards, scenes, levels and the adventure (kelApplicationCompletion.cpp) 
    // These read the player, the PDA or the floating points, which do not
    // carry what they need yet; until then they change nothing.
    void onLevelSummaryShown();
    void checkScoreMilestones();
    void checkMilestonesAfterPairs();
    void checkMilestonesAfterJigsaw();
    void checkMilestonesAfterMatchThree();
    void updateRankLabel();
    void completeMatchThreeLevel();
    void completeBoardLevel();
    void showModeFinishedDialog();
    void showMatchThreeNoMoreMoves();
    void showMahjongNoMoreMoves();
    void closePopups();
    bool noteRandomClicking();
    // What the clock and the hidden items report.
    void onTimeWarning(std::int32_t level) override;
    void onTimeUp() override;
    void awardHiddenItem(std::int32_t x, std::int32_t y) override;
    void onHiddenItemFound(bool animationEnded) override;
    // The shared end of a bonus-series level or a board won.
    void completeBonusLevel();
    // The all-picked decision's shared steps: the report taken (nothing while
    // a puzzle offer or alsoBlocking is open) and answered at once in
    // unlimited play, true when the campaign's decision is still to make;
    // the campaign level's objects not yet crossed off; the dialog shown.
    bool beginAllPickedReport(kelLeaveDialog* alsoBlocking);
    std::int32_t levelObjectsRemaining() const;
    void showAllPickedDialog(kelLeaveDialog* dialog);
    // The profile set up for a new game; clearTotal: the score keeper and rank start again too.
    void finishAdventure(bool clearTotal);

    // ---- players and high scores (kelApplicationPlayers.cpp) --------------------
    // Writes the current player's file; nothing without a player. update:
    // the running score and clock are folded in first. A failed save is
    // told and the game goes on.
    void saveCurrentPlayer(bool update);
    // The save folder's list into the list box (row 0 invites a new player);
    // the default player's file is loaded.
    void loadPlayerList();
    void savePlayerList();
    // The list box's selected player becomes the current and default one; a
    // file that cannot be read keeps the dialog open and says so.
    void selectPlayerFromList();
    // The selected player's file, then its high-score rows, its list entry
    // and its row; the profile goes when it was that player's.
    void deleteSelectedPlayer();
    // True when the typed name can be a new player's; otherwise the new-player
    // dialog says why (taken, or blank).
    bool offerNewPlayerName(const std::u16string& typed);
    // Reads a player file of the save folder as the current profile.
    void loadPlayerFile(const std::u16string& fileName);
    void attachPlayerProfile();
    // Deletes the profile with its document; no pointer to it is left.
    void releasePlayerProfile();
    void loadHighScores();
    void saveHighScores();
    // The current player's game entered in the table, which is saved.
    void recordHighScore();
    // The comment line of the saved player files.
    kelPlayerFileHeader playerFileHeader() const;
    // Tells the player something went wrong and the game goes on.
    void tellPlayer(const std::u16string& message);

    // ---- screen states, the map, levels and the game modes (kelApplicationFlow.cpp) 
    // Enters a screen state: its scene made active, its container faded in.
    void gotoState(kelScreenId state, bool crossfade = true);
    void showAchievementPopup(std::int32_t index);
    void onPerfectSearch();
    void countCompletedScene();
    bool allSpecialItemsCollected() const;
    void recountLevelObjects();
    void foldLevelTimeIntoProfile();
    void rollBackLostLevel();
    void finishUnlimitedScene();
    // The bonus series' level of that number, and the screen state its board plays in.
    virtual void loadBonusLevel(std::int32_t number);
    virtual kelScreenId bonusGameState() const { return Screen::MatchThree; }
    // A level list file taken as the level list; false without one (the current level is forgotten).
    bool takeLevelList(const std::u16string& path);
    // Objects of the current level: ten per scene, 10 without a level.
    std::int32_t levelObjectCount() const;
    // The map shows the current level's day, its icons fading in.
    void showLevelDay();
    // The PDA's map text, the unlimited one in unlimited play, sliding in.
    void showMapTextPanel();
    // The clock's limit for the mission's current level; 900 s without the mission.
    void setClockForMissionLevel();
    // beginLevel's steps; gameExtras: the skips, slide bars and perfect-search threshold.
    void startLevel(bool crossfade, bool gameExtras);
    // The clock counts the mode's time from a limit of 0; the keeper shows the mode's score.
    void showModeCounters(float elapsed, std::int32_t total);
    // The scene-items and total-items labels hidden, every value label refreshed.
    void hidePdaItemTotals();
    // Shows the scene's container and hides the last one, starting or
    // releasing the games; nothing for the scene already active.
    void setScene(kelSceneId scene);
    // The container a screen state fades, and the one a scene shows; null for none.
    xuiControl* screenContainer(kelScreenId screen) const;
    xuiControl* sceneContainer(kelSceneId scene) const;
    void fadeScreenIn(kelScreenId screen, float seconds, bool crossfade, kelFadeCallback completion = nullptr);
    void fadeScreenOut(kelScreenId screen, float seconds, kelFadeCallback completion = nullptr);
    // The end of a screen fade: the next step of the screen shown.
    void onFadeFinished(bool fadedIn);
    void leaveMissionSummary();
    void enterMissionSummary() {}

    // ---- screen and dialog fades (kelApplicationFades.cpp) ----------------------
    // mode 1 fades in, 2 out (always over black).
    void fadeContainerIn(float from, float to, float milliseconds, xuiControl* container, std::int32_t mode,
                         bool crossfade, kelFadeCallback completion);
    void showDialog(kelLeaveDialog* dialog, kelDialogFadeKind kind, float seconds, kelFadeCallback completion = nullptr);
    void hideDialog(kelLeaveDialog* dialog, float seconds, kelFadeCallback completion = nullptr);
    void beginDialogFadeIn(kelDialogFadeKind kind, xuiControl* panel, xuiFrame* frame, float seconds,
                           kelFadeCallback completion);
    void beginDialogFadeOut(xuiControl* panel, float seconds, kelFadeCallback completion);
    // A fade still running is ended first: its control goes back to its place.
    void finishRunningFades();
    // The pre-render callbacks of the fades and the delay's frame callback.
    static bool drawScreenFadeCrossfade(xuiRenderContext& context, void* application, void* event, float frameTime);
    static bool drawScreenFadeOverBlack(xuiRenderContext& context, void* application, void* event, float frameTime);
    static bool drawDialogFade(xuiRenderContext& context, void* application, void* event, float frameTime);
    static void onDelayElapsed(void* application, void* event, float frameTime);

    // ---- HUD and music (kelApplicationHud.cpp) ----------------------------------
    // The panel's solve button shows once the level's objects are all picked.
    void updateSolveButton();
    void setHudActive(bool active);
    void enablePdaButtons(bool active, bool hintAllowed, bool mapAllowed);
    void setMiniGameHud(bool hintEnabled, bool hintShown, bool skipEnabled, bool skipShown);
    void setMatchThreeHudButtons(bool active);
    void beginMatchThreeScreen();
    // The help bubble beside (x, y); its parts stand where the document put them.
    void showMatchThreeHelpBubble(bool show, std::int32_t x, std::int32_t y, bool second);
    void resetAdventureProgress();
    // A theme asked again while it plays changes nothing.
    void playMusicTheme(std::int32_t theme);
    void playMusicTrack(const std::u16string& name);
    void stopMusic();

    // ---- the button dispatcher (kelApplicationButtons.cpp) ----------------------
    // The dialog's controls into the options, which are saved.
    void applyOptionsDialog(kelLeaveDialog* dialog);
    // The volumes of the options play again (what the sliders moved is undone).
    void restoreVolumes();
    // The new-player dialog emptied and shown; fromSelect: over the select-player panel.
    void resetNewPlayerEntry(bool fromSelect) override;
    // The instruction and help pages; true when the id was one of theirs.
    bool handleInstructionButton(const std::u16string& id);
    bool handleHelpButton(const std::u16string& id);
    void handleFinaleButton(const std::u16string& id);
    // A page closed and the next shown at once.
    void turnPage(kelLeaveDialog* hides, kelLeaveDialog* shows, kelDialogFadeKind kind);
    // The leave dialog's check box into the player's "leave at once" choice.
    void readImmediateExit();
    // The in-game menu closed and the way locations are entered chosen.
    void chooseEntryMode(std::int32_t mode);
    // The spot-the-difference notice closed: from the finished round to the map.
    void leaveFinishedSpotDifference();

    // ---- notices and first-time dialogs (kelApplicationNotices.cpp) -------------
    void showHowToPlayEyeSpyOnce() override;
    void showHowToPlayTileSwapOnce();
    void showHowToPlayTileRotationOnce();
    void showHowToPlayWordSearchOnce();
    void showHowToPlayPairsOnce();
    void showHowToPlayBlockPuzzleOnce();
    void showHowToPlayMahjongOnce();
    void showHowToPlaySimonSaysOnce();
    void showHowToPlayJigsawOnce();
    void showHowToPlaySpotDiffOnce();
    void showHowToPlayPlaceOnce();
    void showHowToPlayFinalJigsaw();
    void showHowToPlayFinalPuzzle(std::int32_t stage);
    void showFinalJigsawComplete();
    // The silhouettes are done: the stage-1-complete dialog over a quiet panel.
    virtual void hidePdaForFinale();
    void showFirstTimeRestartNotice() override;
    void showRestartGameDialog();
    void showRestartModeDialog(bool bonus);
    void showEyeSpyHintOnce();
    void showFindSpecialItemsHint();
    void showHiddenItemFoundOnce();
    void showAllHiddenItemsFound();
    // The in-game menu opened (the game paused, the HUD off) or closed.
    void showInGameMenu(bool show);
    // The menu's mode buttons: each enabled where a location of the current
    // level has a level file of its game; the search mode always.
    void refreshEntryModeButtons();
    // The help page of the active scene, at once; none for some scenes.
    void showSceneHelp();
    // Opens a notice; when the data has no such dialog the flow goes on as
    // if its button okId had been pressed.
    void showNotice(kelLeaveDialog* dialog, kelDialogFadeKind kind, float seconds, const char16_t* okId);
    // The notices of a charm taken. A first charm found with both modes open
    // already shows nothing; quietFirstSeen then marks it seen as well.
    void showSpecialItem1Notices(bool quietFirstSeen);

    // ---- folders, texts and options ---------------------------------------------
    std::u16string exeFolder;
    std::u16string dataFolder;
    std::u16string mainDocumentName;
    std::u16string versionText;
    kelOptions options;
    std::int32_t nextSaveNumber = 0;

    // Screen state.
    kelScreenId currentScreen = Screen::None;
    kelScreenId previousScreen = Screen::None;
    kelScreenId requestedScreen = Screen::None;
    kelSceneId activeScene = Scene::None;
    std::int32_t locationEntryMode = 0;
    // The spot-the-difference or placement game on screen is the level's
    // mini-game (its end ends the level), not a location entered by a mode.
    bool pictureGameEndsLevel = false;
    std::int32_t musicTheme = 0;
    xmlStringTable texts;

    // Flags.
    bool showVersionText = true;
    bool quit = false;
    bool gamePaused = false;
    // The scene whose panel a pause turned off: only there does the resume
    // put its buttons back.
    kelSceneId panelPausedOn = 0;
    bool musicPaused = false;
    bool fadeInProgress = false;
    bool solveAvailable = false;
    bool playerDialogReturnsToMenu = false;
    bool playerDialogOpensOptions = false;
    bool pictureGamesReset = false;
    bool pausePending = false;
    bool skipPickedListStore = false;
    bool creatingPlayer = false;
    bool pdaFormatsSaved = false;

    // Dialog, location and timing.
    kelDialogState dialogState = DialogState::None;
    std::u16string currentLocationName;
    float fadeDelay = 0.0f;
    float frameTime = 0.0f;

    // Campaign.
    kelMissions* missions = nullptr;
    kelMissionLevels* levelList = nullptr;  // in levelListDocument
    kelLevel* currentLevel = nullptr;       // in the level list
    std::unique_ptr<xuiDocument> levelListDocument;

    // Games, their placeholders and loaded levels. The games and placeholders
    // live in the main document; the level documents are owned by the slots.
    kelEyeSpyArea* searchArea = nullptr;
    kelLevelSlot sceneObjects;   // objects placeholder and the scene's objects
    kelLevelSlot scenePlayList;  // play-list placeholder and the scene's play list
    std::unique_ptr<xuiDocument> sceneDocument;
    kelSpotDiffGame* spotDiffGame = nullptr;
    kelLevelSlot spotDiffLevel;
    kelTileGame* tileGame = nullptr;
    kelLevelSlot tileLevel;
    kelTileRotGame* tileRotGame = nullptr;
    kelLevelSlot tileRotLevel;
    kelWordSearchGame* wordSearchGame = nullptr;
    kelLevelSlot wordSearchLevel;
    kelMatchTwoGameBoard* matchTwoBoard = nullptr;
    kelMatchTwoGame* matchTwoGame = nullptr;
    std::unique_ptr<xuiDocument> matchTwoDocument;
    kelMatchThreeGame* matchThreeGame = nullptr;
    kelLevelSlot matchThreeLevel;
    kelBlockPuzzleGame* blockPuzzleGame = nullptr;
    kelLevelSlot blockPuzzleLevel;
    kelSimonSaysGame* simonSaysGame = nullptr;
    kelLevelSlot simonSaysLevel;
    kelMahjongGame* mahjongGame = nullptr;
    kelLevelSlot mahjongLevel;
    kelPlaceGame* placeGame = nullptr;
    kelLevelSlot placeLevel;
    kelJigSawGame* jigSawGame = nullptr;
    kelJigSawGameScrollBox* jigSawTray = nullptr;
    kelLevelSlot jigSawLevel;
    kelFinalJigSawGame* finalJigSawGame = nullptr;
    kelJigSawGameScrollBox* finalJigSawTray = nullptr;
    kelLevelSlot finalJigSawLevel;
    kelFinalSilhouettePuzzle* finalSilhouettePuzzle = nullptr;
    kelFinalPuzzle* finalPuzzle = nullptr;
    std::unique_ptr<xuiDocument> finaleStagesDocument;

    // Screens and widgets of the main document (not owned; the root owns the
    // documents they live in).
    kelMireluneMap* map = nullptr;
    xuiFont* debugFont = nullptr;
    xuiMusicPlayer* musicPlayer = nullptr;
    kelMainMenu* mainMenu = nullptr;
    xuiNode* mainMenuLink = nullptr;
    kelListBox* listBox = nullptr;
    kelEditBox* nameEditBox = nullptr;
    xuiNode* mainDocument = nullptr;  // a child of root
    xuiImage* minimizeImage = nullptr;
    std::unique_ptr<xuiCursor> cursor;  // taken out of its document
    kelMirelunePda* pda = nullptr;
    kelMiniGameDoors* miniGameDoors = nullptr;
    kelScore* score = nullptr;
    kelPauseButton* pauseButton = nullptr;
    kelUnpauseHotSpot* unpauseHotSpot = nullptr;
    kelMireluneWinContainer* winContainer = nullptr;
    kelMireluneWinContainer* winContainer2 = nullptr;
    xuiContainer* missionSummary = nullptr;
    kelHScoreTable* highScoreTable = nullptr;
    kelHint* hintButton = nullptr;

    // Splash and title (in the splash document, a child of root).
    xuiNode* splashDocument = nullptr;
    xuiImage* distributorSplash = nullptr;
    xuiImage* publisherSplash = nullptr;
    xuiImage* makerSplash = nullptr;
    xuiContainer* titleContainer = nullptr;
    xuiImage* titleBack = nullptr;
    xuiImage* titleBack1 = nullptr;
    xuiImage* titleBackTop = nullptr;
    xuiImage* titleBackBottom = nullptr;
    xuiImage* titleOverlay = nullptr;
    xuiImage* fogOverlay = nullptr;

    // Players.
    kelMirelunePlayerProfile* profile = nullptr;
    std::unique_ptr<xuiDocument> profileDocument;
    kelPlayerList players;

    // One reference per dialog id; null when the main document has none.
#define KEL_DIALOG_MEMBER(id) kelLeaveDialog* id = nullptr;
    KEL_DIALOG_IDS(KEL_DIALOG_MEMBER)
#undef KEL_DIALOG_MEMBER

    // Rendering and timed events.
    xuiDocument root;
    gfDisplay* display = nullptr;
    std::unique_ptr<xuiTexture> screenTexture;
    kelFrameCallback frameCallback = nullptr;
    kelPreRenderCallback preRenderCallback = nullptr;
    void* callbackContext = nullptr;
    void* frameCallbackEvent = nullptr;
    void* preRenderEvent = nullptr;
    kelFadeDialogEvent dialogFade;
    kelFadeScreenEvent screenFade;
    kelDelayEvent delay;

    // Where the frame reads the time (milliseconds); the display library's
    // ticks when unset. Tests drive the frame clock through it.
    std::function<std::uint32_t()> tickSource;
    // The seed for the generator instead of the timer, when set (tests).
    std::optional<std::uint32_t> fixedSeed;

    // Counters of the frame's work, read by tests and the benchmark.
    std::uint64_t framesRun = 0;
    std::uint64_t framesRendered = 0;

protected:
    // life cycle, the frame and input, dialogs and small operations (kelApplication.cpp)
    // The distributor's and publisher's pictures sit in the middle of the screen.
    void centreSplashPictures();
    // Forgets every reference into the main document.
    void unbindMainDocument();
    // Every game's level and the scene, in the shutdown's order.
    void releaseAllLevels();

    // texts, documents, scenes and level files (kelApplicationLoading.cpp)
    // The binding table over the main document, row by row.
    void bindNodes();
    void setSearchAreaList(kelEyeSpyPlaylist* list);
    // A mini-game loader's steps: release the game's level, parse the file
    // with the table, take the node of the type (or of the jigsaw id) and put
    // it in the placeholder's place, give it to the game.
    void loadMiniGameLevel(kelMiniGameLevel* game, kelLevelSlot& slot, const std::u16string& path,
                           const xmlStringTable* table, std::int32_t type, const std::u16string& id = {});
    // The same without the release (a placement level is released by its scene).
    void fillLevel(kelMiniGameLevel* game, kelLevelSlot& slot, const std::u16string& path, const xmlStringTable* table,
                   std::int32_t type, const std::u16string& id = {});
    void releaseLevel(kelMiniGameLevel* game, kelLevelSlot& slot);
    // The jigsaw's and the final jigsaw's release: tray emptied, pieces given back.
    void releaseJigsaw(kelJigSawGame* game, kelJigSawGameScrollBox* tray, kelLevelSlot& slot);
    xuiContainer* finaleStagesContainer() const;

    // players and high scores (kelApplicationPlayers.cpp)
    // createPlayer's steps; bonusLevels is the new player's highest bonus
    // level when the application's bonus game has one.
    void makePlayer(std::optional<std::int32_t> bonusLevels);
    // What the running game hands to a save of the current player.
    kelRunningGame runningGame(bool update);
    // The next player file's number past every player file in the folder;
    // never lowered, so a number is not used twice while the game runs.
    void raiseSaveNumberPastFiles(const std::u16string& folder);
    // A read player file becomes the current profile (nothing without one).
    void takePlayerFile(kelPlayerFileContents contents);

    // screen states, the map, levels and the game modes (kelApplicationFlow.cpp)
    // The first screen of the chain; texts, main document and scoring load
    // when the maker's screen is passed over.
    kelScreenId nextSplashLoaded();
    void ensureTextsLoaded();
    // The end of the map's fade-out: the location loads and fades in.
    void enterLocationScreen();
    // Every loaded game's level but the two kept, in the main menu's order.
    void releaseGamesExcept(kelSceneId keep, kelSceneId alsoKeep = Scene::None);
    // A splash screen without its picture is passed at once, in and out.
    void passSplashScreen(kelScreenId screen, bool fadedIn);
    void enterScreen(kelScreenId state, kelSceneId scene, bool crossfade);
    void buildTitle();
    // What the map presents when it has faded in: the first of its notices that is due.
    void showMapNotices();
    // The search scene's finds kept in the player's progress when it is left for the map.
    void storeSceneProgress();
    void leaveTitle();
    // The search scene's progress for the profile. The complete sets still
    // striking through are marked as counted by it, so neither their
    // strike-through's end nor a later save or leave counts them again.
    kelRunningGame::SearchScene takeSearchProgress();

    // screen and dialog fades (kelApplicationFades.cpp)
    // A fade's step: false while the delay holds it; else a is its alpha and
    // the clip is the whole screen.
    bool stepFade(xuiRenderContext& context, float frameTime, kelFadeEvent& fade, float& a);
    // The end of the screen fade at alpha a, when it is reached.
    void endScreenFadeAt(float a);
    void captureBackground();

    // HUD and music (kelApplicationHud.cpp)
    // The panel's level labels: the level's, or the bonus game's in its place.
    void showLevelLabels(bool bonusScene);

private:
    // The dialog state once a dialog has closed: one below it may still stand.
    kelDialogState stateAfterClosing();
    // The dialogs shown, in the order they were opened (closed ones are dropped when met).
    std::vector<kelLeaveDialog*> dialogOrder_;
    // Where the help bubble's parts stand in their document.
    std::map<std::u16string, xuiPoint> helpBubbleHome_;  // by bubble and part id
    std::uint32_t previousTicks_ = 0;
    bool ticksRead_ = false;
    // A pointer move was dropped under a fade: the next press brings it first.
    bool pointerMoveLost_ = false;
};

// A dialog reference of the application and the id it is bound by.
struct kelDialogSlot {
    const char16_t* id;
    kelLeaveDialog* kelApplication::*member;
};
#define KEL_DIALOG_COUNT(id) +1
inline constexpr std::size_t kelDialogCount = 0 KEL_DIALOG_IDS(KEL_DIALOG_COUNT);
#undef KEL_DIALOG_COUNT
// Every dialog reference in binding order.
const std::array<kelDialogSlot, kelDialogCount>& kelDialogSlots();

}  // namespace kel
