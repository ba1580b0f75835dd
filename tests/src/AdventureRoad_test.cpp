// The adventure's road in the real game on the sample data: from the main
// menu through the map into a search scene and back, and the level and
// achievement steps along it, case by case.
#include <gtest/gtest.h>

#include <regex>

#include <optional>
#include <string>
#include <vector>

#include "engine/xuiLabel.h"
#include "engine/xuiTexture.h"
#include "src/kelClock.h"
#include "src/kelEyeSpyArea.h"
#include "src/kelEyeSpyImage.h"
#include "src/kelEyeSpyPlaylist.h"
#include "src/kelEyeSpySet.h"
#include "src/kelLeaveDialog.h"
#include "src/kelLevel.h"
#include "src/kelMireluneMap.h"
#include "src/kelMirelunePda.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelMissionLevels.h"
#include "src/kelScore.h"
#include "src/kelSceneButton.h"
#include "tests/support/GameKit.h"
#include "tests/support/MenuSteps.h"
#include "tests/support/OpaquePoint.h"
#include "tests/support/PointerEvents.h"

using namespace kel;
using kel::test::GameKit;
using kel::test::opaquePoint;

namespace {

// Only the Open state counts, so a dialog in any other state is reported as not open.
bool open(const kelLeaveDialog* dialog) { return GameKit::dialogState(dialog) == kelDialogOpenState::Open; }

// A missing node counts as not drawn. Only the node's own flag is looked at, not those of its
// parents.
bool drawn(const xuiNode* node) { return node && node->hasFlags(xuiNodeFlags::Render); }

// Starts each test with a fresh game and nothing loaded; the tests attach the display and go
// through the menu themselves.
class AdventureRoad : public kel::test::SampleDisplayTest {
protected:
    // Runs the game until the condition holds. Callers assert the result, since checks after a
    // state that was never reached would mean nothing.
    template <class Pred>
    bool runUntil(Pred pred) {
        return test::runUntil(game, pred);
    }

    GameKit game;
};

TEST_F(AdventureRoad, ANewPlayerGoesFromTheMenuThroughTheMapIntoASceneAndBack) {
    kelMirelune& app = game.app;
    attachDisplay(app);
    ASSERT_TRUE(test::startToMainMenu(game));
    ASSERT_TRUE(test::createPlayerFromMenu(game, "Ada"));
    // Bound only now, because the profile is in place once the player has been created.
    kelMirelunePlayerProfile& player = *app.profile;
    // A player who has played before and seen the search instructions.
    player.gamesplayed = 1;
    player.isfirsttimeeyespy = false;

    ASSERT_TRUE(game.pressButton(u"adventureBtn"));
    ASSERT_TRUE(runUntil([&] { return app.dialogState == 2; }));
    EXPECT_EQ(app.currentScreen, 7);
    EXPECT_EQ(app.activeScene, 2);
    EXPECT_TRUE(open(app.startMissionDlg)) << "the first visit presents the mission";
    ASSERT_NE(app.currentLevel, nullptr);
    EXPECT_EQ(app.currentLevel->getId(), u"level1");
    EXPECT_FALSE(app.map->startBackground) << "the first visit shows the day without its animation";
    EXPECT_TRUE(drawn(game.find(u"map_text")));
    EXPECT_FALSE(drawn(game.find(u"map_unlimitedtext")));

    // A click on the mission panel closes it, and the day comes in.
    ASSERT_TRUE(game.press(u"startmissiondlg"));
    // Waits for the fade as well as the dialog, so that the checks below see a settled screen.
    ASSERT_TRUE(runUntil([&] { return app.dialogState == 0 && !app.fadeInProgress; }));
    EXPECT_FALSE(open(app.startMissionDlg));
    // Closing the mission panel is what ends the first visit; the return to the map below relies
    // on it to show no mission again.
    EXPECT_FALSE(player.isfirsttimemap);
    kelSceneButton* harbor = app.map->findSceneButton(u"harbor");
    ASSERT_NE(harbor, nullptr);
    EXPECT_FALSE(drawn(app.map->findSceneButton(u"library"))) << "only the level's scenes";
    // The scene button is checked only in the idle state, when the day has come in and the button
    // is fully opaque and takes events.
    ASSERT_TRUE(runUntil([&] { return app.map->state == kelMapState::Idle; }));
    EXPECT_TRUE(harbor->hasFlags(xuiNodeFlags::Events));
    EXPECT_EQ(harbor->getAlpha(), 1.0f);
    // The button shows the objects still to be found in its scene: 10 now, and 8 after the two
    // finds below.
    EXPECT_EQ(harbor->number, 10);

    ASSERT_TRUE(game.press(u"scenebutton_harbor"));
    ASSERT_TRUE(runUntil([&] { return app.activeScene == 4 && !app.fadeInProgress; }));
    kelEyeSpyArea* area = app.searchArea;
    ASSERT_NE(area->objectList, nullptr);
    EXPECT_EQ(area->sceneKey, u"harbor");
    EXPECT_EQ(area->profile, &player);
    EXPECT_EQ(area->pda, app.pda);
    int listed = 0;
    // Slots can be empty, so only those holding a set are counted.
    for (kelEyeSpySet* set : area->objectList->slots) listed += set ? 1 : 0;
    EXPECT_EQ(listed, 10);
    kelMirelunePda* pda = app.pda;
    EXPECT_TRUE(drawn(pda->buttons[kelPdaButton::Map]));
    EXPECT_TRUE(drawn(pda->buttons[kelPdaButton::Hint]));
    EXPECT_FALSE(drawn(pda->buttons[kelPdaButton::Skip]));
    EXPECT_FALSE(drawn(pda->buttons[kelPdaButton::Shuffle]));
    EXPECT_NE(pda->buttons[kelPdaButton::Map]->getState(), xuiButtonState::Disabled);
    EXPECT_TRUE(drawn(pda->valueLabels[kelPdaValueLabel::Level]));
    EXPECT_FALSE(drawn(pda->valueLabels[kelPdaValueLabel::UnlimitedLevel]));
    // The clock advances through its Update flag; a stopped clock is one without it.
    EXPECT_TRUE(pda->clock->hasFlags(xuiNodeFlags::Update)) << "the clock runs";
    EXPECT_EQ(pda->clock->limit, 600.0f);

    // Two sets found, then back to the map by the panel's map button.
    ASSERT_TRUE(runUntil([&] { return area->sceneState == kelSceneState::Playing; }));
    for (int s = 0; s < 2; ++s) {
        // A set is found only when all its pieces have been clicked, hence the inner loop.
        for (kelEyeSpyImage* piece : area->objectList->slots[s]->pieces) {
            // A piece's picture can be transparent in places, even in its middle, so the click
            // goes to a point known to be opaque.
            const std::optional<xuiPoint> p = opaquePoint(*piece);
            ASSERT_TRUE(p);
            app.dispatchEvent(test::down(p->x, p->y));
            app.dispatchEvent(test::up(p->x, p->y));
        }
    }
    // Quick picks: the second pays the speed bonus and earns its achievement.
    EXPECT_TRUE(player.isAchievementUnlocked(4));
    EXPECT_TRUE(open(app.achievementUnlockedPopupDlg)) << "shown over the search";
    game.advance(60);  // the sets are found, not yet crossed off
    ASSERT_TRUE(game.pressButton(u"pdaMapBtn"));
    ASSERT_TRUE(runUntil([&] { return app.activeScene == 2 && !app.fadeInProgress; }));
    // Going back to the map settles the finds in the profile. The picked list holds what is left,
    // so 10 objects less 2 found gives 8, and the level's count and the scene button agree.
    EXPECT_EQ(player.pickedobjectslevels, 2);
    EXPECT_EQ(player.pickedListSize(u"harbor", false), 8);
    EXPECT_EQ(player.objects, 8);
    EXPECT_EQ(harbor->number, 8);
    EXPECT_FALSE(app.map->startBackground) << "coming from a scene shows the day without its animation";
    EXPECT_FALSE(open(app.startMissionDlg)) << "the mission is presented once";
    // The map button is off because the player is already on the map.
    EXPECT_EQ(pda->buttons[kelPdaButton::Map]->getState(), xuiButtonState::Disabled);
    EXPECT_TRUE(pda->hasFlags(xuiNodeFlags::Render));
    // The map presents the achievement before the day, the panel off meanwhile.
    EXPECT_TRUE(app.achievementPanelShown);
    EXPECT_TRUE(drawn(game.find(u"achievementunlocked")));
    EXPECT_TRUE(drawn(kelFindNodeByNameAndType(u"firstbacktobackbonus", xuiNodeType::Container, game.find(u"achievementunlocked"))));
    // Presenting the achievement also took it out of the queue, so it will not be presented again.
    EXPECT_FALSE(player.hasQueuedAchievement());
    EXPECT_EQ(pda->buttons[kelPdaButton::Menu]->getState(), xuiButtonState::Disabled);
}

// The window loses the focus as Adventure is pressed and regains it on the
// map: the map's panel is the map's, not the one the pause took off the menu.
TEST_F(AdventureRoad, APauseBegunOnTheMenuAndEndedOnTheMapLeavesTheMapsPanel) {
    kelMirelune& app = game.app;
    attachDisplay(app);
    ASSERT_TRUE(test::startToMainMenu(game));
    ASSERT_TRUE(test::createPlayerFromMenu(game, "Ada"));
    app.profile->gamesplayed = 1;
    app.profile->isfirsttimemap = false;  // a visit after the first: the map's menu button works
    ASSERT_TRUE(game.pressButton(u"adventureBtn"));
    // Comes straight after the press, before any step of the game has run, so the change of screen
    // is still ahead.
    app.pauseGame();
    // The change to the map completes while the game is still paused; only then does the resume
    // follow.
    ASSERT_TRUE(runUntil([&] { return app.activeScene == Scene::Map && !app.fadeInProgress && app.dialogState == 0; }));
    app.resumeGame();
    game.advance();
    // A resume that put back the button states saved on the menu would show up in these three
    // checks.
    EXPECT_NE(app.pda->buttons[kelPdaButton::Menu]->getState(), xuiButtonState::Disabled);
    EXPECT_NE(app.pda->buttons[kelPdaButton::Pause]->getState(), xuiButtonState::Disabled);
    EXPECT_EQ(app.pda->buttons[kelPdaButton::Map]->getState(), xuiButtonState::Disabled) << "the map's own button stays off";
}

// ---- the steps one by one, on the loaded main document --------------------------

// The campaign's clock: every level's time in the sample list and the finale's 1800 s.
float sampleCampaignSeconds() {
    const std::string text = kel::test::GameKit::sampleEntry(u"levels1.xui");
    // The part before the time cannot cross a closing bracket, so a match stays within one level's
    // tag and other attributes may come first.
    const std::regex time("<mir:level [^>]*time=\"([0-9]+)\"");
    float total = 1800.0f;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), time); it != std::sregex_iterator(); ++it)
        total += std::stof((*it)[1].str());
    return total;
}
// In a case table: the campaign's clock as above.
constexpr float kCampaignSeconds = -1.0f;

// Loads the main document and links its own player into the app, the map and the panel, so that
// single steps can be called directly without going through the menu. Tests set the scene, dialog
// and profile fields by hand before each step.
class RoadSteps : public kel::test::SampleDataTest {
protected:
    void SetUp() override {
        SampleDataTest::SetUp();
        // A skip in the base class only leaves the base function, so it has to be asked for here
        // before a game is built.
        if (IsSkipped()) return;
        game.emplace();
        game->loadMainDocument();
        app = &game->app;
        ASSERT_TRUE(app->map && app->pda && app->score && app->pda->clock);
        player.filename = u"save0.vke";
        app->profile = &player;
        app->map->setProfile(&player);
        app->pda->profile = &player;
    }
    void TearDown() override {
        // TearDown runs after a skipped SetUp too, and then no game was made.
        if (!app) return;
        app->map->setProfile(nullptr);
        app->pda->profile = nullptr;
        // Undone as well, because a step that enters a search scene hands the profile to the
        // search area.
        if (app->searchArea) app->searchArea->profile = nullptr;
        app->profile = nullptr;
    }

    // The player's first campaign level list, its first level current.
    void loadCampaign() {
        player.playingUnlimited = false;
        app->loadLevels(true);
        ASSERT_NE(app->currentLevel, nullptr);
    }

    // Members are destroyed in reverse order, so this has to stay declared above the game.
    kelMirelunePlayerProfile player;  // outlives the game that points at it
    // Optional so that it is built only after the skip check, and so that a test can replace it
    // with a game on other data.
    std::optional<GameKit> game;
    kelMirelune* app = nullptr;
};

// The unlocking depends on the play mode alone, the popup also on the scene and on no dialog being
// up. The cases change one of these at a time from the first row, in which both happen.
TEST_F(RoadSteps, AchievementsUnlockOnceShowTheirPopupOnlyInAFreeSearchAndNeverInUnlimitedPlay) {
    struct Case {
        const char* what;
        bool unlimited;
        kelSceneId scene;
        kelDialogState dialog;
        bool unlocked, popup;
    } cases[] = {
        {"in a search scene", false, 4, 0, true, true},
        {"on the map", false, 2, 0, true, false},
        {"under a dialog", false, 4, 1, true, false},
        {"in unlimited play", true, 4, 0, false, false},
    };
    for (const Case& c : cases) {
        // The cases share one player and one app, so the results of the case before are cleared
        // first.
        player.resetAchievements();
        player.playingUnlimited = c.unlimited;
        app->activeScene = c.scene;
        app->dialogState = c.dialog;
        app->achievementUnlockedPopupDlg->hide();
        app->unlockAchievement(3);
        EXPECT_EQ(player.isAchievementUnlocked(3), c.unlocked) << c.what;
        EXPECT_EQ(open(app->achievementUnlockedPopupDlg), c.popup) << c.what;
        if (c.popup) {
            // The popup holds one container for each achievement. Checking another one as well
            // shows that only the unlocked one is drawn.
            EXPECT_TRUE(drawn(kelFindNodeByNameAndType(u"first1millionpoints", xuiNodeType::Container,
                                                       app->achievementUnlockedPopupDlg->fadeControl())));
            EXPECT_FALSE(drawn(kelFindNodeByNameAndType(u"first5anchors", xuiNodeType::Container,
                                                        app->achievementUnlockedPopupDlg->fadeControl())));
        }
        // The second time changes nothing.
        app->achievementUnlockedPopupDlg->hide();
        app->unlockAchievement(3);
        EXPECT_FALSE(open(app->achievementUnlockedPopupDlg)) << c.what;
        // The achievement is queued even where no popup was shown, so the map can present it
        // later. The second take finds nothing, which proves that the repeated unlock did not
        // queue it again.
        EXPECT_EQ(player.takeQueuedAchievement(), c.unlocked ? 3 : kelNoAchievement) << c.what;
        EXPECT_EQ(player.takeQueuedAchievement(), kelNoAchievement) << c.what;
    }
    app->dialogState = 0;
}

TEST_F(RoadSteps, ACollectedCharmShowsTheFirstTimeAllFoundOrUnlockedNotice) {
    struct Case {
        const char* what;
        bool firstTime, allFound, unlocked;
        // A pointer to member lets the table name a dialog before any object is at hand, and it
        // can be compared with the three looked at below.
        kelLeaveDialog* kelApplication::*shown;  // null: nothing shown
    } cases[] = {
        {"the first charm", true, false, false, &kelApplication::specialItem1FoundDlg},
        {"a later charm", false, false, false, nullptr},
        {"the last charm unlocks the modes", false, true, false, &kelApplication::unlimitedModesUnlockedDlg},
        {"the last charm with the modes unlocked", false, true, true, &kelApplication::allSpecialItemsFoundDlg},
    };
    app->activeScene = 4;
    for (const Case& c : cases) {
        for (kelLeaveDialog* d : {app->specialItem1FoundDlg, app->unlimitedModesUnlockedDlg, app->allSpecialItemsFoundDlg})
            d->hide();
        // Ends what the previous case's dialog started, before the dialog state is set back by
        // hand.
        app->finishRunningFades();
        app->dialogState = 0;
        player.isfirsttimefoundspecialitem1 = c.firstTime;
        // A count equal to the total means that all are found; 3 stands for some but not all.
        player.specialitem1 = c.allFound ? player.specialItem1Total : 3;
        player.isunlimitedsafunlocked = player.isunlimitedbonusunlocked = c.unlocked;
        app->score->setTotal(1000);
        app->onSpecialItem1Collected();
        // Looks at all three dialogs, so a second one opening by mistake is caught. With a null
        // entry in the table all three must stay closed.
        for (auto dialog : {&kelApplication::specialItem1FoundDlg, &kelApplication::unlimitedModesUnlockedDlg,
                            &kelApplication::allSpecialItemsFoundDlg})
            EXPECT_EQ(open(app->*dialog), dialog == c.shown) << c.what;
        EXPECT_FALSE(player.isfirsttimefoundspecialitem1) << c.what;
        EXPECT_EQ(player.areUnlimitedModesUnlocked(), c.unlocked || c.allFound) << c.what;
        // The bonus is paid whenever the last charm is found, also when the modes were already
        // unlocked: 1000 plus the constant in both of the last two cases.
        EXPECT_EQ(app->score->total, 1000 + (c.allFound ? app->score->constants.kUnlockedUnlimited : 0)) << c.what;
    }
    app->finishRunningFades();
}

TEST_F(RoadSteps, ACompletedSceneCountsTowardsTheSceneAndQuickFinishAchievements) {
    // The quick finish includes its limit: 120 s counts, 120.5 s does not, and relaxed mode never
    // earns it, even with 10 s. For the other achievement 49 becomes 50 and unlocks it, and 60
    // shows that a count already past fifty still does.
    struct Case {
        bool relaxed;
        float levelTime;
        std::int32_t completedBefore;
        bool quick, fifty;
    } cases[] = {
        {false, 120.0f, 0, true, false},  {false, 120.5f, 0, false, false}, {true, 10.0f, 0, false, false},
        {false, 500.0f, 49, false, true}, {false, 500.0f, 60, false, true},
    };
    app->activeScene = 2;
    for (const Case& c : cases) {
        player.resetAchievements();
        app->options.relaxedmode = c.relaxed;
        // The level's clock holds its time; the profile's copy may be settled to 0 by then.
        app->pda->clock->elapsed = c.levelTime;
        player.leveltime = 0.0f;
        player.totalscenescompleted = c.completedBefore;
        app->countCompletedScene();
        EXPECT_EQ(player.totalscenescompleted, c.completedBefore + 1);
        EXPECT_EQ(player.isAchievementUnlocked(8), c.quick) << c.levelTime << " relaxed " << c.relaxed;
        EXPECT_EQ(player.isAchievementUnlocked(2), c.fifty) << c.completedBefore;
    }
}

TEST_F(RoadSteps, APaidPerfectSearchStopsTheClockAndTheFifteenthUnlocksItsAchievement) {
    kelScore& score = *app->score;
    kelClock& clock = *app->pda->clock;
    struct Case {
        // The count before the search: 14 becomes 15 and unlocks the achievement, while 15 becomes
        // 16 and does not, so only the fifteenth itself counts.
        std::int32_t before;
        bool rankUpOpen;
        bool unlocked, dialog;
    } cases[] = {
        {14, false, true, false},  // the achievement's popup comes first
        {15, false, false, true},
        {3, true, false, false},
    };
    app->activeScene = 4;
    for (const Case& c : cases) {
        player.resetAchievements();
        player.totalperfectsearches = c.before;
        for (kelLeaveDialog* popup : {app->perfectSearchBonusDlg, app->rankUpDlg, app->achievementUnlockedPopupDlg})
            popup->hide();
        // An open rank-up dialog keeps the bonus dialog from showing, although the bonus is still
        // counted.
        if (c.rankUpOpen) app->rankUpDlg->show();
        // Sets the clock running again after the last case, so that the check below sees this case
        // stop it.
        app->pda->setClockStopped(false);
        // With a threshold of 10 and a counter of 9, the next counted search reaches the threshold
        // and pays.
        score.perfectSearchThreshold = 10;
        score.perfectSearchCounter = 9;
        score.countPerfectSearch(false);  // pays the bonus
        EXPECT_EQ(player.totalperfectsearches, c.before + 1);
        EXPECT_EQ(player.isAchievementUnlocked(5), c.unlocked) << c.before;
        // The clock stops in every case, whichever dialog is shown or held back.
        EXPECT_FALSE(clock.hasFlags(xuiNodeFlags::Update)) << c.before;
        EXPECT_EQ(open(app->perfectSearchBonusDlg), c.dialog) << c.before;
    }
    app->rankUpDlg->hide();
}

TEST_F(RoadSteps, TheLevelsObjectsLeftAreTheScenesCountsNeverBelowZero) {
    loadCampaign();
    struct Case {
        const char* what;
        // No value and an empty list differ: without a stored list the scene counts with its full
        // 10 objects, while an empty list means that none are left.
        std::optional<std::vector<std::u16string>> stored;
        std::int32_t objects;
    } cases[] = {
        {"nothing stored", std::nullopt, 10},
        {"three left", std::vector<std::u16string>{u"a", u"b", u"c"}, 3},
        {"all found", std::vector<std::u16string>{}, 0},
    };
    for (const Case& c : cases) {
        player.clearPickedLists(false);
        player.clearCompletedScenes(false);
        if (c.stored) player.storePickedList(u"harbor", *c.stored, false);
        // An impossible start value shows that the count is worked out anew and not adjusted from
        // the old one.
        player.objects = -5;
        app->recountLevelObjects();
        EXPECT_EQ(player.objects, c.objects) << c.what;
    }
    app->currentLevel = nullptr;
    app->recountLevelObjects();
    EXPECT_EQ(player.objects, 0) << "without a level";
}

TEST_F(RoadSteps, SelectingTheLevelResumesItsClockExceptOnTheFirstMapVisit) {
    struct Case {
        bool firstVisit, resume;
        float elapsed;
    } cases[] = {{true, true, 0.0f}, {false, true, 300.0f}, {false, false, 0.0f}};
    for (const Case& c : cases) {
        player.leveltime = 300.0f;
        player.isfirsttimemap = c.firstVisit;
        // A mark different from every expected time. It must survive the first call, because
        // without a level list there is nothing to select.
        app->pda->clock->setElapsed(42.0f);
        app->selectCurrentLevel(c.resume);
        EXPECT_EQ(app->pda->clock->elapsed, 42.0f) << "no level list yet";
        loadCampaign();
        app->selectCurrentLevel(c.resume);
        // The first visit starts at 0 even when asked to resume. Later visits take the saved 300 s
        // if asked, and otherwise start at 0.
        EXPECT_EQ(app->pda->clock->elapsed, c.elapsed) << c.firstVisit << c.resume;
        // The sample list's levels (the first three 600, 600 and 900 s) and the finale's 1800 s.
        EXPECT_EQ(app->pda->clock->limit, sampleCampaignSeconds());
        EXPECT_EQ(player.remainingSkips(), 4);
        // The next case needs to start without a level list again for its first check.
        app->releaseLevelList();
    }
}

// Coming from a scene rules the animation out. Otherwise only the first visit at level 1 does: the
// last case is a first visit at level 2 and is animated.
TEST_F(RoadSteps, TheMapAnimatesItsDayOnlyWhenNotComingFromASceneNorOnTheFirstVisit) {
    loadCampaign();
    struct Case {
        kelSceneId from;
        bool firstVisit;
        std::int32_t level;
        bool animated;
    } cases[] = {{4, false, 1, false}, {1, false, 1, true}, {1, true, 1, false}, {1, true, 2, true}};
    for (const Case& c : cases) {
        app->activeScene = c.from;
        player.isfirsttimemap = c.firstVisit;
        player.level = c.level;
        app->enterMap();
        EXPECT_EQ(app->map->startBackground, c.animated) << c.from << c.firstVisit << c.level;
        // Only the player's level number was changed by hand; the current level is still the first
        // one, so its 600 s apply in every case.
        EXPECT_EQ(app->pda->clock->limit, 600.0f) << "the level's own time";
    }
}

// A level whose objects are all picked offers its puzzle on the map, also
// when its scene was left before its question came up.
TEST_F(RoadSteps, TheMapOffersTheSolveOnceTheLevelsObjectsAreAllPicked) {
    loadCampaign();
    // One scene carries the object that is left; the others get empty lists, so the level's total
    // is the loop's value, 1 and then 0.
    const std::u16string scene = app->currentLevel->scenes.front();
    for (const std::int32_t left : {1, 0}) {
        for (const std::u16string& s : app->currentLevel->scenes) {
            // Builds a list of that many equal entries; only its length matters here.
            const kelTextList list(s == scene ? static_cast<std::size_t>(left) : 0u, u"obj");
            player.storePickedList(s, list, false);
        }
        // Cleared so that a true value afterwards can only come from entering the map.
        app->solveAvailable = false;
        app->activeScene = Scene::SearchScene;
        app->enterMap();
        EXPECT_EQ(app->solveAvailable, left == 0) << left;
        EXPECT_EQ(app->pda->buttons[kelPdaButton::Solve]->hasFlags(xuiNodeFlags::Render), left == 0) << left;
    }
}

TEST_F(RoadSteps, StartingTheAdventureFollowsTheSavedState) {
    // A row gives the saved flags with the screen and clock limit expected after the start. A
    // limit of 123 means that the clock was not touched, since that is the value set before each
    // case.
    struct Case {
        const char* what;
        bool firstRestart, restarted, finalPuzzle, missionSummary;
        std::int32_t mission;
        kelScreenId screen;
        float limit;
    } cases[] = {
        {"a restart asked the first time only asks", true, true, false, false, 1, 0, 123.0f},
        {"a restart starts over on the map", false, true, false, false, 1, 7, kCampaignSeconds},
        {"a mission past the list has 900 s", false, false, false, true, 9, 7, 900.0f},
        // The final jigsaw starts its own half-hour clock.
        {"the finale goes to the final jigsaw", false, false, true, false, 1, 22, 1800.0f},
    };
    for (const Case& c : cases) {
        // From the map, which keeps the clock's limit as the steps leave it.
        app->activeScene = 2;
        // Without a list from the case before, the check on the level list shows whether this
        // start loaded one.
        app->releaseLevelList();
        app->currentScreen = 0;
        app->pda->clock->limit = 123.0f;
        player.isfirsttimerestartgame = c.firstRestart;
        player.isgamerestarted = c.restarted;
        player.isfinalpuzzle = c.finalPuzzle;
        player.ismissionsummary = c.missionSummary;
        player.mission = c.mission;
        player.score = 500;
        player.level = 2;
        app->startAdventure();
        EXPECT_EQ(app->currentScreen, c.screen) << c.what;
        // The marker in the table is swapped for the sum read from the sample list, which is not a
        // constant the table could hold.
        EXPECT_EQ(app->pda->clock->limit, c.limit == kCampaignSeconds ? sampleCampaignSeconds() : c.limit) << c.what;
        EXPECT_FALSE(player.isfirsttimerestartgame) << c.what;
        // The first restart only uses up its question and leaves the restart pending. The next
        // start carries it out and clears the flag.
        EXPECT_EQ(player.isgamerestarted, c.firstRestart) << c.what;
        // Only a restart that is carried out resets the score; being asked, or going on with the
        // adventure, keeps the 500.
        EXPECT_EQ(player.score, c.restarted && !c.firstRestart ? 0 : 500) << c.what;
        // No level list is loaded while the restart is only being asked about, nor for the final
        // jigsaw, which does without one.
        EXPECT_EQ(app->levelList != nullptr, !c.firstRestart && !c.finalPuzzle) << c.what;
        // Starting after a mission summary begins the new mission at level 1, whatever level was
        // saved, and uses up the summary flag.
        if (c.missionSummary) {
            EXPECT_EQ(player.level, 1) << c.what;
            EXPECT_FALSE(player.ismissionsummary) << c.what;
        }
        app->finishRunningFades();
    }
}

TEST_F(RoadSteps, BeginningALevelGoesToTheMapOrToTheFinalJigsaw) {
    loadCampaign();
    for (bool finale : {false, true}) {
        player.isfinalpuzzle = finale;
        // These start values are not zero, so the checks below show which of them the new level
        // resets.
        player.perfectsearch = 4;
        player.finalpuzzle = 2;
        app->score->setTotal(900);
        app->beginLevel(true);
        // The requested screen is checked because no game step runs here; 7 is the map and 22 the
        // final jigsaw.
        EXPECT_EQ(app->requestedScreen, finale ? 22 : 7);
        EXPECT_EQ(app->score->total, 0);
        EXPECT_EQ(player.perfectsearch, 0);
        // The jigsaw's own progress is reset only when the finale begins; an ordinary level leaves
        // the 2 alone.
        EXPECT_EQ(player.finalpuzzle, finale ? 0 : 2);
        EXPECT_EQ(app->pda->clock->limit, finale ? 1800.0f : 600.0f) << "the level's time or the final jigsaw's";
        app->finishRunningFades();
    }
}

TEST_F(RoadSteps, TheNextBonusLevelStopsAtTheLast) {
    GameKit::Setup setup;
    // Two equal tiles make a board small enough to write out here, and it is all this level needs
    // to load.
    const std::string board =
        "<xui xmlns:mir=\"urn:mirelune\"><mir:mahjonggameboard id=\"bonusboard\">"
        "<mir:mahjonggametilepiece tileset=\"Wind\" value=\"east\"/><mir:mahjonggametilepiece tileset=\"Wind\" "
        "value=\"east\" col=\"2\"/></mir:mahjonggameboard></xui>";
    setup.entries.push_back({u"mahjong03.msg", std::vector<unsigned char>(board.begin(), board.end()), false});
    // Destroys the game made in SetUp, so the app pointer is stale until it is set again below,
    // and the player has to be linked to the new game.
    game.emplace(setup);
    game->loadMainDocument();
    app = &game->app;
    app->profile = &player;
    app->pda->profile = &player;
    app->map->setProfile(&player);
    // From 2 the step goes on to 3; from 3 it stays there, because 3 is the highest level set
    // below.
    for (std::int32_t from : {2, 3}) {
        // Drops the loaded board, so a document found afterwards was loaded by this pass.
        app->releaseMahjongLevel();
        player.bonusgamelevel = from;
        player.maxbonusgamelevel = 3;
        app->startBonusLevel();
        EXPECT_EQ(player.bonusgamelevel, 3) << from;
        EXPECT_NE(app->mahjongLevel.document(), nullptr) << "level 3 loaded from " << from;
        EXPECT_EQ(app->requestedScreen, 20);
        app->finishRunningFades();
    }
}

TEST_F(RoadSteps, ALostLevelTakesBackItsItemsOnlyInTheCampaign) {
    loadCampaign();
    for (bool unlimited : {false, true}) {
        player.playingUnlimited = unlimited;
        app->activeScene = 4;
        player.resetSpecialItems();
        // Two pickups in the harbor match the level's count of 2 set below, so the list of pickups
        // and the totals agree.
        player.recordSpecialItemPickup(0, u"harbor", game->find(u"specialitem1found1"));
        player.recordSpecialItemPickup(0, u"harbor", game->find(u"specialitem1found2"));
        player.specialitem1 = 7;
        player.levelspecialitem1 = 2;
        player.pickedobjectslevels = 4;
        app->score->setTotal(300);
        // In the campaign the level's 2 charms come off the 7 held, leaving 5, and the pickups and
        // picked objects go to 0. Unlimited play keeps all of these.
        app->rollBackLostLevel();
        EXPECT_EQ(player.specialitem1, unlimited ? 7 : 5) << unlimited;
        EXPECT_EQ(player.countPickups(u"harbor"), unlimited ? 2 : 0) << unlimited;
        EXPECT_EQ(player.pickedobjectslevels, unlimited ? 4 : 0) << unlimited;
        // The score and the return to the map do not depend on the mode: the 300 points are lost
        // in both.
        EXPECT_EQ(app->score->total, 0);
        EXPECT_EQ(app->requestedScreen, 7);
        app->finishRunningFades();
    }
}

}  // namespace
