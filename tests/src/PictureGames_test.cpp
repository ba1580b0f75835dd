// Spot the difference and object placement in the real game on the sample
// data: the in-game menu's modes chosen, a location entered in each, the
// differences found by clicks and the objects carried by drags to the end,
// a round saved, the game started again and the round back as it was, and a
// level's own picture game ending the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/Utf.h"
#include "engine/xuiButton.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiTexture.h"
#include "src/kelAllButton.h"
#include "src/kelEyeSpyAnimation.h"
#include "src/kelEyeSpyArea.h"
#include "src/kelLeaveDialog.h"
#include "src/kelLevel.h"
#include "src/kelMireluneMap.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelPlaceGame.h"
#include "src/kelPlaceGameObject.h"
#include "src/kelScore.h"
#include "src/kelSpotDiffGame.h"
#include "src/kelSpotDiffObject.h"
#include "tests/support/DialogSteps.h"
#include "tests/support/GameKit.h"
#include "tests/support/MenuSteps.h"
#include "tests/support/OpaquePoint.h"
#include "tests/support/PointerEvents.h"
#include "tests/support/TestSupport.h"

using namespace kel;
using kel::test::GameKit;

namespace {

using A = kelApplication;

// Dialogs that can interrupt play at many points, each paired with the button that answers it.
// step() goes through the table in order and answers the first one standing. A dialog that a test
// waits for itself, such as the picture games' instructions or the menu, must stay out of this
// table, or step() would press it away.
const test::NoticeAnswer kNotices[] = {
    {&A::howToPlayGameDlg, u"howToPlayMapOkBtn"},
    {&A::beginLevelDlg, u"beginLevelOkBtn"},
    {&A::skipPuzzleDlg, u"skipPuzzleYesBtn"},
    {&A::howToPlayISpyDlg, u"howToPlayISpyOkBtn"},
    {&A::eyeSpyHintDlg, u"eyeSpyHintOkBtn"},
    {&A::findHiddenSpecialItemsDlg, u"findHiddenSpecialItemsOkBtn"},
};

// Drives the complete game through its own buttons and pointer events. Helpers that can fail
// fatally return void, as the ASSERT macros require, and callers wrap them in
// ASSERT_NO_FATAL_FAILURE because an ASSERT leaves only the helper it stands in.
class PictureGames : public kel::test::SampleDisplayTest {
protected:
    void startGame(const std::string& folder = "") {
        GameKit::Setup setup;
        // An empty folder leaves the path at the temp folder itself, so a second startGame()
        // without an argument finds the saves of the first. Another folder name gives a game
        // without those saves.
        setup.dataHome = home.path() / folder;
        game.emplace(setup);
        attachDisplay(app());
        ASSERT_TRUE(test::startToMainMenu(*game));
    }
    // A new player on the map of the first level.
    void newPlayerOnTheMap(const std::string& folder = "") {
        ASSERT_NO_FATAL_FAILURE(startGame(folder));
        ASSERT_TRUE(test::createPlayerFromMenu(*game, "Ines"));
        ASSERT_TRUE(game->pressButton(u"adventureBtn"));
        ASSERT_TRUE(playUntil([&] { return mapIdle(); }));
    }

    kelMirelune& app() { return game->app; }
    kelMirelunePlayerProfile& player() { return *app().profile; }
    bool open(kelLeaveDialog* A::*dialog) { return GameKit::dialogState(app().*dialog) == kelDialogOpenState::Open; }
    bool standing(kelLeaveDialog* A::*dialog) { return test::dialogStanding(app(), dialog); }
    // Advances one frame, then gives at most one answer, so the next dialog is looked at only
    // after the game has had a frame to react. During a fade nothing is pressed.
    void step() {
        game->advance();
        if (app().fadeInProgress) return;
        for (const test::NoticeAnswer& n : kNotices) {
            if (!standing(n.dialog)) continue;
            ASSERT_TRUE(game->pressButton(n.button)) << toUtf8(n.button);
            return;
        }
        // The mission dialog is pressed as a whole node, not through a button. The achievement
        // panel is handled only when no dialog is up, and its press is not asserted: if it does
        // not take, a later step tries again.
        if (standing(&A::startMissionDlg)) ASSERT_TRUE(game->press(u"startmissiondlg"));
        else if (app().achievementPanelShown && app().dialogState == 0)
            game->pressButton(u"achievementUnlockedContinueBtn");
    }
    // Plays on, answering notices, until done() holds. The frame limit, roughly a minute of play,
    // turns a condition that never comes into a false result instead of a hang.
    template <class Done>
    bool playUntil(Done done, int frames = 1800) {
        return test::stepUntil([&] { step(); }, done, frames);
    }
    // The active scene alone is not enough here: a fade, a dialog, an achievement panel or a busy
    // map could still stand between a press and the map, so each must be out of the way first.
    bool mapIdle() {
        return app().activeScene == Scene::Map && !app().fadeInProgress && app().dialogState == 0 &&
               app().map->state == kelMapState::Idle && !app().achievementPanelShown &&
               app().map->hasFlags(xuiNodeFlags::Events);
    }

    // The in-game menu's mode button that sends value, or null.
    kelAllButton* modeButton(const char16_t* value) {
        std::vector<xuiNode*> buttons;
        // The search starts at the menu dialog's own fade control, so it also works while the menu
        // is closed, as the first test does from the map.
        xuiNodeSearchTraversal::findAllOfType(buttons, app().menuDialog->fadeControl(), kelNodeType::AllButton);
        for (xuiNode* n : buttons)
            if (static_cast<kelAllButton*>(n)->value == value) return static_cast<kelAllButton*>(n);
        return nullptr;
    }
    // False both for a button that is disabled and for one that does not exist.
    bool offered(const char16_t* value) {
        kelAllButton* b = modeButton(value);
        return b && b->getState() != xuiButtonState::Disabled;
    }
    bool searching() {
        return app().activeScene == Scene::SearchScene && !app().fadeInProgress && app().dialogState == 0 &&
               app().searchArea->sceneState == kelSceneState::Playing;
    }
    // The in-game menu opened in a search scene of the level.
    void openMenuInAScene() {
        // Waiting for the map here lets callers come straight from the adventure button, as the
        // restart test does. The way in is through the harbor, so the current level must have that
        // location.
        ASSERT_TRUE(playUntil([&] { return mapIdle(); }));
        ASSERT_TRUE(game->press(u"scenebutton_harbor"));
        ASSERT_TRUE(playUntil([&] { return searching(); }));
        ASSERT_TRUE(game->pressButton(u"pdaMenuBtn"));
        ASSERT_TRUE(playUntil([&] { return standing(&A::menuDialog); }));
    }
    // The mode chosen in the in-game menu of a scene, then the location
    // entered from the map.
    void enterInMode(const char16_t* modeButtonValue, const std::u16string& location, kelSceneId scene) {
        ASSERT_NO_FATAL_FAILURE(openMenuInAScene());
        ASSERT_TRUE(offered(modeButtonValue)) << toUtf8(modeButtonValue);
        ASSERT_TRUE(game->pressButton(modeButtonValue));
        // Choosing a mode leads back to the running search scene. The mode takes effect at the
        // next location entered, hence the trip over the map.
        ASSERT_TRUE(playUntil([&] { return searching(); }));
        ASSERT_TRUE(game->pressButton(u"pdaMapBtn"));
        ASSERT_TRUE(playUntil([&] { return mapIdle(); }));
        ASSERT_TRUE(game->press(u"scenebutton_" + location));
        // Stops once the fade is over. The picture games' instructions are not in kNotices, so
        // they are left for readInstructions().
        ASSERT_TRUE(playUntil([&] { return app().activeScene == scene && !app().fadeInProgress; }));
    }
    // The instructions shown each time the screen comes, read.
    void readInstructions(kelLeaveDialog* A::*dialog, const char16_t* ok) {
        ASSERT_TRUE(playUntil([&] { return standing(dialog); })) << toUtf8(ok);
        ASSERT_TRUE(game->pressButton(ok));
        // Gives the dialog some frames to go away before the caller checks the game's state or
        // clicks on the pictures.
        game->advance(10);
    }
    void click(xuiPoint p) {
        app().dispatchEvent(test::motion(p.x, p.y));
        app().dispatchEvent(test::down(p.x, p.y));
        app().dispatchEvent(test::up(p.x, p.y));
        game->advance();
    }
    // Clicks the shown copy of n differences not yet found.
    int findDifferences(int n) {
        int found = 0;
        // Walks over a copy of the list, so a click that changes the game's own list cannot
        // invalidate the loop.
        for (kelSpotDiffObject* piece : std::vector<kelSpotDiffObject*>(app().spotDiffGame->differences)) {
            if (found == n) break;
            if (piece->found) continue;
            const std::optional<xuiPoint> p = test::opaquePoint(*piece);
            EXPECT_TRUE(p) << toUtf8(piece->getId());
            // A piece without an opaque point is reported and passed over, which leaves the
            // returned count short of n.
            if (!p) continue;
            click(*p);
            EXPECT_TRUE(piece->found) << toUtf8(piece->getId());
            ++found;
        }
        return found;
    }
    // A tray copy carried under the pointer and dropped at (x, y).
    void drag(kelPlaceGameObject* copy, xuiPoint to) {
        const std::optional<xuiPoint> from = test::trayCopyPoint(*copy);
        ASSERT_TRUE(from);
        // The copy is picked up by a full press and release, follows the pointer, and is dropped
        // by a second press and release at the target.
        app().dispatchEvent(test::motion(from->x, from->y));
        app().dispatchEvent(test::down(from->x, from->y));
        app().dispatchEvent(test::up(from->x, from->y));
        // Moves in quarters of the way: from x 100 to 300 the pointer passes 150, 200 and 250.
        // Multiplying before dividing makes the fourth step land exactly on the target.
        for (int i = 1; i <= 4; ++i)
            app().dispatchEvent(test::motion(from->x + (to.x - from->x) * i / 4, from->y + (to.y - from->y) * i / 4, 1));
        app().dispatchEvent(test::down(to.x, to.y));
        app().dispatchEvent(test::up(to.x, to.y));
        game->advance();
    }

    // Declared before game and therefore destroyed after it, so the data folder outlives the game
    // that uses it.
    test::TempFolder home{"mirpictures"};
    std::optional<GameKit> game;
};

TEST_F(PictureGames, TheMenuOffersAModeWhereALocationOfTheLevelHasItsGame) {
    ASSERT_NO_FATAL_FAILURE(newPlayerOnTheMap());
    // Of the two known locations the harbor has both games and the library only spot the
    // difference. One suitable location anywhere in the list is enough, and an unknown name or an
    // empty list offers neither mode.
    const struct {
        std::vector<std::u16string> scenes;
        bool place, spot;
    } cases[] = {
        {{u"harbor"}, true, true},
        {{u"library"}, false, true},
        {{u"library", u"harbor"}, true, true},
        {{u"nowhere"}, false, false},
        {{}, false, false},
    };
    kelLevel level;
    // The application holds a plain pointer to its level, so the real one is kept here and put
    // back before the local level goes out of scope.
    kelLevel* kept = app().currentLevel;
    for (const auto& c : cases) {
        level.scenes = c.scenes;
        app().currentLevel = &level;
        // The buttons are worked out from the current level on this call, so it has to follow
        // every change of currentLevel.
        app().refreshEntryModeButtons();
        EXPECT_TRUE(offered(u"menuNormalModeBtn"));
        EXPECT_EQ(offered(u"menuPlaceModeBtn"), c.place) << c.scenes.size();
        EXPECT_EQ(offered(u"menuSpotDifferenceModeBtn"), c.spot) << c.scenes.size();
    }
    app().currentLevel = kept;
    // In play the menu offers what the player's level has; a disabled mode
    // button takes no click.
    ASSERT_NO_FATAL_FAILURE(openMenuInAScene());
    EXPECT_TRUE(offered(u"menuPlaceModeBtn")) << "the first level's harbor";
    level.scenes = {u"library"};
    app().currentLevel = &level;
    app().refreshEntryModeButtons();
    // The result is not asserted, since this press is meant to have no effect; the unchanged entry
    // mode below is the check.
    game->pressButton(u"menuPlaceModeBtn");
    game->advance(10);
    EXPECT_EQ(app().locationEntryMode, 0);
    app().currentLevel = kept;
}

// Plays one round from the menu to the return to the map. It covers a miss, a find on the opposite
// picture, the hint and the remaining finds, and checks that the player's object count goes from
// ten to zero.
TEST_F(PictureGames, ALocationEnteredToSpotTheDifferenceIsPlayedToTheEndByClicks) {
    ASSERT_NO_FATAL_FAILURE(newPlayerOnTheMap());
    ASSERT_NO_FATAL_FAILURE(enterInMode(u"menuSpotDifferenceModeBtn", u"harbor", Scene::SpotDifference));
    kelSpotDiffGame* spot = app().spotDiffGame;
    EXPECT_EQ(spot->levelKey, u"harbor");
    ASSERT_EQ(spot->differencesLeft(), 10) << "the level's ten differences";
    EXPECT_EQ(spot->state, kelSpotDiffGame::Waiting);
    ASSERT_NO_FATAL_FAILURE(readInstructions(&A::howToPlaySTDGameDlg, u"howToPlaySTDGameOkBtn"));
    EXPECT_EQ(spot->state, kelSpotDiffGame::Playing);
    EXPECT_EQ(player().objects, 10);

    // A click where neither picture differs is a miss.
    const std::int32_t before = app().score->total;
    click(xuiPoint(5, 5));
    EXPECT_EQ(app().score->total, before);
    // The first difference found on the other picture, at its mirrored place.
    kelSpotDiffObject* first = spot->differences.front();
    const std::optional<xuiPoint> p = test::opaquePoint(*first);
    ASSERT_TRUE(p);
    // The two pictures lie 512 pixels apart. A piece shown on side 0 at x 100 is clicked at 612,
    // and one on the other side at 612 is clicked at 100.
    click(xuiPoint(p->x + (first->side == 0 ? 512 : -512), p->y));
    EXPECT_TRUE(first->found);
    EXPECT_GT(app().score->total, before);
    // The panel's hint points at a difference still to find.
    ASSERT_TRUE(game->press(u"hintbutton"));
    game->advance(2);  // it clicks once its release is drawn
    EXPECT_TRUE(spot->hintShowing);
    EXPECT_TRUE(spot->templates[kelSpotDiffGame::Hint]->hasFlags(xuiNodeFlags::Render));
    // One of the ten was found above, so nine remain.
    EXPECT_EQ(findDifferences(9), 9);
    ASSERT_TRUE(playUntil([&] { return standing(&A::spotDiffGameDoneDlg); }));
    EXPECT_EQ(spot->differencesLeft(), 0);
    EXPECT_EQ(player().objects, 0) << "each difference counted once its animation ended";
    EXPECT_FALSE(player().hasStdList(u"harbor", false)) << "a finished round is not kept";
    ASSERT_TRUE(game->pressButton(u"spotDiffGameDoneOkBtn"));
    ASSERT_TRUE(playUntil([&] { return mapIdle(); }));
}

TEST_F(PictureGames, ARoundSavedMidwayComesBackAfterARestart) {
    ASSERT_NO_FATAL_FAILURE(newPlayerOnTheMap());
    ASSERT_NO_FATAL_FAILURE(enterInMode(u"menuSpotDifferenceModeBtn", u"harbor", Scene::SpotDifference));
    ASSERT_NO_FATAL_FAILURE(readInstructions(&A::howToPlaySTDGameDlg, u"howToPlaySTDGameOkBtn"));
    ASSERT_EQ(findDifferences(3), 3);
    game->advance(2);  // still pulsing: a save keeps them found
    // The round is copied out because the game that owns it is destroyed before the comparison.
    const std::vector<kelStdObject> round = app().spotDiffGame->savedObjects();
    const std::int32_t layout = app().spotDiffGame->layoutSide;
    ASSERT_EQ(round.size(), 10u);
    // The quit event saves the player with the running game.
    app().quit = true;
    app().saveCurrentPlayer(true);
    EXPECT_NE(game->savedFile("save0.vke").find("<mir:container id=\"stdharbor\">"), std::string::npos);

    // Ends the first game completely before the second starts on the same folder; only what was
    // written to disk carries over.
    game.reset();
    ASSERT_NO_FATAL_FAILURE(startGame());
    // The saved player is back right after the start, without being created again.
    ASSERT_NE(app().profile, nullptr);
    ASSERT_TRUE(game->pressButton(u"adventureBtn"));
    ASSERT_NO_FATAL_FAILURE(enterInMode(u"menuSpotDifferenceModeBtn", u"harbor", Scene::SpotDifference));
    kelSpotDiffGame* spot = app().spotDiffGame;
    EXPECT_EQ(spot->layoutSide, layout);
    const std::vector<kelStdObject> back = spot->savedObjects();
    ASSERT_EQ(back.size(), round.size());
    for (std::size_t i = 0; i < round.size(); ++i) {
        EXPECT_EQ(back[i].id, round[i].id);
        EXPECT_EQ(back[i].side, round[i].side);
        EXPECT_EQ(back[i].found, round[i].found);
        // A found difference is no longer drawn, so the restored round must hide exactly the
        // pieces found before the save.
        EXPECT_EQ(spot->differences[i]->hasFlags(xuiNodeFlags::Render), !round[i].found) << "the same pictures";
    }
    EXPECT_EQ(spot->differencesLeft(), 7);
    EXPECT_EQ(player().objects, 7);

    // Left through the menu in the middle of a find, the round is kept with it found.
    ASSERT_NO_FATAL_FAILURE(readInstructions(&A::howToPlaySTDGameDlg, u"howToPlaySTDGameOkBtn"));
    ASSERT_EQ(findDifferences(1), 1);
    ASSERT_TRUE(game->pressButton(u"pdaMenuBtn"));
    ASSERT_TRUE(playUntil([&] { return standing(&A::menuDialog); }));
    ASSERT_TRUE(game->pressButton(u"menuMainMenuBtn"));
    ASSERT_TRUE(playUntil([&] { return standing(&A::leaveGameDlg); }));
    ASSERT_TRUE(game->pressButton(u"leaveGameYesBtn"));
    ASSERT_TRUE(playUntil([&] { return app().activeScene == Scene::MainMenu && !app().fadeInProgress; }));
    const kelTextList& kept = player().stdList(u"harbor", false);
    // A kept entry ends in 1 when its difference was found: three from before the restart and one
    // just now make four.
    EXPECT_EQ(std::count_if(kept.begin(), kept.end(), [](const std::u16string& e) { return e.back() == u'1'; }), 4);
    EXPECT_TRUE(app().spotDiffGame->differences.empty()) << "released with its level";
}

TEST_F(PictureGames, ALocationEnteredToPlaceObjectsIsPlayedToTheEndByDrags) {
    ASSERT_NO_FATAL_FAILURE(newPlayerOnTheMap());
    ASSERT_NO_FATAL_FAILURE(enterInMode(u"menuPlaceModeBtn", u"harbor", Scene::Placement));
    ASSERT_NO_FATAL_FAILURE(readInstructions(&A::howToPlayPlaceGameDlg, u"howToPlayPogGameOkBtn"));
    kelPlaceGame* place = app().placeGame;
    ASSERT_EQ(place->objectCount(), 8);
    ASSERT_EQ(place->trayCount(), 8);
    EXPECT_EQ(player().objects, 8);
    for (kelPlaceGameObject* copy : place->tray) EXPECT_LT(copy->scaleX, 1.0f) << "scaled into its slot";

    // A drop on the wrong place sends the copy back to its slot.
    kelPlaceGameObject* first = place->tray.front();
    // 200 pixels beside the target is too far to count as placed.
    ASSERT_NO_FATAL_FAILURE(drag(first, xuiPoint(first->target.x + 200, first->target.y)));
    EXPECT_FALSE(first->placed);
    game->advance(20);
    EXPECT_EQ(first->getRect(false).x, first->traySlot.x);
    const std::int32_t before = app().score->total;
    // Each placed copy leaves the tray, which is what ends this loop. The assertion on placed
    // stops the test if a drop fails, so the loop cannot repeat the same copy forever.
    while (!place->tray.empty()) {
        kelPlaceGameObject* copy = place->tray.back();
        // Three pixels off in both directions still counts, so a drop need not be exact.
        ASSERT_NO_FATAL_FAILURE(drag(copy, xuiPoint(copy->target.x + 3, copy->target.y + 3)));
        ASSERT_TRUE(copy->placed);
        EXPECT_TRUE(copy->missingObject->hasFlags(xuiNodeFlags::Render));
    }
    EXPECT_GT(app().score->total, before);
    EXPECT_EQ(player().objects, 0);
    EXPECT_EQ(place->state, kelPlaceGame::AllPlaced);
    ASSERT_TRUE(playUntil([&] { return game->find(u"placeobjectsfoundbtn")->hasFlags(xuiNodeFlags::Render); }));
    ASSERT_TRUE(game->pressButton(u"placeObjectsFoundOkBtn"));
    ASSERT_TRUE(playUntil([&] { return mapIdle(); }));
}

TEST_F(PictureGames, ALevelsOwnPictureGameEndsTheLevelAlsoWhenSkipped) {
    for (const char16_t* file : {u"spot_harbor.std", u"place_harbor.pog"}) {
        SCOPED_TRACE(toUtf8(file));
        // The file name doubles as the data folder, so each pass creates its player among no
        // earlier saves.
        ASSERT_NO_FATAL_FAILURE(newPlayerOnTheMap(toUtf8(file)));
        kelLevel level;
        level.scenes = {u"harbor"};
        level.minigame = file;
        app().currentLevel = &level;
        const std::int32_t clues = player().clues;
        app().startLevelMiniGame();
        // The first letter tells the two files apart: s for spot_harbor.std, p for
        // place_harbor.pog.
        const kelSceneId scene = file[0] == u's' ? Scene::SpotDifference : Scene::Placement;
        ASSERT_TRUE(playUntil([&] { return app().activeScene == scene && !app().fadeInProgress; }));
        if (scene == Scene::SpotDifference) EXPECT_EQ(app().spotDiffGame->levelKey, u"harbor");
        game->advance(30);
        ASSERT_TRUE(game->pressButton(scene == Scene::SpotDifference ? u"howToPlaySTDGameOkBtn" : u"howToPlayPogGameOkBtn"));
        game->advance(10);
        // These two games show no skip button; the skip is the panel's operation.
        app().skipPuzzle();
        // If the skip asks for confirmation, step() answers yes through kNotices while this waits
        // for the clue dialog.
        ASSERT_TRUE(playUntil([&] { return open(&A::clueFoundDlg); }));
        EXPECT_EQ(player().clues, clues + 1) << "the level is won";
        // The level is local to this pass, so the application lets go of it before the game is
        // torn down.
        app().currentLevel = nullptr;
        game.reset();
    }
}

}  // namespace
