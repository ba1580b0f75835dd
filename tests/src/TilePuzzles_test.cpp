// The two tile puzzles in the real game on the sample data: a new player
// made through the menu, the campaign's tile-swap and tile-rotation levels
// begun as the solve-puzzle button begins them, every notice closed by its
// button, the tiles pressed through the application's event path, and the
// hint, pause and skip buttons of the panel pressed as a player would.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "src/kelLeaveDialog.h"
#include "src/kelLevel.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelMissionLevels.h"
#include "src/kelScore.h"
#include "tests/support/GameKit.h"
#include "tests/support/MenuSteps.h"
#include "tests/support/TilePuzzlePlay.h"

using namespace kel;
using kel::test::GameKit;

namespace {

using A = kelApplication;

class TilePuzzles : public kel::test::SampleDisplayTest {
protected:
    void SetUp() override {
        SampleDisplayTest::SetUp();
        if (IsSkipped()) return;
        game.emplace();
        attachDisplay(app());
        ASSERT_TRUE(test::startToMainMenu(*game));
        ASSERT_TRUE(test::createPlayerFromMenu(*game, "Tess"));
        ASSERT_TRUE(game->pressButton(u"adventureBtn"));
        // The map's first notices closed by their buttons.
        ASSERT_TRUE(test::runUntil(*game, [&] {
            if (app().activeScene != 2 || app().fadeInProgress) return false;
            if (open(&A::startMissionDlg)) game->press(u"startmissiondlg");
            else if (open(&A::howToPlayGameDlg)) game->pressButton(u"howToPlayMapOkBtn");
            return app().dialogState == 0;
        }));
    }

    kelMirelune& app() { return game->app; }
    bool open(kelLeaveDialog* A::*dialog) { return GameKit::dialogState(app().*dialog) == kelDialogOpenState::Open; }

    // The campaign's level whose puzzle is that file begun at its puzzle, its
    // how-to-play notice closed; the puzzle then takes presses.
    void beginPuzzle(std::u16string_view file, kelLeaveDialog* A::*howToPlay, const char16_t* okButton) {
        ASSERT_NE(app().levelList, nullptr);
        kelLevel* entry = nullptr;
        std::int32_t level = 0;
        while (!entry && app().levelList->levelAt(level)) {
            auto* candidate = dynamic_cast<kelLevel*>(app().levelList->levelAt(level++));
            if (candidate && candidate->minigame == file) entry = candidate;
        }
        ASSERT_NE(entry, nullptr);
        app().profile->level = level;
        nextLevel = level + 1;
        app().currentLevel = entry;
        app().startLevelMiniGame();
        ASSERT_TRUE(test::runUntil(*game, [&] { return open(howToPlay) && !app().fadeInProgress; }));
        ASSERT_TRUE(game->pressButton(okButton));
        ASSERT_TRUE(test::runUntil(*game, [&] { return test::takesInput(app()); }));
    }

    // One frame; the notices of play closed by their buttons.
    void step() {
        game->advance();
        if (!app().fadeInProgress && open(&A::skipPuzzleDlg)) game->pressButton(u"skipPuzzleYesBtn");
    }

    std::optional<GameKit> game;
    std::int32_t nextLevel = 0;  // the level after the one begun
};

TEST_F(TilePuzzles, TheTileSwapLevelPlaysToItsClueByPresses) {
    ASSERT_NO_FATAL_FAILURE(beginPuzzle(u"lighthouse.tgl", &A::howToPlayTileGameDlg, u"howToPlayTileGameOkBtn"));
    ASSERT_EQ(app().activeScene, 6);
    kelTileGame* tiles = app().tileGame;
    ASSERT_EQ(tiles->tileCount(), 12);
    EXPECT_TRUE(tiles->getParent()->hasFlags(xuiNodeFlags::Render | xuiNodeFlags::Events)) << "its screen is shown";
    for (std::int32_t cell = 0; cell + 1 < 12; ++cell) EXPECT_NE(tiles->tileOn(cell)->homeIndex, cell);

    // A hint pressed while a swap moves costs nothing until it shows.
    const std::int32_t total = app().score->total;
    const std::int32_t home = tiles->rules().homeOf(0);
    test::pressAt(app(), tiles->tileOn(0));
    test::pressAt(app(), tiles->tileOn(home));
    EXPECT_EQ(tiles->rules().state(), kelTileSwapRules::State::Swapping);
    ASSERT_TRUE(game->press(u"hintbutton"));
    EXPECT_EQ(app().score->total, total);
    ASSERT_TRUE(test::runUntil(*game, [&] { return tiles->rules().state() == kelTileSwapRules::State::Hint; }));
    const std::int32_t arrived = tiles->rules().homeOf(0) == 0 ? 2 : 1;
    EXPECT_EQ(app().score->total,
              std::max(0, total + arrived * app().score->constants.kTileGameTileSwap - app().score->constants.kHintPenalty))
        << "the swap scored, then the hint's penalty";
    ASSERT_TRUE(test::runUntil(*game, [&] { return tiles->rules().state() == kelTileSwapRules::State::Play; }));

    // Paused, the tiles take no press; resumed, they do.
    ASSERT_TRUE(game->press(u"pausebutton"));
    game->advance();  // the released button, drawn, runs its click
    ASSERT_TRUE(app().gamePaused);
    std::int32_t cell = 0;
    while (tiles->rules().isHome(cell)) ++cell;
    test::pressAt(app(), tiles->tileOn(cell));
    EXPECT_EQ(tiles->rules().state(), kelTileSwapRules::State::Play);
    app().resumeGame();  // as the window's coming back does
    ASSERT_FALSE(app().gamePaused);
    game->advance();
    test::pressAt(app(), tiles->tileOn(cell));
    EXPECT_EQ(tiles->rules().state(), kelTileSwapRules::State::Chosen);
    test::pressAt(app(), tiles->tileOn(tiles->rules().homeOf(cell)));

    ASSERT_TRUE(test::playTileSwap(app(), [&] { step(); }));
    ASSERT_TRUE(test::runUntil(*game, [&] { return open(&A::clueFoundDlg); }));
    EXPECT_EQ(app().profile->level, nextLevel) << "the level ended once";
    game->advance(120);
    EXPECT_EQ(app().profile->level, nextLevel);
}

TEST_F(TilePuzzles, TheTileRotationLevelPlaysToItsClueByPresses) {
    ASSERT_NO_FATAL_FAILURE(beginPuzzle(u"garden.trg", &A::howToPlayTileRotGameDlg, u"howToPlayTileRotGameOkBtn"));
    ASSERT_EQ(app().activeScene, 7);
    kelTileRotGame* tiles = app().tileRotGame;
    ASSERT_EQ(tiles->tileCount(), 12);
    for (std::int32_t cell = 0; cell < 12; ++cell) EXPECT_FALSE(kelTileRotRules::upright(tiles->rules().angle(cell)));
    // The cut keeps the picture inside the rounded mask and clears its corners.
    gfTexture* cut = tiles->tileOn(5)->getTexture()->getTexture();
    ASSERT_NE(cut, nullptr);
    auto alphaAt = [&](int x, int y) {
        return (reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(cut->pixels) + y * cut->pitch)[x]) >> 24;
    };
    EXPECT_EQ(alphaAt(60, 60), 255u);
    EXPECT_EQ(alphaAt(0, 0), 0u);

    const std::int32_t total = app().score->total;
    ASSERT_TRUE(test::playTileRotation(app(), [&] { step(); }));
    EXPECT_GT(app().score->total, total);
    ASSERT_TRUE(test::runUntil(*game, [&] { return open(&A::clueFoundDlg); }));
    EXPECT_EQ(app().profile->level, nextLevel);
}

TEST_F(TilePuzzles, SkippingThePuzzleEndsItsLevelOnce) {
    ASSERT_NO_FATAL_FAILURE(beginPuzzle(u"garden.trg", &A::howToPlayTileRotGameDlg, u"howToPlayTileRotGameOkBtn"));
    ASSERT_TRUE(game->pressButton(u"pdaSkipBtn"));
    ASSERT_TRUE(test::runUntil(*game, [&] {
        step();
        return open(&A::clueFoundDlg);
    }));
    EXPECT_EQ(app().tileRotGame->finishCount(), 1);
    EXPECT_EQ(app().profile->level, nextLevel);
    game->advance(120);
    EXPECT_EQ(app().profile->level, nextLevel);
}

}  // namespace
