// The finale played in the real game on the sample data as a player plays
// it: a player whose campaign is through starts the adventure, plays the
// final jigsaw by drags, then fits the balloon's parts from the item strip
// by presses and drags, opens and closes the basket, and is shown the end of
// the adventure with its high score and unlimited play unlocked. A quit
// midway leads back to the final jigsaw after a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/Utf.h"
#include "engine/gf.h"
#include "src/kelFinalJigSawGame.h"
#include "src/kelFinalPuzzle.h"
#include "src/kelFinalPuzzleObject.h"
#include "src/kelFinalPuzzleScrollItemBox.h"
#include "src/kelFinalSilhouettePuzzle.h"
#include "src/kelLeaveDialog.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelQuitButton.h"
#include "tests/support/FinaleSteps.h"
#include "tests/support/GameKit.h"
#include "tests/support/JigsawDrags.h"
#include "tests/support/MenuSteps.h"
#include "tests/support/PointerEvents.h"
#include "tests/support/TestSupport.h"

using namespace kel;
using kel::test::GameKit;

namespace {

using A = kelApplication;
using O = kelFinaleObject;

class FinaleRoad : public kel::test::SampleDisplayTest {
protected:
    void startGame() { startGame(home.path()); }
    void startGame(const std::filesystem::path& dataHome) {
        GameKit::Setup setup;
        setup.dataHome = dataHome;
        game.emplace(setup);
        attachDisplay(app());
        ASSERT_TRUE(test::startToMainMenu(*game));
        finale.emplace(*game);
    }
    kelMirelune& app() { return game->app; }
    kelMirelunePlayerProfile& player() { return *app().profile; }
    void step() { finale->step(); }
    template <class Done>
    bool playUntil(Done done, int frames = 1800) {
        return finale->playUntil(done, frames);
    }
    void click(int x, int y) { finale->click(x, y); }
    // A new player whose last level is done: the next adventure is the finale.
    void playerAtTheFinale() {
        ASSERT_TRUE(test::createPlayerFromMenu(*game, "Fin"));
        player().isfinalpuzzle = true;
        player().isfinaljigsaw = true;
        ASSERT_TRUE(game->pressButton(u"adventureBtn"));
        ASSERT_TRUE(playUntil([&] { return app().currentScreen == Screen::FinalJigsaw && !app().fadeInProgress; }));
    }

    test::TempFolder home{"mirfinale"};
    std::optional<GameKit> game;
    std::optional<test::FinalePlayer> finale;
};

TEST_F(FinaleRoad, TheJigsawAndTheBalloonEndTheAdventure) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_NO_FATAL_FAILURE(playerAtTheFinale());
    ASSERT_NO_FATAL_FAILURE(test::playFinaleToEnd(*game));
    kelFinalPuzzle* puzzle = app().finalPuzzle;
    EXPECT_EQ(puzzle->state, kelFinalPuzzleState::Finished);
    EXPECT_TRUE(player().isunlimitedsafunlocked);
    EXPECT_TRUE(player().isunlimitedbonusunlocked);
    EXPECT_FALSE(player().isfinalpuzzle);
    EXPECT_FALSE(player().isfinaljigsaw);
    EXPECT_NE(game->savedFile("highscore.vke").find("Fin"), std::string::npos);
    ASSERT_TRUE(game->pressButton(u"endMissionMainMenuBtn"));
    ASSERT_TRUE(playUntil([&] { return app().activeScene == Scene::MainMenu && !app().fadeInProgress; }));
}

TEST_F(FinaleRoad, AQuitDuringTheFinaleLeadsBackToTheFinalJigsaw) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_NO_FATAL_FAILURE(playerAtTheFinale());
    ASSERT_NO_FATAL_FAILURE(finale->playFinalJigsaw());
    ASSERT_FALSE(player().isfinaljigsaw);
    ASSERT_TRUE(player().isfinalpuzzle);
    // The window closed: the quit is marked, then the player saved.
    kelQuitButton quit;
    quit.setApplication(&app());
    quit.onClick();
    ASSERT_TRUE(app().quit);
    game.reset();

    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_NE(app().profile, nullptr);
    EXPECT_TRUE(player().isfinaljigsaw);
    ASSERT_TRUE(game->pressButton(u"adventureBtn"));
    EXPECT_TRUE(playUntil([&] { return app().currentScreen == Screen::FinalJigsaw && !app().fadeInProgress; }));
}

// A player who left the game on the mission summary before the finale, the
// final jigsaw done and the hilltop or the plan saved as the finale's stage:
// going on, the finale opens on that stage alone, its button (the only thing there to press) leads
// to the balloon, and the balloon ends the adventure.
const struct SavedStage {
    std::int32_t stage;
    const char16_t* shown;
    const char16_t* button;
    const char* name;
} kSavedStages[] = {
    {kelFinalPuzzleStage::Stage1, u"stage1", u"signpost", "Hil"},
    {kelFinalPuzzleStage::Stage3, u"stage3", u"startbuilding", "Pla"},
};

TEST_F(FinaleRoad, ASavedFirstOrThirdStageLeadsByItsButtonToTheBalloonAndTheEnd) {
    for (const SavedStage& saved : kSavedStages) {
        SCOPED_TRACE(toUtf8(saved.shown));
        test::TempFolder own{"mirstage"};
        ASSERT_NO_FATAL_FAILURE(startGame(own.path()));
        ASSERT_TRUE(test::createPlayerFromMenu(*game, saved.name));
        player().isfinalpuzzle = true;
        player().isfinaljigsaw = false;
        player().finalpuzzle = saved.stage;
        player().ismissionsummary = true;
        ASSERT_TRUE(game->pressButton(u"adventureBtn"));
        ASSERT_TRUE(playUntil([&] { return finale->playing(); }));
        kelFinalPuzzle& puzzle = finale->puzzle();
        ASSERT_EQ(puzzle.stage, saved.stage);
        ASSERT_NE(puzzle.currentStage, nullptr);
        EXPECT_EQ(puzzle.currentStage->getId(), saved.shown);
        EXPECT_TRUE(puzzle.currentStage->hasFlags(xuiNodeFlags::Visible));
        for (const char16_t* other : {u"stage1", u"stage2", u"stage3"})
            if (xuiNode* n = game->find(other); n && n != puzzle.currentStage)
                EXPECT_FALSE(n->hasFlags(xuiNodeFlags::Render)) << toUtf8(other);
        kelFinalPuzzleObject* button = finale->stageButton();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getId(), saved.button);
        // Pressed off the button, the stage stays.
        finale->click(5, 5);
        EXPECT_EQ(puzzle.stage, saved.stage);

        ASSERT_NO_FATAL_FAILURE(finale->playOpeningStage());
        EXPECT_FALSE(puzzle.currentStage->getId() == saved.shown);
        xuiNode* left = game->find(saved.shown);
        ASSERT_NE(left, nullptr);
        EXPECT_FALSE(left->hasFlags(xuiNodeFlags::Render)) << "the stage left is hidden";
        ASSERT_NO_FATAL_FAILURE(finale->playBalloon());
        ASSERT_NO_FATAL_FAILURE(finale->waitForEndDialog());
        EXPECT_TRUE(player().isunlimitedsafunlocked);
        EXPECT_TRUE(player().isunlimitedbonusunlocked);
        EXPECT_FALSE(player().isfinalpuzzle);
        finale.reset();
        game.reset();
    }
}

}  // namespace

namespace {

// The silhouette stage of the sample's main document, its screen shown: the
// eight parts dragged out of its strip onto their shadows, the stage-1
// dialog once.
TEST_F(FinaleRoad, TheSilhouettesTakeEightDragsAndShowTheirDialogOnce) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_TRUE(test::createPlayerFromMenu(*game, "Sil"));
    app().gotoState(Screen::FinalSilhouette, true);
    ASSERT_TRUE(playUntil([&] { return app().activeScene == Scene::FinalSilhouette && !app().fadeInProgress && app().dialogState == 0; }));
    kelFinalSilhouettePuzzle* stage = app().finalSilhouettePuzzle;
    ASSERT_NE(stage->strip, nullptr);
    ASSERT_EQ(stage->strip->ring.size(), 8u);
    for (int placed = 0; placed < 8; ++placed) {
        kelFinalPuzzleScrollItemBox* strip = stage->strip;
        if (strip->shown.empty()) ASSERT_TRUE(game->pressButton(u"finalPuzzleArrowRight"));
        kelFinalPuzzleObject* o = strip->shown.front();
        const xuiRect r = o->getRect(true);
        click(r.x + r.w / 2, r.y + r.h / 2);
        ASSERT_EQ(o->state, kelFinalObjectState::Carried) << placed;
        const xuiRect place = o->placedImage->getRect(true);
        click(place.x + place.w / 2, place.y + place.h / 2);
        ASSERT_TRUE(o->placed) << placed;
        game->advance(10);
    }
    game->advance(20);
    EXPECT_EQ(stage->silhouetteState, kelFinalSilhouettePuzzle::Told);
    ASSERT_TRUE(playUntil([&] { return GameKit::dialogState(app().finalPuzzleCompleteStage1Dlg) == kelDialogOpenState::Open; }, 100)) << GameKit::dialogState(app().finalPuzzleCompleteStage1Dlg);
    EXPECT_EQ(stage->silhouetteState, kelFinalSilhouettePuzzle::Told);
    EXPECT_EQ(player().finalpuzzle, 1);
}

}  // namespace
