// Mini-games: their starts behind the doors, the main menu's refresh, pausing and skipping.
#include "src/kelApplication.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "src/kelApplicationInternal.h"
#include "engine/xuiButton.h"
#include "engine/xuiControl.h"
#include "engine/xuiLabel.h"
#include "engine/xuiMusicPlayer.h"
#include "engine/xuiNode.h"
#include "engine/xuiNodeType.h"
#include "src/kelAllButton.h"
#include "src/kelBlockPuzzleGame.h"
#include "src/kelClock.h"
#include "src/kelEyeSpyArea.h"
#include "src/kelEyeSpyPlaylist.h"
#include "src/kelFinalJigSawGame.h"
#include "src/kelFinalPuzzle.h"
#include "src/kelFinalSilhouettePuzzle.h"
#include "src/kelFormat.h"
#include "src/kelHint.h"
#include "src/kelImageFader.h"
#include "src/kelJigSawGame.h"
#include "src/kelLeaveDialog.h"
#include "src/kelLevel.h"
#include "src/kelLevelSlot.h"
#include "src/kelMahjongGame.h"
#include "src/kelMainMenu.h"
#include "src/kelMatchThreeGame.h"
#include "src/kelMatchTwoGame.h"
#include "src/kelMatchTwoGameBoard.h"
#include "src/kelMiniGameDoors.h"
#include "src/kelMiniGameLevel.h"
#include "src/kelMireluneMap.h"
#include "src/kelMirelunePda.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelNodeIndex.h"
#include "src/kelNodeTypes.h"
#include "src/kelNodeVisibility.h"
#include "src/kelOptions.h"
#include "src/kelPauseButton.h"
#include "src/kelPda.h"
#include "src/kelPlaceGame.h"
#include "src/kelPlayerProfile.h"
#include "src/kelScore.h"
#include "src/kelSimonSaysGame.h"
#include "src/kelSpotDiffGame.h"
#include "src/kelTileGame.h"
#include "src/kelTileRotGame.h"
#include "src/kelUnpauseHotSpot.h"
#include "src/kelWordSearchGame.h"

namespace kel {

using namespace applicationDetail;

// ---- mini-game control and completion ----------------------------------------

// What a game's start does around its own set-up: its music, doors, clock,
// panel text and HUD.
struct kelApplication::MiniGameStart {
    // Selects the special items and level labels the PDA shows; it does not itself change the
    // active scene.
    kelSceneId scene = Scene::None;
    std::int32_t theme = 3;
    bool bonusMusic = false;     // the bonus series' track runs on from level to level
    bool doors = false;
    bool clockStopped = false;   // until the how-to-play dialog is closed
    std::int32_t panel = kelPdaTextPanel::None;  // -1 keeps the panel shown
    std::array<bool, 4> hud{};   // hint enabled and shown, skip enabled and shown
    // Turned off by the finale's stages, which choose their own labels afterwards with
    // showFinaleLabels.
    bool levelLabels = true;
    bool bonusLabels = false;
    // Chooses how the PDA's relaxed mode is set: the PDA applies its own again, or it is set from
    // the options. Spot the difference asks for the former.
    bool reapplyRelaxed = false;
};


// Runs the steps common to a game's start in a fixed order. setUp prepares the board and counts
// before the PDA is refreshed; extra runs after the common PDA settings, so it can override them.
// setUp is called without a test and must hold a function, while extra may be empty.
void kelApplication::startGameScreen(const MiniGameStart& start, xuiControl* game, const std::function<void()>& setUp,
                                     const std::function<void()>& extra) {
    seedRandom();
    // An ordinary start stops the music and plays its theme from the beginning, even if it is the
    // same theme. With bonusMusic set and theme 3 already playing, the track is left alone.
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
        // The four values are, in order, hint enabled, hint shown, skip enabled and skip shown;
        // the start methods index the array by these positions.
        setMiniGameHud(start.hud[0], start.hud[1], start.hud[2], start.hud[3]);
        if (start.levelLabels) setPdaLevelLabels(start.scene, start.bonusLabels);
    }
    if (extra) extra();
    // Pausing is pointed at the new game last, when its board and panel are ready.
    setPauseTarget(game);
}

// Common settings for the games that open behind the doors. The hint and skip buttons are shown
// but disabled, and the clock stands still if the profile's flag says this is the player's first
// time. Callers then change single fields.
kelApplication::MiniGameStart kelApplication::behindDoors(kelSceneId scene, bool kelPlayerProfile::*firstTimeFlag) const {
    MiniGameStart start;
    start.scene = scene;
    start.doors = true;
    start.clockStopped = firstTime(profile, firstTimeFlag);
    start.hud = {false, true, false, true};
    return start;
}

// A finale stage has no doors, shows neither hint nor skip unless the caller changes that, and
// leaves out the usual level labels.
kelApplication::MiniGameStart kelApplication::finaleStage(kelSceneId scene, std::int32_t theme, bool clockStopped) {
    MiniGameStart start;
    start.scene = scene;
    start.theme = theme;
    start.clockStopped = clockStopped;
    start.levelLabels = false;
    return start;
}

// The pause button and the hot spot that ends a pause must refer to the same screen, so they are
// set together.
void kelApplication::setPauseTarget(xuiNode* target) {
    if (pauseButton) pauseButton->underlay = target;
    if (unpauseHotSpot) unpauseHotSpot->underlay = target;
}

// Connects scene numbers to start methods. A scene with no row, such as the map or a search scene,
// does nothing here, and each method checks for itself that its game exists.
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

// The hint stays visible but disabled on a first visit, when the clock also waits. The skip button
// is neither enabled nor shown for this game.
void kelApplication::startSpotDifference() {
    if (!spotDiffGame || !profile || !currentLevel) return;
    const bool first = profile->isfirsttimestdgame;
    MiniGameStart start;
    start.scene = Scene::SpotDifference;
    start.clockStopped = first;
    start.hud = {!first, true, false, false};
    start.reapplyRelaxed = true;
    startGameScreen(start, spotDiffGame, [this] { setUpSpotDifference(); }, [this] {
        if (score) {
            // Both speed bonuses, for spotting differences and for searching, go back to their
            // minimum at the start of a round.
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

// Called only through startSpotDifference, which has checked the game, the profile and the level
// used here without tests. It decides how many differences are to be found, then either continues
// a stored round or deals a new one.
void kelApplication::setUpSpotDifference() {
    const std::u16string& key = spotDiffGame->levelKey;
    const kelGameMode mode = profile->unlimitedmode;
    // The side the round is stored on when it is left and saved.
    const bool side = profile->playingUnlimited;
    if (profile->playingUnlimited) {
        // Unlimited play takes the count from the player's progress for this mode and location; a
        // mission takes it from the level.
        profile->objects = profile->locationValue(mode, key);
        if (map) profile->locationText = map->sceneButtonCaption(currentLevel->location);
    } else {
        profile->objects = currentLevel->stdobjects;
    }
    if (profile->hasStdList(key, side)) {
        spotDiffGame->restoreRound(profile->stdState(key, side), profile->stdList(key, side));
        // A restored round replaces the count chosen above by what is still to find. With 10 in
        // the level and 6 already found, objects goes from 10 to 4.
        profile->objects = spotDiffGame->differencesLeft();
    } else {
        spotDiffGame->newRound(profile->objects, profile->stdState(key, side));
    }
}

// The counterpart of setUpSpotDifference: it stores the round under the same key and the same
// unlimited flag, so that the next start finds it again.
void kelApplication::storeSpotDifferenceRound() {
    // A round already cleared (or never dealt) has nothing to keep or forget.
    if (!spotDiffGame || !profile || !spotDiffGame->hasRound()) return;
    // A piece still pulsing is finished first, so that it is counted and back in its picture.
    spotDiffGame->finishFoundAnimations();
    const std::u16string& key = spotDiffGame->levelKey;
    const bool unlimited = profile->playingUnlimited;
    // An unfinished round is stored with its objects and its layout side, since both are needed to
    // rebuild it. A finished one is erased, so the next visit deals a new round.
    if (spotDiffGame->differencesLeft() > 0) {
        profile->storeStdList(spotDiffGame->savedObjects(), key, unlimited);
        profile->setStdState(key, spotDiffGame->layoutSide, unlimited);
    } else {
        profile->eraseStdList(key, unlimited);
    }
}

// Ends a placement or spot-the-difference game. A completed round is erased from the profile
// first, so it cannot be restored. What follows depends on whether the game was the level's
// mini-game or a location's own.
void kelApplication::finishPictureGame() {
    if (activeScene == Scene::SpotDifference && spotDiffGame && profile)
        profile->eraseStdList(spotDiffGame->levelKey, profile->playingUnlimited);
    if (pictureGameEndsLevel) {
        // The flag is cleared before the level is completed, so a second call for the same game
        // cannot complete the level again.
        pictureGameEndsLevel = false;
        onLevelComplete();
        return;
    }
    // A location played by a mode: its notice, then back to the map.
    if (activeScene == Scene::SpotDifference) {
        setHudActive(false);
        showNotice(spotDiffGameDoneDlg, DialogFade::Plain, 0.2f, u"spotDiffGameDoneOkBtn");
    } else {
        // The placement screen shows a button of its own instead of a notice; startPlacement hides
        // it again for the next round.
        setShownIn(placeGame, u"placeobjectsfoundbtn", kelNodeType::AllButton, true);
    }
}

void kelApplication::startTileSwap() {
    if (!tileGame) return;
    // behindDoors leaves the hint disabled, and the next line changes that: on a first visit
    // clockStopped is true and the hint stays off, on later visits it is on from the start.
    MiniGameStart start = behindDoors(Scene::TileSwap, &kelPlayerProfile::isfirsttimetilegame);
    start.hud[0] = !start.clockStopped;  // the hint waits for the instructions, as the HUD then turns it on
    startGameScreen(start, tileGame, [this] { tileGame->setUp(miniGameSceneName()); });
    // The screen around the game starts hidden in the main document; the
    // scene change shows and hides only the game.
    setShown(tileGame->getParent(), true);
}

void kelApplication::startTileRotation() {
    if (!tileRotGame) return;
    startGameScreen(behindDoors(Scene::TileRotation, &kelPlayerProfile::isfirsttimetilerotgame), tileRotGame, [this] { tileRotGame->setUp(miniGameSceneName()); });
    setShown(tileRotGame->getParent(), true);
}

void kelApplication::startPlacement() {
    if (!placeGame || !currentLevel) return;
    const bool first = firstTime(profile, &kelPlayerProfile::isfirsttimeplacegame);
    MiniGameStart start;
    start.scene = Scene::Placement;
    start.clockStopped = first;
    start.hud = {!first, true, false, false};
    startGameScreen(start, placeGame, [this] {
        // Hides the button that finishPictureGame showed at the end of the round before.
        setShownIn(placeGame, u"placeobjectsfoundbtn", kelNodeType::AllButton, false);
        placeGame->setUp(10);
        // Every copy is an object left to place, in the tray or waiting.
        if (profile) profile->objects = placeGame->objectCount();
    }, [this] {
        if (!pda) return;
        // The unlimited flag is read through the helper because this start, unlike spot the
        // difference, does not require a profile.
        pda->setCounterMode(false, true, playingUnlimited(profile));
        pda->setValueLabelVisible(kelPdaValueLabel::ItemsLeft, true);
        pda->setValueLabelVisible(kelPdaValueLabel::ItemsData, true);
        pda->updateValueLabel(kelPdaValueLabel::All);
    });
}

void kelApplication::startJigsaw() {
    if (!jigSawGame) return;
    MiniGameStart start = behindDoors(Scene::Jigsaw, &kelPlayerProfile::isfirsttimejigsaw);
    start.hud[2] = true;  // the skip is there from the start
    // The game is given the level's whole document as well as the tray, so the slot must still
    // hold that document when the screen starts.
    startGameScreen(start, jigSawGame, [this] { jigSawGame->setUp(jigSawLevel.document(), miniGameSceneName(), jigSawTray); });
}

void kelApplication::startWordSearch() {
    if (!wordSearchGame || !currentLevel) return;
    startGameScreen(behindDoors(Scene::WordSearch, &kelPlayerProfile::isfirsttimewordsearchgame), wordSearchGame,
                    [this] { wordSearchGame->setUpLevel(miniGameSceneName()); });
}

void kelApplication::startPairs() {
    if (!matchTwoGame || !matchTwoBoard) return;
    MiniGameStart start = behindDoors(Scene::Pairs, &kelPlayerProfile::isfirsttimematchtwogame);
    // One text per match type; another type keeps the panel's text.
    const std::int32_t type = matchTwoBoard->matchType;
    // Types 0 to 3 give panels 5 to 8. Type 4 or a negative type gives -1, which startGameScreen
    // takes as leaving the panel alone.
    start.panel = type >= 0 && type <= 3 ? 5 + type : -1;
    startGameScreen(start, matchTwoGame, [this] {
        matchTwoBoard->reset();
        seedRandom();
        // The tiles are shuffled before they are laid out, so the layout follows the new order.
        matchTwoBoard->shuffleTiles();
        matchTwoBoard->layoutTiles();
        matchTwoGame->loadLevel(miniGameSceneName());
    });
}

// One screen serves both the level's mini-game and the bonus series of unlimited play. The bonus
// series keeps its music running, hides the skip button and uses the bonus labels.
void kelApplication::startMatchThree() {
    if (!matchThreeGame) return;
    const bool unlimited = playingUnlimited(profile);
    MiniGameStart start = behindDoors(Scene::MatchThree, &kelPlayerProfile::isfirsttimematchthreegame);
    start.bonusMusic = true;
    start.hud[3] = !unlimited;
    start.bonusLabels = unlimited;
    startGameScreen(start, matchThreeGame, [this, unlimited] {
        if (unlimited) {
            // The bonus level is loaded by location name, and the last argument is true on the
            // last level of the series. The profile is read without a test here, so the unlimited
            // flag must be false when there is none.
            matchThreeGame->loadLevel(currentLocationName, false, profile->bonusgamelevel == profile->maxbonusgamelevel);
        } else {
            matchThreeGame->loadLevel(miniGameSceneName(), firstTime(profile, &kelPlayerProfile::isfirsttimematchthreegame),
                                      false);
        }
    }, [this, unlimited] {
        // Exactly one of the two goal texts is shown, depending on the mode.
        setShownIn(matchThreeGame, u"match3minigamegoal", xuiNodeType::Label, !unlimited);
        setShownIn(matchThreeGame, u"match3bonusgamegoal", xuiNodeType::Label, unlimited);
        if (!pda) return;
        // Shuffle starts disabled in both modes and is visible only in the bonus series.
        pda->setButtonEnabled(kelPdaButton::Shuffle, false);
        pda->setButtonVisible(kelPdaButton::Shuffle, unlimited);
    });
}

void kelApplication::startBlocks() {
    if (blockPuzzleGame) startGameScreen(behindDoors(Scene::Blocks, &kelPlayerProfile::isfirsttimeblockpuzzlegame), blockPuzzleGame, [this] { blockPuzzleGame->loadLevel(miniGameSceneName()); });
}

void kelApplication::startMahjong() {
    if (!mahjongGame) return;
    const bool unlimited = playingUnlimited(profile);
    MiniGameStart start = behindDoors(Scene::Mahjong, &kelPlayerProfile::firstTimeMahjong);
    start.bonusMusic = true;
    start.bonusLabels = unlimited;
    startGameScreen(start, mahjongGame, [this, unlimited] {
        mahjongGame->loadLevel(unlimited ? currentLocationName : miniGameSceneName());
        // The pairs are counted after the board is loaded, and the labels are refreshed later
        // still, so the panel shows the new board's count.
        if (profile) profile->objects = mahjongGame->availablePairs();
    }, [this] {
        if (!pda) return;
        pda->setValueLabelVisible(kelPdaValueLabel::ItemsData, true);
        pda->setValueLabelVisible(kelPdaValueLabel::MatchesLeft, true);
        pda->updateValueLabel(kelPdaValueLabel::All);
    });
}

void kelApplication::startMemorySequence() {
    if (simonSaysGame) startGameScreen(behindDoors(Scene::MemorySequence, &kelPlayerProfile::isfirsttimesimonsaysgame), simonSaysGame, [this] { simonSaysGame->loadLevel(miniGameSceneName()); });
}

// The hidden list is applied after the shown one, so a label named in both ends up hidden. The
// values are refreshed once, at the end.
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
    // 30 times 60 gives the 1800 seconds of the limit. Nothing here starts or stops the clock; the
    // stage's start settings decide that.
    pda->clock->limit = 1800.0f;
    pda->clock->setElapsed(0.0f);
}

using L = kelPdaValueLabel;

}  // namespace

// Works without a profile, unlike the two later stages. Clearing isfirsttimerestartgame also
// matters to the main menu, which treats a game as begun only when that flag is off.
void kelApplication::startFinalJigsaw() {
    if (!finalJigSawGame) return;
    if (profile) {
        profile->isfirsttimerestartgame = false;
        profile->isfinaljigsaw = true;
    }
    // Theme 5 plays and the clock runs at once, while the silhouette and the final puzzle start
    // with it stopped.
    startGameScreen(finaleStage(Scene::FinalJigsaw, 5, false), finalJigSawGame, [this] {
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
    MiniGameStart start = finaleStage(Scene::FinalSilhouette, 6, true);
    // The skip button is shown but stays disabled.
    start.hud[3] = true;
    startGameScreen(start, finalSilhouettePuzzle, [this] { finalSilhouettePuzzle->setUp(pda); }, [this] {
        restartFinaleClock(pda);
        // The total is set back to 0 on entering this stage; the other two finale stages leave it
        // alone.
        if (score) score->setTotal(0);
        showFinaleLabels({L::FinalPuzzle}, {L::Level, L::UnlimitedLevel, L::SceneItems, L::ItemsLeft, L::TotalItems,
                                            L::BonusGame});
    });
}

void kelApplication::startFinalPuzzle() {
    if (!finalPuzzle || !profile) return;
    profile->isfinalpuzzle = true;
    startGameScreen(finaleStage(Scene::FinalPuzzle, 3, true), finalPuzzle, [this] {
        // The stage comes from the profile, so the final puzzle goes on where the player stood.
        // objects is set to 0 before the labels are refreshed below, and this stage does not
        // restart the clock.
        finalPuzzle->setStage(profile->finalpuzzle);
        profile->objects = 0;
    }, [this] {
        if (pda) showFinalePdaButtons(pda);
        showFinaleLabels({L::FinalPuzzle, L::MatchesLeft, L::ItemsData},
                         {L::Level, L::UnlimitedLevel, L::SceneItems, L::ItemsLeft, L::TotalItems, L::BonusGame});
    });
}

// Brings the menu in line with the current player: captions, locks and the pictures for each mode.
// It can be called again at any change, because both branches set the shown and the hidden
// variants explicitly.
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
    // With no player both extra modes look locked: the locks and disabled buttons are shown and
    // the active buttons hidden.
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
        // The level picture changes to its "played" form only when all three flags are off. A
        // restarted game therefore shows the start picture again, while the main button's caption
        // below depends on isfirsttimemap alone.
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
        // Both modes must be unlocked before either button works. With only the bonus unlocked,
        // the bonus button is shown but in its disabled state.
        for (kelAllButton* button : {menu.unlimitedButton, menu.bonusButton})
            if (button) button->setState(unlimited && bonus ? xuiButtonState::Normal : xuiButtonState::Disabled);
        setMainCaption(profile->isfirsttimemap ? menu.mainStartText : menu.mainText);
    }
    if (pda) {
        pda->slideBarDown(0.0f, 1);
        pda->slideBarDown(0.0f, 2);
    }
}

// kelDetachNode returns an owning pointer, and release gives it up without deleting the node.
// Letting that pointer destroy the node would delete the profile its document still owns.
void kelApplication::takeProfileFromSummary() {
    // The node is the profile document's; the summary only shows it.
    if (missionSummary) (void)kelDetachNode(kelFindNodeByType(kelNodeType::MirelunePlayerProfile, missionSummary)).release();
}

void kelApplication::prepareMissionSummary() {
    // The profile node shown by an earlier summary is taken out before the panel is prepared
    // again.
    takeProfileFromSummary();
    if (hintButton) hintButton->reset();
    if (pda) {
        for (std::int32_t i = 0; i < kelPdaButton::Count; ++i) pda->setButtonEnabled(i, false);
        // pauseScene knows that the clock stands still here and does not let the end of a pause
        // restart it.
        pda->setClockStopped(true);
        pda->setValueLabelVisible(kelPdaValueLabel::ItemsData, false);
        pda->setValueLabelVisible(kelPdaValueLabel::ItemsLeft, false);
    }
    if (map) map->resetSlidePanel();
    setPauseTarget(missionSummary);
}

// The button, the score penalty and the skip count are dealt with before the game is solved, so
// they are already in effect when solving ends the game. The scene then decides which game is
// finished, and how.
void kelApplication::skipPuzzle() {
    if (pda) pda->setButtonEnabled(kelPdaButton::Skip, false);
    if (score) score->addSkipPuzzlePenalty();
    // The count cannot fall below zero: 3 becomes 2, and 0 stays 0.
    if (profile) profile->setRemainingSkips(std::max(profile->remainingSkips() - 1, 0));
    switch (activeScene) {
    case Scene::SpotDifference: if (spotDiffGame) spotDiffGame->skip(); break;
    case Scene::TileSwap: if (tileGame) tileGame->solve(); break;
    case Scene::TileRotation: if (tileRotGame) tileRotGame->solve(); break;
    case Scene::Placement: if (placeGame) placeGame->solve(); break;
    case Scene::Jigsaw: if (jigSawGame) jigSawGame->solve(); break;
    case Scene::WordSearch: if (wordSearchGame) wordSearchGame->complete(); break;
    case Scene::Pairs: finishPairsBoard(); break;
    case Scene::MatchThree: if (matchThreeGame) matchThreeGame->complete(); break;
    case Scene::Blocks: if (blockPuzzleGame) blockPuzzleGame->complete(); break;
    case Scene::Mahjong: if (mahjongGame) mahjongGame->solve(); break;
    case Scene::MemorySequence: if (simonSaysGame) simonSaysGame->complete(); break;
    default: break;  // the penalty is taken all the same
    }
}

namespace {

// The games that hide their board while paused, by scene.
kelMiniGameLevel* pausingGame(const kelApplication& app, kelSceneId scene) {
    // A null result means the game has no special handling; its screen is then only frozen by
    // pauseScene.
    switch (scene) {
    case Scene::WordSearch: return app.wordSearchGame;
    case Scene::MatchThree: return app.matchThreeGame;
    case Scene::MemorySequence: return app.simonSaysGame;
    default: return nullptr;
    }
}

// Relies on the order of the scene numbers: a new play scene must lie between SearchScene and
// FinalPuzzle to be paused like the others.
bool isPlayScene(kelSceneId scene) { return scene >= Scene::SearchScene && scene <= Scene::FinalPuzzle && scene != Scene::Unused11 && scene != Scene::Unused12; }

}  // namespace

void kelApplication::pauseGame() {
    // The music stops even if the method returns early below. musicPaused remembers this, so that
    // resumeGame can bring the music back without a full pause having taken place.
    if (musicPlayer) {
        musicPlayer->pause();
        musicPaused = true;
    }
    // During a fade the pause is only noted, and no scene is frozen yet.
    if (fadeInProgress || pausePending) {
        pausePending = true;
        return;
    }
    if (dialogState != DialogState::None) return;
    // A repeated pause skips this block, so panelPausedOn keeps the screen on which the pause
    // began.
    if (!gamePaused) {
        suspendFloatingPoints(true, true);
        enablePdaButtons(false, true, true);
        panelPausedOn = activeScene;
    }
    const kelSceneId scene = activeScene;
    // The main menu is marked as paused before the test below, which returns without setting the
    // flag or freezing a scene.
    if (scene == Scene::MainMenu) gamePaused = true;
    if (scene < Scene::Map || scene == Scene::Unused11 || scene == Scene::Unused12) return;
    gamePaused = true;
    // pauseScene says whether the clock should follow: the map answers false, so its pause leaves
    // the clock alone.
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
    // A screen entered under the pause has set its own panel already.
    if (pda && activeScene == panelPausedOn) {
        // The list covers buttons 0 to 8 once each and gives each the enabled state the PDA
        // remembers from before.
        for (std::int32_t i : {0, 1, 8, 6, 7, 2, 3, 4, 5}) pda->setButtonEnabled(i, pda->wasButtonEnabled(i));
    }
    if (pauseButton) kelHideNode(pauseButton->overlay);
    if (pauseScene(false) && pda) pda->setClockStopped(false);
}

// Freezes or thaws the active screen. The result tells the caller whether to stop or restart the
// clock, not whether something was frozen.
bool kelApplication::pauseScene(bool paused) {
    auto freeze = [paused](xuiNode* node) { paused ? kelFreezeNode(node) : kelThawNode(node); };
    const kelSceneId scene = activeScene;
    switch (scene) {
    case Scene::Map:
        if (!map) return false;
        map->fadeSceneButtons(paused, playingUnlimited(profile));
        freeze(map);
        return false;
    case Scene::MissionSummary:
        freeze(missionSummary);
        // True on pausing and false on resuming, so the caller stops the clock but never starts it
        // again for the summary.
        return paused;  // the summary's clock stays stopped
    case Scene::SearchScene:
        // The list of things to find is hidden during the pause and shown again afterwards.
        if (searchArea && searchArea->objectList) searchArea->objectList->setListHidden(paused);
        freeze(searchArea);
        if (paused) stopTimeWarningSound();
        return true;
    default:
        if (!isPlayScene(scene)) return false;
        // A game with its own pause handling is told first, then its whole screen is frozen or
        // thawed.
        if (kelMiniGameLevel* game = pausingGame(*this, scene)) game->setPaused(paused);
        freeze(sceneContainer(scene));
        return true;
    }
}

// A smaller step than pauseGame: it suspends the active screen but leaves the music, the clock,
// the PDA buttons and the gamePaused flag alone.
void kelApplication::setGamePaused(bool paused) {
    switch (activeScene) {
    case Scene::Map:
        if (!map) return;
        map->setSceneButtonsEnabled(!paused);
        map->fadeSceneButtons(paused, playingUnlimited(profile));
        break;
    case Scene::SearchScene:
        if (searchArea) searchArea->setSceneSuspended(paused);
        break;
    default:
        if (kelMiniGameLevel* game = pausingGame(*this, activeScene)) game->setPaused(paused);
        break;
    }
}

void kelApplication::saveAndRestorePdaButtons() {
    // The player is saved even without a PDA. Of the buttons, only Menu and Pause are turned on
    // again; the others keep their state.
    saveCurrentPlayer(false);
    if (!pda) return;
    pda->setButtonEnabled(kelPdaButton::Menu, true);
    pda->setButtonEnabled(kelPdaButton::Pause, true);
}

}  // namespace kel
