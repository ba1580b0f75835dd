// The screen state machine: states and scenes, the screen fades' ends, the map, levels and the game modes.
#include "src/kelApplication.h"

#include <algorithm>
#include <utility>

#include "src/kelApplicationInternal.h"
#include "engine/xuiButton.h"
#include "engine/xuiContainer.h"
#include "engine/xuiControl.h"
#include "engine/xuiDocument.h"
#include "engine/xuiFrame.h"
#include "engine/xuiImage.h"
#include "engine/xuiLabel.h"
#include "engine/xuiMusicPlayer.h"
#include "engine/xuiNode.h"
#include "engine/xuiNodeType.h"
#include "engine/xuiRect.h"
#include "engine/xuiUpdateTraversal.h"
#include "src/kelAllButton.h"
#include "src/kelBlockPuzzleGame.h"
#include "src/kelButtonFade.h"
#include "src/kelClock.h"
#include "src/kelDelayEvent.h"
#include "src/kelEvent.h"
#include "src/kelEyeSpyArea.h"
#include "src/kelFadeDialogEvent.h"
#include "src/kelFinalJigSawGame.h"
#include "src/kelFinalPuzzle.h"
#include "src/kelFinalSilhouettePuzzle.h"
#include "src/kelFormat.h"
#include "src/kelImage.h"
#include "src/kelJigSawGame.h"
#include "src/kelLeaveDialog.h"
#include "src/kelLevel.h"
#include "src/kelLevelSlot.h"
#include "src/kelLevels.h"
#include "src/kelMahjongGame.h"
#include "src/kelMainMenu.h"
#include "src/kelMap.h"
#include "src/kelMatchThreeGame.h"
#include "src/kelMatchTwoGame.h"
#include "src/kelMireluneMap.h"
#include "src/kelMirelunePda.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelMireluneWinContainer.h"
#include "src/kelMissionLevels.h"
#include "src/kelMissions.h"
#include "src/kelNodeIndex.h"
#include "src/kelNodeTypes.h"
#include "src/kelOptions.h"
#include "src/kelPda.h"
#include "src/kelPlaceGame.h"
#include "src/kelPlayerFile.h"
#include "src/kelPlayerProfile.h"
#include "src/kelScore.h"
#include "src/kelSimonSaysGame.h"
#include "src/kelSpotDiffGame.h"
#include "src/kelTileGame.h"
#include "src/kelTileRotGame.h"
#include "src/kelWordSearchGame.h"

namespace kel {

using namespace applicationDetail;

// ---- screen states -----------------------------------------------------------------


xuiControl* kelApplication::sceneContainer(kelSceneId scene) const {
    // A scene without a case, such as None, gives null, and so may one whose container is not
    // there. Callers test the result or hand it to setShown, which therefore has to accept null.
    switch (scene) {
    case Scene::MainMenu: return mainMenu;
    case Scene::Map: return map;
    case Scene::MissionSummary: return missionSummary;
    case Scene::SearchScene: return searchArea;
    case Scene::SpotDifference: return spotDiffGame;
    case Scene::TileSwap: return tileGame;
    case Scene::TileRotation: return tileRotGame;
    case Scene::Placement: return placeGame;
    case Scene::Jigsaw: return jigSawGame;
    case Scene::WordSearch: return wordSearchGame;
    case Scene::Pairs: return matchTwoGame;
    case Scene::MatchThree: return matchThreeGame;
    case Scene::Blocks: return blockPuzzleGame;
    case Scene::Mahjong: return mahjongGame;
    case Scene::MemorySequence: return simonSaysGame;
    case Scene::FinalJigsaw: return finalJigSawGame;
    case Scene::FinalSilhouette: return finalSilhouettePuzzle;
    case Scene::FinalPuzzle: return finalPuzzle;
    default: return nullptr;
    }
}

// The splash and title screens have containers but no scene. The screens behind the default go
// through sceneOfState, so a new game needs its case in sceneContainer and not here.
xuiControl* kelApplication::screenContainer(kelScreenId screen) const {
    switch (screen) {
    case Screen::DistributorSplash: return distributorSplash;
    case Screen::PublisherSplash: return publisherSplash;
    case Screen::MakerSplash: return makerSplash;
    case Screen::TitleBack: return titleBack;
    case Screen::Title: return titleContainer;
    case Screen::MainMenu: return mainMenu;
    default: return sceneContainer(sceneOfState(screen));
    }
}

// The requested screen is noted at once, while currentScreen changes only when a screen is brought
// in. During a fade-out it still names the screen that is leaving, which is how onFadeFinished
// knows what to do next.
void kelApplication::gotoState(kelScreenId state, bool crossfade) {
    requestedScreen = state;
    switch (state) {
    case Screen::DistributorSplash: case Screen::PublisherSplash: case Screen::MakerSplash: case Screen::TitleBack: fadeScreenIn(state, 1.25f, false); break;
    case Screen::Title: fadeScreenIn(Screen::Title, 0.25f, true); break;
    // The scene is not changed here: onFadeFinished calls setScene for the menu when the fade
    // ends, so the saving and the release of the games wait until then.
    case Screen::MainMenu: fadeScreenIn(Screen::MainMenu, currentScreen == Screen::SearchScene ? 1.0f : 0.25f, true); break;
    case Screen::Map:
        // After this fade-out leaveMissionSummary picks the next screen, which may be a stage of
        // the finale instead of the map.
        if (currentScreen == Screen::MissionSummary && pictureGamesReset) fadeScreenOut(Screen::MissionSummary, 0.5f);
        else enterScreen(Screen::Map, Scene::Map, crossfade);
        break;
    case Screen::SearchScene:
        stopMusic();
        playMusicTheme(2);
        // Only the map's fade-out leads on to the location; from anywhere
        // else it comes at once.
        if (currentScreen == Screen::Map && map) fadeScreenOut(Screen::Map, 0.5f);
        else enterLocationScreen();
        break;
    case Screen::Unused15: break;
    case Screen::Unused16:
        setScene(Scene::Unused12);
        xuiUpdateTraversal(frameTime).traverse(&root);
        previousScreen = currentScreen;
        currentScreen = Screen::Unused16;
        break;
    case Screen::FinalJigsaw: enterScreen(Screen::FinalJigsaw, Scene::FinalJigsaw, crossfade); break;
    case Screen::FinalSilhouette:
        if (currentScreen == Screen::FinalJigsaw) fadeScreenOut(Screen::FinalJigsaw, 0.5f);
        else enterScreen(Screen::FinalSilhouette, Scene::FinalSilhouette, true);
        break;
    default:
        if (state >= Screen::SpotDifference) {
            // A state that maps to no scene is ignored here, although requestedScreen has already
            // taken it.
            if (kelSceneId scene = sceneOfState(state)) enterScreen(state, scene, true);
        }
        break;
    }
}

// The scene is switched before the fade, so the game is started and its container shown by the
// time the picture is captured. Without a container the screen still becomes current, but no fade
// runs and onFadeFinished is not called for it.
void kelApplication::enterScreen(kelScreenId state, kelSceneId scene, bool crossfade) {
    setScene(scene);
    // The container is brought up to date before it is captured.
    xuiUpdateTraversal(frameTime).traverse(&root);
    previousScreen = currentScreen;
    currentScreen = state;
    if (xuiControl* container = screenContainer(state)) fadeContainerIn(0.0f, 1.0f, 1000.0f, container, 1, crossfade, nullptr);
}

void kelApplication::enterLocationScreen() {
    // This also runs at the end of the map's fade-out; if another screen was requested in the
    // meantime, or no location is chosen, nothing is loaded.
    if (requestedScreen != Screen::SearchScene || currentLocationName.empty()) return;
    // Loading comes before setScene, which releases every other game but keeps the search scene
    // and enters it with what is loaded.
    loadScene(currentLocationName);
    setScene(Scene::SearchScene);
    fadeScreenIn(Screen::SearchScene, 0.5f, false);
}

kelScreenId kelApplication::nextSplashLoaded() {
    kelScreenId next = nextSplashScreen();
    // With no screen found, or one numbered 4 or above, the texts are needed before going on. A 0
    // is then asked for once more, and that second answer is returned even if it is 0 again.
    if (next == 0 || next >= 4) ensureTextsLoaded();
    if (next == 0) next = nextSplashScreen();
    return next;
}

void kelApplication::ensureTextsLoaded() {
    // The main document doubles as the mark that the texts are loaded, so calling this again
    // neither loads twice nor starts the music over.
    if (mainDocument) return;
    loadTextsAndScoring();
    playMusicTheme(1);
}

// Changes the screen but not the scene; callers that need a new scene set it themselves, before
// the fade or at its end.
void kelApplication::fadeScreenIn(kelScreenId screen, float seconds, bool crossfade, kelFadeCallback completion) {
    previousScreen = currentScreen;
    // The screen is made current before the fade starts, because passSplashScreen compares with it
    // and onFadeFinished switches on it.
    currentScreen = screen;
    if (xuiControl* container = screenContainer(screen)) {
        fadeContainerIn(0.0f, 1.0f, seconds * 1000.0f, container, 1, crossfade, completion);
    } else {
        passSplashScreen(screen, true);
    }
}

// The current screen is left as it is, so the end of the fade reaches the leaving screen's case
// with fadedIn false.
void kelApplication::fadeScreenOut(kelScreenId screen, float seconds, kelFadeCallback completion) {
    if (xuiControl* container = screenContainer(screen)) {
        fadeContainerIn(1.0f, 0.0f, seconds * 1000.0f, container, 2, false, completion);
    } else {
        passSplashScreen(screen, false);
    }
}

// Ends a fade that could not start, which lets the splash chain run through in nested calls. With
// no publisher container, the fade-in passes here, onFadeFinished asks for the fade-out, that
// passes here too, and the maker's screen begins. Past the title, or for a screen that is not
// current, nothing happens.
void kelApplication::passSplashScreen(kelScreenId screen, bool fadedIn) {
    // The chain goes on as if the missing screen had faded, without its wait.
    if (screen < Screen::DistributorSplash || screen > Screen::Title || screen != currentScreen) return;
    // The hold set for the missing screen is dropped, or the next screen would spend it before its
    // own fade.
    fadeDelay = 0.0f;
    onFadeFinished(fadedIn);
}

// The step function of the state machine. endScreenFadeAt calls it with the fade slot already
// free, so a case may start the next fade directly; the screen says which case runs and fadedIn
// which half of it.
void kelApplication::onFadeFinished(bool fadedIn) {
    switch (currentScreen) {
    case Screen::DistributorSplash:
    case Screen::PublisherSplash:
        if (fadedIn) {
            // The hold is spent by stepFade before the fade-out moves, so the picture stands for
            // half a second.
            fadeDelay = 0.5f;
            fadeScreenOut(currentScreen, 1.25f);
        } else {
            // The first splash takes whatever nextSplashLoaded answers, so screens can be skipped;
            // the second leads straight to the maker's.
            fadeScreenIn(currentScreen == Screen::DistributorSplash ? nextSplashLoaded() : Screen::MakerSplash, 1.25f, false);
        }
        break;
    case Screen::MakerSplash:
        if (fadedIn) {
            // The loading happens while the maker's picture stands fully shown, between its
            // fade-in and its fade-out.
            loadTextsAndScoring();
            fadeScreenOut(Screen::MakerSplash, 1.25f);
        } else {
            fadeDelay = 0.0f;
            playMusicTheme(1);
            fadeScreenIn(Screen::TitleBack, 1.25f, false);
        }
        break;
    case Screen::TitleBack:
        if (fadedIn) {
            fadeDelay = 0.0f;
            fadeScreenIn(Screen::Title, 1.0f, true);
        }
        break;
    case Screen::Title:
        if (fadedIn) buildTitle();
        else leaveTitle();
        break;
    case Screen::MainMenu:
        // The splash containers are let go only when the menu has fully replaced them.
        if (fadedIn) releaseSplashScreens();
        fadeDelay = 0.0f;
        // The old scene stays active during the menu's fade and is left only here.
        setScene(Scene::MainMenu);
        if (fadedIn) showFirstTimeRestartNotice();
        break;
    case Screen::Map:
        if (fadedIn) showMapNotices();
        else enterLocationScreen();
        break;
    case Screen::SearchScene:
        if (fadedIn) {
            // A moment later the panel's bar slides up.
            delay.elapsed = 0.0f;
            delay.duration = 0.1f;
            // The wait has its own callback slot, apart from preRenderCallback, so it can run
            // beside a fade.
            frameCallback = &kelApplication::onDelayElapsed;
            frameCallbackEvent = &delay;
            callbackContext = this;
        }
        break;
    case Screen::SpotDifference: showHowToPlaySpotDiffOnce(); break;
    case Screen::TileSwap: showHowToPlayTileSwapOnce(); break;
    case Screen::TileRotation: showHowToPlayTileRotationOnce(); break;
    case Screen::Placement: showHowToPlayPlaceOnce(); break;
    case Screen::Jigsaw: showHowToPlayJigsawOnce(); break;
    case Screen::WordSearch: showHowToPlayWordSearchOnce(); break;
    case Screen::Pairs: showHowToPlayPairsOnce(); break;
    case Screen::MatchThree: beginMatchThreeScreen(); break;
    case Screen::Blocks: showHowToPlayBlockPuzzleOnce(); break;
    case Screen::Mahjong: showHowToPlayMahjongOnce(); break;
    case Screen::MemorySequence: showHowToPlaySimonSaysOnce(); break;
    case Screen::FinalJigsaw:
        fadeDelay = 0.0f;
        showHowToPlayFinalJigsaw();
        break;
    case Screen::FinalSilhouette:
        fadeDelay = 0.0f;
        showHowToPlayFinalPuzzle(0);
        break;
    case Screen::FinalPuzzle:
        fadeDelay = 0.0f;
        showHowToPlayFinalPuzzle(1);
        break;
    case Screen::MissionSummary:
        if (!fadedIn) leaveMissionSummary();
        break;
    default: break;
    }
}

// Shows one notice at most for each arrival on the map. The order of the tests is the priority:
// the first mission's briefing, an unlocked bonus level, queued achievements, a new mission level
// and, if none applies, the day. What is passed over keeps its flag for a later arrival.
void kelApplication::showMapNotices() {
    if (!profile) return;
    if (profile->playingUnlimited) {
        const bool finished = profile->isunlimitedsaffinish || profile->isunlimitedbonusfinish;
        if (map) map->showDay(0, finished ? 0.1f : 0.5f, previousScreen == Screen::MainMenu);
        return;
    }
    if (profile->isfirsttimemap && profile->level == 1) {
        if (auto* name = nodeAs<xuiLabel>(kelFindNodeByNameAndType(u"missionplayername", xuiNodeType::Label, mainDocument)))
            name->setText(profile->username);
        // The panel stays inactive behind the briefing; afterStartMissionDialog turns it on again
        // for a player who has played before.
        setHudActive(false);
        fadeDelay = 0.0f;
        showDialog(startMissionDlg, DialogFade::Plain, 0.5f);
    } else if (profile->bonuslevelunlocked > 0) {
        onBonusLevelUnlocked();
    } else if (profile->hasQueuedAchievement()) {
        showAchievementPanel(true);
    } else if (profile->isnewmissionlevel && profile->level > 1) {
        // The flag is cleared before the notice is shown, so coming back to the map does not
        // repeat it.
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
        // A part that could not be detached is skipped and stays where it is.
        if (!taken) continue;
        if (part == fogOverlay) {
            part->setFlags(xuiNodeFlags::Update | xuiNodeFlags::Render, true);
            if (auto* fog = dynamic_cast<kelImage*>(part)) fog->moveTo(xuiPoint(0, -400), 3.75f);
        }
        // The root takes over ownership here. The raw pointer stays good for the invalidation
        // below, while the moved-from one is empty.
        root.addChild(std::move(taken));
        part->invalidate();
    }
    // The fade-out spends this wait first: 5.75 s of standing title and 2.75 s of fading end after
    // 8.5 s.
    fadeDelay = 5.75f;
    fadeScreenOut(Screen::Title, 2.75f);
}

void kelApplication::leaveTitle() {
    // From here on tracks change with a short fade; the title's started at once.
    if (musicPlayer) {
        musicPlayer->setFadeInInterval(0.25f);
        musicPlayer->setFadeOutInterval(0.25f);
    }
    // The minimize picture is drawn only in full screen.
    if (minimizeImage) minimizeImage->setFlags(xuiNodeFlags::Render, options.fullscreen);
    showVersionText = false;
    if (mainMenu) mainMenu->stopFade();
    updateMainMenuPlayerButtons();
    // This fade goes over black, unlike the crossfade gotoState uses for the menu. The menu scene
    // itself is set when the fade ends.
    fadeScreenIn(Screen::MainMenu, 1.25f, false);
}

void kelApplication::leaveMissionSummary() {
    // release() gives up the detached node without deleting it; otherwise the temporary pointer
    // would destroy the profile node at the end of this statement.
    if (missionSummary) (void)kelDetachNode(kelFindNodeByType(kelNodeType::MirelunePlayerProfile, missionSummary)).release();
    // The frame is the one of the last dialog fade-in, which the event still holds.
    setShown(dialogFade.frame, false);
    // The finale's stages follow the summary; otherwise the map does.
    kelSceneId scene = Scene::Map;
    kelScreenId state = Screen::Map;
    // The jigsaw is tested first, so it wins when both finale flags are set.
    if (profile && profile->isfinaljigsaw) {
        loadFinalJigSawLevel(u"jigsaw.fjs");
        scene = Scene::FinalJigsaw;
        state = Screen::FinalJigsaw;
    } else if (profile && profile->isfinalpuzzle) {
        loadFinalPuzzleScene(u"finalpuzzle.vkl");
        scene = Scene::FinalPuzzle;
        state = Screen::FinalPuzzle;
    }
    // The stage's level is loaded by now, as setScene starts its game. The update pass then brings
    // the container up to date for the capture.
    setScene(scene);
    xuiUpdateTraversal(frameTime).traverse(&root);
    fadeScreenIn(state, 0.5f, false);
}

void kelApplication::releaseGamesExcept(kelSceneId keep, kelSceneId alsoKeep) {
    // Pairs each scene number with the method that frees its data. A game that loads a level needs
    // a row here, or its data stays loaded after another scene takes over.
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
    // The second scene to keep is for pairs that share data; passing None for both releases every
    // row.
    for (const Release& r : releases)
        if (r.scene != keep && r.scene != alsoKeep) (this->*r.release)();
}

// Leaves the old scene, does the new one's entry work and then shows its container. Saving and
// storing come before releasing, because a release drops the data they read.
void kelApplication::setScene(kelSceneId scene) {
    // Setting the active scene again does nothing, not even a restart. That is why startBonusLevel
    // and restartFinalJigsaw start the game themselves when its scene is already on.
    if (scene == activeScene) return;
    root.invalidateAll();
    // Dialogs stand over one another within a scene; a new scene starts the order anew.
    dialogOrder_.clear();
    const kelSceneId old = activeScene;
    switch (old) {
    case Scene::MainMenu:
        setShown(mainMenuLink, false);
        if (mainMenu) mainMenu->hideAnimation();
        break;
    case Scene::SearchScene: stopTimeWarningSound(); break;
    case Scene::SpotDifference:
        // To the main menu the save of its entry keeps the round; the
        // release of every game then clears it.
        if (spotDiffGame && scene != Scene::MainMenu) {
            // The round is stored first; once the objects are cleared there would be nothing left
            // to store.
            storeSpotDifferenceRound();
            spotDiffGame->clearObjects();
        }
        break;
    default: break;
    }
    setShown(sceneContainer(old), false);

    const bool unlimited = profile && profile->playingUnlimited;
    switch (scene) {
    case Scene::MainMenu:
        // A search left for the menu keeps its finds as one left for the map does.
        if (old == Scene::SearchScene && searchArea && profile && !skipPickedListStore) storeSceneProgress();
        // The flag holds for one arrival: it is dropped at the menu or the map whether or not a
        // search was left.
        skipPickedListStore = false;
        // The finds were put into the profile just above, so this save includes them. On the first
        // entry, from None, there is nothing to save yet.
        if (old != Scene::None) saveCurrentPlayer(true);
        setShown(pda, false);  // the menu has no panel; the map and the scenes show it
        playMusicTheme(1);
        // This comes after the storing and saving, since the search area's scene is released too.
        releaseGamesExcept(Scene::None);
        if (old == Scene::None && mainMenu) mainMenu->fadeIn();
        refreshMainMenu();
        break;
    case Scene::Map:
        // From the menu the same theme is already playing and goes on without a break.
        if (old != Scene::MainMenu) {
            stopMusic();
            playMusicTheme(1);
        }
        // The finds are stored before enterMap, so the map starts from the updated counts.
        if (old == Scene::SearchScene && searchArea && profile && !skipPickedListStore) storeSceneProgress();
        skipPickedListStore = false;
        enterMap();
        break;
    case Scene::MissionSummary:
        saveCurrentPlayer(false);
        prepareMissionSummary();
        break;
    case Scene::SearchScene:
        saveCurrentPlayer(unlimited);
        releaseGamesExcept(Scene::SearchScene);
        enterSearchScene();
        break;
    case Scene::None:
    case Scene::Unused11:
    case Scene::Unused12: break;
    default:
        saveCurrentPlayer(scene == Scene::SpotDifference || scene == Scene::Placement ? unlimited : false);
        // The two jigsaws keep each other's pieces loaded.
        releaseGamesExcept(scene, scene == Scene::Jigsaw ? Scene::FinalJigsaw : scene == Scene::FinalJigsaw ? Scene::Jigsaw : Scene::None);
        // Only a finale resumed from the menu gets its time here, 1200 seconds for the silhouettes
        // and 1800 for the puzzle; from another scene the clock keeps the limit it has.
        if ((scene == Scene::FinalSilhouette || scene == Scene::FinalPuzzle) && old == Scene::MainMenu && pda && pda->clock) pda->clock->limit = scene == Scene::FinalSilhouette ? 1200.0f : 1800.0f;
        // A game resumed from the menu comes without the map or a scene before it.
        setShown(pda, true);
        startSceneGame(scene);
        break;
    }

    setShown(sceneContainer(scene), true);
    root.invalidateAll();
    // The active scene changes last, so whatever the entry work calls still sees the old one.
    activeScene = scene;
}

// Needs a search area, and a profile where there is no score; the callers test for both area and
// profile.
kelRunningGame::SearchScene kelApplication::takeSearchProgress() {
    kelRunningGame::SearchScene s;
    // This changes the area as well as reading it: the sets found are marked as counted, so the
    // result has to be credited by the caller.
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

// Credits the finds of a search that is being left. The score total and the scene count in the
// progress are not written to the profile here.
void kelApplication::storeSceneProgress() {
    const kelRunningGame::SearchScene s = takeSearchProgress();
    // Unlimited play counts down what is left and the levels count up what is found: three sets
    // turn 40 into 37 in the first case and 10 into 13 in the second.
    if (profile->playingUnlimited) {
        profile->pickedobjectsunlimited -= s.completeSetsShowingAnimation;
    } else {
        profile->pickedobjectslevels += s.completeSetsShowingAnimation;
        profile->perfectsearch = s.perfectSearches;
    }
    // The last argument keeps the lists of the two ways of playing apart.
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
    // The panel is tested in the loop's condition, so a null panel simply makes no pass.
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
    // The panel must not be null here; startLevel has tested it.
    for (std::int32_t bar = 0; bar < 3; ++bar) pda->slideBarDown(0.0f, bar);
}

}  // namespace

void kelApplication::showModeCounters(float elapsed, std::int32_t total) {
    // Without the panel nothing is set, the score's total included.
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
    // The refresh covers all labels, the two just hidden among them.
    pda->updateValueLabel(kelPdaValueLabel::All);
}

void kelApplication::showAchievementPopup(std::int32_t index) {
    // Anywhere else the achievement waits in the queue for the map.
    if (!achievementUnlockedPopupDlg || activeScene != Scene::SearchScene || dialogState != DialogState::None) return;
    xuiContainer* panel = xuiContainer::fromNode(panelOf(achievementUnlockedPopupDlg));
    // The pictures of all achievements share this panel, so the one shown last time has to go
    // first. An index without a picture then leaves the panel with none, as setDrawn ignores null.
    hideChildContainers(panel);
    setDrawn(achievementPicture(panel, index), true);
    achievementUnlockedPopupDlg->showTimed();
}

void kelApplication::onPerfectSearch() {
    if (pda) pda->setClockStopped(true);
    // The equality unlocks the achievement on the fifteenth search alone. The count goes up before
    // the tests below, so it is kept even when no popup can be shown.
    if (profile && ++profile->totalperfectsearches == 15) unlockAchievement(5);
    if (dialogState != DialogState::None || !perfectSearchBonusDlg) return;
    // A popup that is already open is not covered by the bonus one; the floating points then go on
    // as well.
    for (const kelLeaveDialog* popup : {rankUpDlg, achievementUnlockedPopupDlg})
        if (popup && popup->state == kelDialogOpenState::Open) return;
    suspendFloatingPoints(true, false);
    perfectSearchBonusDlg->showTimed();
}

void kelApplication::countCompletedScene() {
    if (!profile) return;
    // From the fiftieth scene on this call is repeated for each further one.
    if (++profile->totalscenescompleted >= 50) unlockAchievement(2);
    // The level's time so far is on its clock; the profile's copy may have been settled already.
    const float levelTime = pda && pda->clock ? pda->clock->elapsed : profile->leveltime;
    // Exactly 120 seconds still counts, and relaxed mode never earns this one.
    if (levelTime <= 120.0f && !options.relaxedmode) unlockAchievement(8);
}

bool kelApplication::allSpecialItemsCollected() const {
    // The test is for equality with both totals; without a profile nothing counts as collected.
    return profile && profile->specialitem1 == profile->specialItem1Total &&
           profile->specialitem2 == profile->specialItem2Total;
}

std::int32_t kelApplication::levelObjectCount() const {
    // Without a level one scene's worth of objects is assumed.
    return currentLevel ? currentLevel->objects : kelLevel::kObjectsPerScene;
}

void kelApplication::recountLevelObjects() {
    if (!profile) return;
    const std::int32_t left = map ? map->showSceneCounts(currentLevel, 0) : 0;
    const std::int32_t scenes = currentLevel ? static_cast<std::int32_t>(currentLevel->scenes.size()) : 0;
    const std::int32_t objects = currentLevel ? currentLevel->objects : 0;
    // The map's count takes each scene as full, and the level may ask for another number, so the
    // difference is added. If a scene held 12, then 30 left in three scenes of a level asking for
    // 40 would give 30 + 40 - 36 = 34. The result never drops below zero.
    profile->objects = std::max(0, left + objects - kelLevel::kObjectsPerScene * scenes);
}

void kelApplication::foldLevelTimeIntoProfile() {
    if (!pda || !pda->clock || !profile) return;
    profile->leveltime = pda->clock->elapsed;
    // The level's time is added to the player's total, so calling this twice for one level would
    // count it twice.
    profile->time += profile->leveltime;
    if (!score) return;
    // Both times are cut to whole seconds before the subtraction: a limit of 900 with 125.7
    // elapsed leaves 775, which is multiplied by the bonus. Relaxed mode gives none.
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

// Runs when the start dialog has faded out, as the completion closeMissionDialog passes. Both ways
// clear isfirsttimemap, so the briefing does not come back.
void kelApplication::afterStartMissionDialog() {
    if (!profile) return;
    // A player without a finished game gets the instructions instead of the day, and the panel is
    // not switched on here.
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
    if (finalPuzzle) finalPuzzle->playSound(kelFinalPuzzleSound::Completed);
    xuiControl* panel = panelOf(endMissionDlg);
    if (auto* image = nodeAs<xuiImage>(kelFindNodeByNameAndType(u"endmissionimage", xuiNodeType::Image, panel))) {
        // The alpha is set to zero before the picture is drawn, or it could flash at full strength
        // ahead of its fade.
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
        // The button has its own kind of fade and goes through setShown, where the picture and
        // labels use setDrawn, which leaves the events flag alone. closeMissionDialog undoes both.
        kelStartButtonFade(button, 0.0f, 1.0f, 0.5f);
        setShown(button, true);
        button->invalidate();
    }
}

void kelApplication::showCurrentLevelOnMap() { showLevelDay(); }

bool kelApplication::takeLevelList(const std::u16string& path) {
    // The current level points into the list it replaces.
    currentLevel = nullptr;
    // The list is a plain pointer into the document, so it is cleared before the document is
    // replaced.
    levelList = nullptr;
    levelListDocument = loadDocument(path);
    if (levelListDocument)
        levelList = nodeAs<kelLevels>(kelFindNodeByType(kelNodeType::Levels, levelListDocument.get()));
    // A document without a list is dropped, so list and document are either both there or both
    // gone. The previous list is lost even when loading fails.
    if (!levelList) levelListDocument.reset();
    return levelList != nullptr;
}

// The number is padded to two digits: level 7 loads matchthree07.mtg.
void kelApplication::loadBonusLevel(std::int32_t number) { loadMatchThreeLevel(kelFormat(u"matchthree%02d.mtg", {number})); }

void kelApplication::loadBonusSeries(bool restart) {
    releaseLevelList();
    if (!profile || !takeLevelList(u"unlimited.xui")) return;
    // The order is mixed anew on each load, so it does not carry over from the last session.
    levelList->shuffleOrder();
    loadBonusLevel(profile->bonusgamelevel);
    if (!pda) return;
    const kelGameMode mode = profile->unlimitedmode;
    // A restart puts zeros on the panel only; the time and score stored in the profile are not
    // touched here.
    showModeCounters(restart ? 0.0f : profile->unlimitedTime(mode), restart ? 0 : profile->unlimitedScore(mode));
    pda->updateValueLabel(kelPdaValueLabel::All);
}

void kelApplication::startBonusLevel() {
    if (!profile) return;
    // The number stops at the highest level: with a maximum of 20, 19 goes to 20 and 20 is played
    // again.
    profile->bonusgamelevel = std::min(profile->bonusgamelevel + 1, profile->maxbonusgamelevel);
    if (pda) pda->updateValueLabel(kelPdaValueLabel::All);
    loadBonusLevel(profile->bonusgamelevel);
    selectBonusLocation();
    saveCurrentPlayer(false);
    // The board already shown starts again with its new level.
    const kelScreenId state = bonusGameState();
    // Moving from one bonus level to the next stays in the same scene, where setScene does
    // nothing, so the new board is started by hand.
    if (activeScene == sceneOfState(state)) startSceneGame(activeScene);
    gotoState(state);
}

void kelApplication::startUnlimited() {
    if (!profile) return;
    // The old list goes even if the tests below then stop the start; the score and finds are reset
    // only once the new list is loaded.
    releaseLevelList();
    if (!profile->playingUnlimited || !takeLevelList(u"unlimited.xui")) return;
    if (searchArea) {
        searchArea->clearListSlots();
        searchArea->clearFindLog(true);
    }
    const kelGameMode mode = profile->unlimitedmode;
    // The call returns a reference, so this assignment resets the stored score of the mode itself.
    profile->unlimitedScore(mode) = 0;
    profile->clearPickedLists(true);
    profile->clearCompletedScenes(true);
    std::vector<std::u16string> keys;
    // The keys are copied first, so that setting values does not change the collection while it is
    // being walked.
    for (const auto& entry : profile->locationValues(mode)) keys.push_back(entry.first);
    for (const std::u16string& key : keys) profile->setLocationValue(mode, key, 0);
    const auto* levels = nodeAs<kelLevels>(levelList);
    profile->initLocationValues(levels, mode);
    // The sum of the fresh location values is the number still to find, which storeSceneProgress
    // later counts down. It must be taken after they are filled from the levels.
    profile->pickedobjectsunlimited = profile->sumLocationValues(mode);
    if (map) {
        // The map is marked after the finds and completed scenes have been cleared, so it shows
        // the new start.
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
    // Missions and levels are numbered from 1 in the profile but looked up from 0.
    const auto* mission = nodeAs<kelMissionLevels>(kelMissions::missionAt(missions, profile->mission - 1));
    // Without a mission the limit is 900 seconds. A mission without this level leaves the old
    // limit, and the elapsed time is reset in each case.
    if (!mission) pda->clock->limit = 900.0f;
    else if (const kelLevel* level = kelLevel::fromNode(mission->levelAt(profile->level - 1)))
        pda->clock->limit = static_cast<float>(level->time);
    pda->clock->setElapsed(0.0f);
}

// Picks up the adventure where the player left it. The tests go from the most pressing to the
// plain case: no player, a restart to confirm, a restart to carry out, an unsettled summary, then
// the level or the finale.
void kelApplication::startAdventure() {
    if (!profile) {
        // Creating the player goes straight on into the adventure.
        playerDialogOpensOptions = false;
        playerDialogReturnsToMenu = false;
        resetNewPlayerEntry(false);
        return;
    }
    // The question is asked once: the flag is cleared before the dialog opens, so the next call
    // passes on to the reset below.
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
    // The finale plays without the level list, so the list is loaded only outside it.
    if (!finale) loadLevels(true);
    if (profile->islevelsummary || profile->ismissionsummary) {
        // The summary the player left is settled before the game goes on.
        const bool level = profile->islevelsummary;
        // For a level this also puts its time back on the clock, which the settling below reads;
        // the two steps cannot change places.
        if (level && !resumeLevelSummary()) {
            // Its summary had settled it before the game was closed.
            profile->islevelsummary = false;
            beginLevel(true);
            return;
        }
        foldLevelTimeIntoProfile();
        if (kelMireluneWinContainer* summary = level ? winContainer : winContainer2) summary->showSummary(options.relaxedmode);
        // The high score is recorded after the summary, which settles the level's points into the
        // player's score.
        recordHighScore();
        if (level) {
            profile->islevelsummary = false;
            beginLevel(true);
            return;
        }
        setClockForMissionLevel();
        profile->level = 1;
        profile->ismissionsummary = false;
        // This decides between the map and the finale's stages, just as after a summary that was
        // watched to its end.
        leaveMissionSummary();
        return;
    }
    if (!finale) {
        if (currentLevel) resumeLevel();
        return;
    }
    // A finale left halfway starts over from the jigsaw, whichever stage had been reached.
    profile->finalpuzzle = 0;
    loadFinalJigSawLevel(u"jigsaw.fjs");
    gotoState(Screen::FinalJigsaw);
}

bool kelApplication::resumeLevelSummary() {
    // The summary settles a level's points and time into the player and
    // zeroes them; an ended level not yet settled always has its time.
    if (profile->leveltime <= 0.0f && profile->levelscore == 0) return false;
    // The clock is the finished level's again, as it stood at its end.
    const kelLevel* finished = levelList ? kelLevel::fromNode(levelList->levelAt(profile->level - 2)) : nullptr;
    if (pda && pda->clock) {
        // The player's level has already moved on by one. With level 3 stored, the finished level
        // is the second, at index 1, hence the 2 taken off. If it is not found, the limit stays
        // and only the time is restored.
        if (finished) pda->clock->limit = static_cast<float>(finished->time);
        pda->clock->setElapsed(profile->leveltime);
    }
    return true;
}

void kelApplication::resumeLevel() {
    if (!currentLevel) return;
    // Without a mini game in progress, or without a profile, the level goes on from the map.
    if (!profile || !profile->isminigame) {
        gotoState(Screen::Map);
        return;
    }
    startLevelMiniGame();
    // The limit is set after the game has started, so the level's time has the last word over
    // anything the start sets.
    setClockLimit(pda, static_cast<float>(currentLevel->time));
}

// Starts the level without the extras: the skips, the panel's bars and the perfect search counters
// stay as they are.
void kelApplication::beginLevel(bool flag) { startLevel(flag, false); }

void kelApplication::startLevel(bool crossfade, bool gameExtras) {
    if (!pda || !profile) return;
    if (pda->clock) {
        // Without a level the clock keeps its old limit and only the elapsed time starts over.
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
            // A perfect search is measured against the level's own object count, or one scene's
            // count when there is no level.
            score->perfectSearchThreshold = levelObjectCount();
            score->perfectSearchCounter = 0;
        }
        gotoState(Screen::Map, crossfade);
        return;
    }
    // A player who has reached the finale does not return to the map: the high score is recorded
    // and the jigsaw stage begins.
    recordHighScore();
    profile->finalpuzzle = 0;
    loadFinalJigSawLevel(u"jigsaw.fjs");
    gotoState(Screen::FinalJigsaw);
}

// Has two ways to the same board, depending on whether the jigsaw is already the active scene.
void kelApplication::restartFinalJigsaw() {
    if (profile) {
        if (pda && score) score->setTotal(profile->score);
        // The rank can rise with the score but never falls.
        profile->rank = std::max(profile->rank, profile->rankForScore(profile->score));
        profile->finalpuzzle = 0;
    }
    if (finalJigSawGame) finalJigSawGame->resetPieces();
    if (activeScene == Scene::FinalJigsaw) {
        // The scene does not change, so enterScreen's work is done by hand: the game is started,
        // the screens are noted and the same one-second crossfade is set up. The board is not
        // loaded again, only its pieces are reset.
        startFinalJigsaw();
        previousScreen = currentScreen;
        currentScreen = Screen::FinalJigsaw;
        fadeContainerIn(0.0f, 1.0f, 1000.0f, finalJigSawGame, 1, true, nullptr);
        return;
    }
    // Coming from a later stage, the puzzle's stages are reset too, before the jigsaw is loaded
    // afresh.
    if (finalPuzzle) finalPuzzle->resetStages();
    loadFinalJigSawLevel(u"jigsaw.fjs");
    gotoState(Screen::FinalJigsaw);
}

void kelApplication::rollBackLostLevel() {
    // On the map no level is being played, so there is nothing to take back.
    if (activeScene == Scene::Map) return;
    if (profile) {
        if (score) score->setTotal(0);
        profile->perfectsearch = 0;
        profile->levelscore = 0;
        // The rank is worked out from the player's overall score; the lost level's points were
        // zeroed separately above.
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
            // The level's share is taken from the totals before it is zeroed: 7 items with 2 from
            // this level leave 5. Once the share is 0, a second pass takes nothing more.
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
            // Without this the next start would resume a mini game of the lost level instead of
            // showing the map.
            profile->isminigame = false;
            if (map && currentLevel) {
                // The buttons are reset before the level's scenes are marked, or the marks would
                // be lost again.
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
    // The flag has to be set before this call, which can run setScene for the map at once and
    // reads the flag there.
    gotoState(Screen::Map);
}

void kelApplication::finishUnlimitedScene() {
    if (profile) {
        profile->isminigame = false;
        if (score) {
            // The scene's score is put into the profile before the best scores are updated.
            // Without a score object they are left alone.
            profile->sceneScore = score->total;
            profile->updateBestScores(true);
        }
    }
    gotoState(Screen::Map);
}

void kelApplication::closeMissionDialog() {
    // One handler closes both mission dialogs; the active scene tells which one is meant, and a
    // dialog that is not open is ignored.
    if (activeScene == Scene::Map && startMissionDlg && startMissionDlg->state == kelDialogOpenState::Open) {
        hideDialog(startMissionDlg, 0.25f, &kelApplication::afterStartMissionDialog);
        return;
    }
    if (activeScene != Scene::FinalPuzzle || !endMissionDlg || endMissionDlg->state != kelDialogOpenState::Open) return;
    if (auto* button = nodeAs<xuiButton>(kelFindNodeByNameAndType(u"endmissionbutton", xuiNodeType::Button, panelOf(endMissionDlg)))) {
        // The button may be closed in the middle of its fade, so its alpha is put back to full for
        // the next showing.
        button->setAlpha(1.0f);
        setShown(button, false);
    }
    // Zero seconds closes the dialog at once and calls no completion, so the steps that follow
    // stand here instead of in one.
    hideDialog(endMissionDlg, 0.0f);
    setHudActive(true);
    gotoState(Screen::MainMenu);
}

}  // namespace kel
