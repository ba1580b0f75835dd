/*
 * Plays a picture puzzle of four swapped tiles from set-up to completion. The fixture makes a
 * picture whose pixels hold their own coordinates, so a tile can be traced to the cell it was cut
 * from wherever the shuffle puts it. A test seeds the random numbers through setUp(), then presses
 * cells or asks for a hint or a solve, and runs frames() to let swaps, blinking and fades go on.
 * Since the start depends on the seed, expected scores are worked out from the tiles' homes and
 * not written as fixed sums.
 */
#include "src/kelTileGame.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/nblPath.h"
#include "engine/xuiUpdateTraversal.h"
#include "src/kelScore.h"
#include "src/kelTileGameObject.h"
#include "src/kelTileGameObjects.h"
#include "tests/support/CountingApplication.h"
#include "tests/support/PointerEvents.h"
#include "tests/support/TestPictures.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TileGameTree.h"

using namespace kel;

namespace {

// An 80 x 60 picture at (100, 50) whose pixel (x, y) holds x and y, cut
// into 2 x 2 tiles of 40 x 30; frames 2 pixels out from a tile's corner.
struct TileGameFixture : ::testing::Test {
    static constexpr int kX = 100, kY = 50, kW = 80, kH = 60;

    void SetUp() override {
        // A fatal failure inside a helper only returns from the helper, so it is passed on here;
        // without it the set-up would go on to make textures with no display library.
        ASSERT_NO_FATAL_FAILURE(test::startDisplayLibrary(true));
        pictureTexture = test::solidTexture(kW, kH, 0);
        gfTexture* t = pictureTexture->getTexture();
        ASSERT_NE(t, nullptr);
        // x goes in the second lowest byte and y in the lowest. Both are under 256 and cannot run
        // into each other: pixel (41, 31) is 0xff00291f.
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) test::texturePixel(t, x, y) = 0xff000000u | (x << 8) | y;

        game.setRect(0, 0, 1024, 620, false);
        picture = test::addLevelPicture(game, u"minigame_sea", pictureTexture.get(), xuiRect(kX, kY, kW, kH));
        // Anything but 1, so that the set-up can be seen to leave it alone and the fade at the end
        // has some way to go.
        picture->setAlpha(0.25f);

        auto level = std::make_unique<kelTileGameObjects>();
        level->rows = level->columns = 2;
        level->ox = level->oy = -2;
        // One overlay too many.
        level->addChild(test::tileBoard({u"tile_select", u"tile_selected"}, {0, 0, 5}));
        // The address is taken before the node moves into the game, which owns it from then on.
        levelNode = level.get();
        game.addChild(std::move(level));
        game.setLevelData(levelNode);

        // Amounts of different size let one total show what was charged: 1093 can only be one tile
        // home and one hint.
        score.constants.kTileGameTileSwap = 100;
        score.constants.kHintPenalty = 7;
        score.total = 1000;
        game.scoreKeeper = &score;
        game.setApplication(&app);
    }

    // The seed must come first, because the shuffle takes place inside the game's setUp.
    void setUp(std::uint32_t seed = 1) {
        crtSrand(seed);
        game.setUp(u"sea");
    }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) xuiUpdateTraversal(0.033f).traverse(&game);
    }
    // Cells count along the rows, so cell 3 is column 1 of row 1 and its centre is (160, 95).
    xuiPoint centre(std::int32_t cell) const {
        return {kX + (cell % 2) * 40 + 20, kY + (cell / 2) * 30 + 15};
    }
    void click(std::int32_t cell) {
        const xuiPoint p = centre(cell);
        game.handleEvent(test::motion(p.x, p.y));
        game.handleEvent(test::down(p.x, p.y));
    }
    // Swaps two cells and runs frames until the swap has ended.
    void swap(std::int32_t a, std::int32_t b) {
        click(a);
        click(b);
        // The limit keeps a swap that never ends from hanging the test; the checks after it then
        // fail on the state instead.
        for (int i = 0; i < 60 && game.rules().state() == kelTileSwapRules::State::Swapping; ++i) frames();
    }
    // A tile keeps its homeIndex wherever it goes, while the cell it is on changes. Gives -1 when
    // no tile has that home, as when the game has no tiles.
    std::int32_t cellOfTile(std::int32_t home) const {
        for (std::int32_t c = 0; c < game.tileCount(); ++c)
            if (game.tileOn(c)->homeIndex == home) return c;
        return -1;
    }
    // A tile that has come home is no longer rendered, so during play this is the number of tiles
    // still out of place.
    std::int32_t shownTiles() const {
        std::int32_t n = 0;
        for (std::int32_t c = 0; c < game.tileCount(); ++c) n += game.tileOn(c)->hasFlags(xuiNodeFlags::Render);
        return n;
    }

    // Declared before the game, and so destroyed after it, since the picture node in the game's
    // tree uses this texture.
    std::unique_ptr<xuiTexture> pictureTexture;
    kelTileGame game;
    xuiImage* picture = nullptr;
    kelTileGameObjects* levelNode = nullptr;
    kelScore score;
    test::CountingApplication app;
};

TEST_F(TileGameFixture, TilesAreTheirCellsOfThePictureShuffledOverTheGrid) {
    setUp();
    ASSERT_EQ(game.tileCount(), 4);
    EXPECT_EQ(picture->getAlpha(), 0.25f);
    for (std::int32_t cell = 0; cell < 4; ++cell) {
        kelTileGameObject* tile = game.tileOn(cell);
        const std::int32_t home = tile->homeIndex;
        // Cells 0 to 2 never start with their own tile, but the last one may. Other tests rely on
        // this when they press cells 0 and 1 straight after set-up.
        if (cell < 3) EXPECT_NE(home, cell);
        ASSERT_NE(tile->getTexture(), nullptr);
        gfTexture* t = tile->getTexture()->getTexture();
        EXPECT_EQ(t->width, 40);
        EXPECT_EQ(t->height, 30);
        const int hx = (home % 2) * 40, hy = (home / 2) * 30;
        // The four corners and one point inside show that the tile was cut at the right place and
        // in full. For home 3 the corner (0, 0) must hold x 40 and y 30.
        for (auto [x, y] : {std::pair{0, 0}, {39, 0}, {0, 29}, {39, 29}, {17, 11}})
            EXPECT_EQ(test::texturePixel(t, x, y), 0xff000000u | ((hx + x) << 8) | (hy + y)) << home;
        const xuiRect r = tile->getRect(false);
        EXPECT_EQ(r, xuiRect(kX + (cell % 2) * 40, kY + (cell / 2) * 30, 40, 30));
        EXPECT_NE(tile->overlay, nullptr);
        EXPECT_EQ(tile->overlay->getRect(false).x, r.x - 2);
    }
}

TEST_F(TileGameFixture, PlayedToTheEndScoresEveryTileAndCompletesOnce) {
    setUp(3);
    // Only cell 3 can be home from the start, and such a tile earns nothing. The final total is
    // therefore 1400, or 1300 if it was.
    const std::int32_t startedHome = game.rules().isHome(3);
    for (std::int32_t home = 0; home < 4; ++home) {
        // A tile on its own cell cannot be chosen, so trying to swap it would leave the second
        // press as a first choice.
        if (game.rules().isHome(home)) continue;
        swap(cellOfTile(home), home);
    }
    EXPECT_EQ(score.total, 1000 + 100 * (4 - startedHome));
    EXPECT_EQ(game.rules().state(), kelTileSwapRules::State::Solved);
    EXPECT_EQ(shownTiles(), 0);
    frames(46);  // the picture fades to 1 over 1.5 s
    EXPECT_FLOAT_EQ(picture->getAlpha(), 1.0f);
    EXPECT_EQ(app.completions, 0);
    // Completion comes some time after the picture is fully shown, not in the same frame.
    frames(20);
    EXPECT_EQ(app.completions, 1);
    game.solve();  // a skip afterwards
    frames(100);
    EXPECT_EQ(app.completions, 1);
}

TEST_F(TileGameFixture, SwapMovesBothTilesAndRaisesThemAboveTheRest) {
    setUp();
    click(0);
    EXPECT_EQ(game.rules().state(), kelTileSwapRules::State::Chosen);
    EXPECT_TRUE(game.chosenMarker->hasFlags(xuiNodeFlags::Render));
    EXPECT_EQ(game.chosenMarker->getRect(false).x, kX - 2);
    click(1);
    // While the swap runs, tileOn() still gives each tile at its old cell, so a is the one leaving
    // cell 0 for the right.
    kelTileGameObject* a = game.tileOn(0);
    kelTileGameObject* b = game.tileOn(1);
    EXPECT_EQ(a->getParent(), levelNode);
    EXPECT_EQ(b->getParent(), levelNode);
    EXPECT_FALSE(game.chosenMarker->hasFlags(xuiNodeFlags::Render));
    // The tiles are 40 pixels apart, which makes the move about 0.435 s. Five frames are 0.165 s,
    // part of the way, and the thirty after them go well past the end.
    EXPECT_NEAR(a->move.seconds, 0.45f * (1.0f - 40.0f / 1176.0f), 1e-5f);
    frames(5);
    EXPECT_GT(a->getRect(false).x, kX);
    EXPECT_LT(b->getRect(false).x, kX + 40);
    frames(30);
    EXPECT_EQ(game.tileOn(0), b);
    EXPECT_EQ(game.tileOn(1), a);
    EXPECT_EQ(a->getRect(false).x, kX + 40);
    EXPECT_EQ(a->getParent(), game.objects);
    EXPECT_EQ(a->overlay->getParent(), game.overlays);
}

TEST_F(TileGameFixture, PressesOnHomeTilesAndOutsideThePictureDoNothing) {
    setUp();
    // The points lie one pixel left of the picture, at its right edge and at its bottom edge. The
    // last two are just outside, as the area ends before kX + kW and kY + kH.
    const xuiPoint outside[] = {{kX - 1, kY + 5}, {kX + kW, kY + 5}, {kX + 5, kY + kH}};
    for (xuiPoint p : outside) EXPECT_FALSE(game.handleEvent(test::down(p.x, p.y)));
    // Bring one tile home, then press it.
    const std::int32_t from = cellOfTile(0);
    swap(from, 0);
    ASSERT_TRUE(game.rules().isHome(0));
    EXPECT_FALSE(game.handleEvent(test::down(centre(0).x, centre(0).y)));
    EXPECT_EQ(game.rules().state(), kelTileSwapRules::State::Play);
    EXPECT_FALSE(game.handleEvent(test::down(centre(1).x, centre(1).y, 4)));  // the right button
}

TEST_F(TileGameFixture, HintDuringASwapShowsAfterItAndChargesOnlyThen) {
    setUp();
    // Counted before the swap: the tile on cell 0 scores if its home is 1, and the one on cell 1
    // if its home is 0, so none, one or both can arrive.
    const std::int32_t arrived = (game.rules().homeOf(0) == 1) + (game.rules().homeOf(1) == 0);
    click(0);
    click(1);
    game.showHint();
    EXPECT_EQ(score.total, 1000) << "no hint shows yet";
    EXPECT_EQ(game.rules().state(), kelTileSwapRules::State::Swapping);
    for (int i = 0; i < 40 && game.rules().state() == kelTileSwapRules::State::Swapping; ++i) frames();
    EXPECT_EQ(game.rules().state(), kelTileSwapRules::State::Hint);
    EXPECT_EQ(score.total, 1000 + 100 * arrived - 7);
    // It blinks, then play goes on with the frame back.
    const std::int32_t blinking = game.rules().hintCell(1);
    frames(5);
    EXPECT_LT(game.tileOn(blinking)->getAlpha(), 1.0f);
    frames(60);
    EXPECT_EQ(game.rules().state(), kelTileSwapRules::State::Play);
    EXPECT_EQ(game.tileOn(blinking)->getAlpha(), 1.0f);
    EXPECT_TRUE(game.selectionFrame->hasFlags(xuiNodeFlags::Update | xuiNodeFlags::Render));
}

TEST_F(TileGameFixture, HintWithTwoTilesLeftBlinksExactlyThoseAndAWholePictureCostsNothing) {
    // A start with all four tiles in one ring: each swap home brings one
    // tile home until two are left.
    auto ring = [&] {
        // This holds for a tile at home and for two tiles that have each other's place. With four
        // tiles, ruling out both leaves a single ring of all four.
        for (std::int32_t c = 0; c < 4; ++c)
            if (game.rules().homeOf(game.rules().homeOf(c)) == c) return false;
        return true;
    };
    // Which seeds give a ring depends on the random numbers, so they are tried in turn, and the
    // assertion after the loop tells if none did.
    for (std::uint32_t seed = 1; seed < 100; ++seed) {
        setUp(seed);
        if (ring()) break;
    }
    ASSERT_TRUE(ring());
    // Each swap takes one tile out of the ring, four to three to two, and the last two hold each
    // other's places.
    swap(cellOfTile(0), 0);
    swap(cellOfTile(1), 1);
    ASSERT_EQ(shownTiles(), 2);
    const std::int32_t before = score.total;
    // Repeated because a hint draws its tiles. With two left there is no choice, so each draw must
    // give both. Every request costs 7, even while the last hint still blinks.
    for (int i = 0; i < 5; ++i) {
        game.showHint();
        std::int32_t cells[2] = {game.rules().hintCell(0), game.rules().hintCell(1)};
        EXPECT_FALSE(game.rules().isHome(cells[0]));
        EXPECT_FALSE(game.rules().isHome(cells[1]));
        EXPECT_NE(cells[0], cells[1]);
    }
    EXPECT_EQ(score.total, before - 5 * 7);
    game.solve();
    game.showHint();
    EXPECT_EQ(score.total, before - 5 * 7);
}

TEST_F(TileGameFixture, WithoutItsPictureTheGameIgnoresInputAndASkipStillCompletes) {
    game.setUp(u"missing");
    EXPECT_EQ(game.tileCount(), 0);
    EXPECT_FALSE(game.handleEvent(test::down(centre(0).x, centre(0).y)));
    // With no tiles to put in place, the solve must still lead to completion, or a level without
    // its picture could not be left by a skip.
    game.solve();
    frames(70);
    EXPECT_EQ(app.completions, 1);
}

TEST_F(TileGameFixture, ReleaseDeletesTheTiles) {
    setUp();
    click(0);
    click(1);  // two tiles raised mid-swap
    // In mid-swap the two tiles and their overlays hang from the level node instead of their usual
    // parents, so the release has to deal with them there too.
    game.releaseTiles();
    EXPECT_EQ(game.tileCount(), 0);
    EXPECT_EQ(game.objects->childCount(), 0);
    // The one child left is the board that holds the tiles and overlays.
    EXPECT_EQ(levelNode->childCount(), 1) << "the raised overlays went back";
    EXPECT_EQ(game.overlays->childCount(), 5);
    // Nothing is left to move, and a set-up that finds no picture plays nothing.
    EXPECT_EQ(game.rules().state(), kelTileSwapRules::State::Idle);
    game.setUp(u"missing");
    // Enough frames for a swap to have run its course, had one been left over from before the
    // release.
    frames(20);
    EXPECT_FALSE(game.handleEvent(test::down(centre(0).x, centre(0).y)));
    EXPECT_EQ(app.completions, 0);
}

}  // namespace
