/*
 * Plays a tile-turning puzzle on a 2 x 2 board through pointer events and timed updates, and
 * checks angles, drawing order, score and the single completion signal. The fixture builds
 * picture, mask and level data before each test, but most tests call setUp themselves, since some
 * first change the generator or take the score keeper away. A press begins a turn, the following
 * frames carry it out, and the frame that ends it settles rows, columns and score. The mask cut is
 * static and is checked without a set-up game.
 */
#include "src/kelTileRotGame.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/xuiUpdateTraversal.h"
#include "src/kelScore.h"
#include "src/kelTileRotGameObject.h"
#include "src/kelTileRotGameObjects.h"
#include "tests/support/CountingApplication.h"
#include "tests/support/PointerEvents.h"
#include "tests/support/TestPictures.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TileGameTree.h"

using namespace kel;

namespace {

// A 70 x 50 picture at (200, 100) whose pixel (x, y) holds x and y; a 2 x 2
// grid of 20 x 16 tiles starting at (5, 3) in it, cut through the region at
// (4, 2) of a 30 x 20 mask that is clear on its diagonal.
struct TileRotFixture : ::testing::Test {
    static constexpr int kX = 200, kY = 100;

    // x goes in the second byte and y in the lowest. Both stay below 256 here, so no two pixels
    // share a value and a cut shifted by one pixel shows.
    static std::uint32_t pixelAt(int x, int y) { return 0xff000000u | (x << 8) | y; }
    // Off the diagonal the values run from 41 at (0, 1) to 204 at (29, 18), so they fit a byte and
    // lie well above the threshold of 10; only the diagonal drops out.
    static std::uint8_t coverage(int x, int y) { return x == y ? 0 : std::uint8_t(40 + x * 5 + y); }

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(test::startDisplayLibrary(true));
        pictureTexture = test::solidTexture(70, 50, 0);
        maskTexture = test::solidTexture(30, 20, 0);
        ASSERT_NE(pictureTexture->getTexture(), nullptr);
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 70; ++x) test::texturePixel(pictureTexture->getTexture(), x, y) = pixelAt(x, y);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x)
                test::texturePixel(maskTexture->getTexture(), x, y) = 0x12345600u | coverage(x, y);

        game.setRect(0, 0, 1024, 620, false);
        picture = test::addLevelPicture(game, u"minigame_gate", pictureTexture.get(), xuiRect(kX, kY, 70, 50));

        auto level = std::make_unique<kelTileRotGameObjects>();
        level->rows = level->columns = 2;
        level->blockW = 20;
        level->blockH = 16;
        // The grid ends at 5 + 2 * 20 = 45 and 3 + 2 * 16 = 35, inside the 70 x 50 picture, which
        // leaves a border where a press must do nothing.
        level->tileX = 5;
        level->tileY = 3;
        level->maskX = 4;
        level->maskY = 2;
        level->mask = maskTexture.get();
        level->addChild(test::tileBoard({u"tile_select", u"tile_background_overlay"}, {4, 4, 4}));
        // The game takes ownership in the next step, so the plain pointer has to be kept before
        // the move.
        levelNode = level.get();
        game.addChild(std::move(level));
        game.setLevelData(levelNode);

        score.constants.kTileRotationInPlace = 50;
        game.scoreKeeper = &score;
        game.setApplication(&app);
        game.random = [] { return 0.25f; };  // every tile starts at 90
    }

    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) xuiUpdateTraversal(0.033f).traverse(&game);
    }
    // A press on the cell's centre, then the frames of the turn.
    bool turn(std::int32_t cell, bool left) {
        // Cell 3, for example, is pressed at (235, 127): column 1 and row 1 of the grid whose
        // corner is at (205, 103).
        const int x = kX + 5 + (cell % 2) * 20 + 10, y = kY + 3 + (cell / 2) * 16 + 8;
        game.handleEvent(test::motion(x, y));
        // Value 1 turns by -90 and value 4 by +90, so a tile at 90 is upright after one left press
        // or after three right ones.
        const bool taken = game.handleEvent(test::down(x, y, left ? 1 : 4));
        // Eight frames make 0.264 s, longer than a quarter turn lasts. They also run when the
        // press was refused, so the result is kept beforehand.
        frames(8);
        return taken;
    }

    // Declared before the game so that they are destroyed after it: the level data holds a plain
    // pointer to the mask.
    std::unique_ptr<xuiTexture> pictureTexture, maskTexture;
    kelTileRotGame game;
    xuiImage* picture = nullptr;
    kelTileRotGameObjects* levelNode = nullptr;
    kelScore score;
    test::CountingApplication app;
};

TEST_F(TileRotFixture, TilesAreCutThroughTheMaskPixelForPixel) {
    std::vector<std::unique_ptr<xuiTexture>> cuts;
    for (std::int32_t cell = 0; cell < 4; ++cell) {
        const int tx = 5 + (cell % 2) * 20, ty = 3 + (cell / 2) * 16;
        auto cut = kelTileRotGame::cutMaskedTile(pictureTexture.get(), maskTexture.get(), tx, ty, 20, 16, 4, 2);
        ASSERT_NE(cut, nullptr);
        gfTexture* t = cut->getTexture();
        ASSERT_EQ(t->width, 20);
        ASSERT_EQ(t->height, 16);
        for (int i = 0; i < 16; ++i) {
            for (int j = 0; j < 20; ++j) {
                // The mask region stays at (4, 2) for every cell while the picture corner moves.
                // The first pixel has coverage 40 + 4 * 5 + 2 = 62, and pixel (0, 2) falls on the
                // clear diagonal.
                const std::uint8_t c = coverage(4 + j, 2 + i);
                const std::uint32_t expected = c > 10 ? (pixelAt(tx + j, ty + i) & 0x00ffffffu) | (std::uint32_t(c) << 24) : 0;
                ASSERT_EQ(test::texturePixel(t, j, i), expected) << cell << " at " << j << "," << i;
            }
        }
    }
    // A rectangle reaching past the picture's right and bottom edges.
    auto edge = kelTileRotGame::cutMaskedTile(pictureTexture.get(), maskTexture.get(), 60, 40, 20, 16, 4, 2);
    // From (60, 40) only ten columns and ten rows lie in the picture, so (9, 9) is the last pixel
    // with content and takes its alpha from mask (13, 11), which is 116. Column 10 and row 10 must
    // be clear.
    EXPECT_EQ(test::texturePixel(edge->getTexture(), 9, 9), (pixelAt(69, 49) & 0xffffffu) | (std::uint32_t(coverage(13, 11)) << 24));
    EXPECT_EQ(test::texturePixel(edge->getTexture(), 10, 0), 0u);
    EXPECT_EQ(test::texturePixel(edge->getTexture(), 0, 10), 0u);
}

TEST_F(TileRotFixture, SetUpTurnsEveryTileAndPlacesItsDecorations) {
    game.random = [] { return 1.0f; };  // a whole turn is upright: drawn again for ever, then a quarter
    game.setUp(u"gate");
    ASSERT_EQ(game.tileCount(), 4);
    for (std::int32_t cell = 0; cell < 4; ++cell) {
        kelTileRotGameObject* tile = game.tileOn(cell);
        EXPECT_EQ(tile->angle, 90.0f);
        EXPECT_EQ(tile->homeX, kX + 5 + (cell % 2) * 20);
        EXPECT_EQ(tile->homeY, kY + 3 + (cell / 2) * 16);
        EXPECT_EQ(tile->getRect(false).x, tile->homeX - 1);  // not square at 90
        ASSERT_NE(tile->overlay, nullptr);
        // The overlay does not turn with its tile, so it sits exactly on the home position without
        // the one-pixel shift.
        EXPECT_EQ(tile->overlay->getRect(false).x, tile->homeX);
    }
    EXPECT_FALSE(game.selectionFrame->hasFlags(xuiNodeFlags::Render));
}

TEST_F(TileRotFixture, RowsAndColumnsCompleteAndThePuzzleEndsOnce) {
    game.setUp(u"gate");
    EXPECT_TRUE(turn(0, true));  // 90 -> 0, row and column still open
    EXPECT_EQ(game.tileOn(0)->angle, 0.0f);
    EXPECT_TRUE(game.tileOn(0)->hasFlags(xuiNodeFlags::Render));
    EXPECT_EQ(score.total, 0);
    // Cell 1 right three times: 180, 270, 360: the top row is whole.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(turn(1, false));
    EXPECT_EQ(game.tileOn(1)->angle, 360.0f);
    // The score is given once for the turn that completes a line, not once for each of its two
    // tiles.
    EXPECT_EQ(score.total, 50);
    for (std::int32_t cell : {0, 1}) EXPECT_FALSE(game.tileOn(cell)->hasFlags(xuiNodeFlags::Render));
    EXPECT_FALSE(turn(0, true)) << "a done tile no longer turns";
    // Cell 3 still stands at 90, so the bottom row is open; cell 0 counts for the column although
    // it is already done.
    EXPECT_TRUE(turn(2, true));  // its column with 0 is whole
    EXPECT_EQ(score.total, 100);
    EXPECT_EQ(app.completions, 0);
    EXPECT_TRUE(turn(3, true));  // row and column at once: one score
    EXPECT_EQ(score.total, 150);
    EXPECT_EQ(game.rules().state(), kelTileRotRules::State::Solved);
    EXPECT_FALSE(game.backgroundOverlay->hasFlags(xuiNodeFlags::Render));
    // 61 frames are 2.013 s, just past the two-second wait between the last tile and the
    // completion signal.
    frames(61);
    EXPECT_EQ(app.completions, 1);
    // A skip after the end must not start the wait again; 3.3 s more would bring out a second
    // signal.
    game.solve();
    frames(100);
    EXPECT_EQ(app.completions, 1);
}

TEST_F(TileRotFixture, ATurningTileIsDrawnBeneathAndGoesBackToItsPlace) {
    game.setUp(u"gate");
    const int x = kX + 5 + 20 + 10, y = kY + 3 + 8;
    ASSERT_TRUE(game.handleEvent(test::down(x, y)));
    // The first child is drawn first, so the turning tile's corners pass under its neighbours.
    EXPECT_EQ(game.objects->indexOfChild(game.tileOn(1)), 0);
    EXPECT_FALSE(game.handleEvent(test::down(kX + 15, kY + 11))) << "one tile turns at a time";
    // 0.066 s is well short of a quarter turn, so the angle must lie strictly between start and
    // end.
    frames(2);
    EXPECT_GT(game.tileOn(1)->angle, 0.0f);
    EXPECT_LT(game.tileOn(1)->angle, 90.0f);
    frames(6);
    EXPECT_EQ(game.tileOn(1)->angle, 0.0f);
    EXPECT_EQ(game.objects->indexOfChild(game.tileOn(1)), 1 + 4) << "after the four made in the data";
    EXPECT_EQ(game.tileOn(1)->getRect(false).x, game.tileOn(1)->homeX);
}

TEST_F(TileRotFixture, SkipMidTurnShowsThePictureAndPointsOutsideDoNothing) {
    game.setUp(u"gate");
    EXPECT_FALSE(game.handleEvent(test::down(kX + 2, kY + 2)));   // in the picture, left of the grid
    EXPECT_FALSE(game.handleEvent(test::down(kX + 80, kY + 10)));  // right of the picture
    ASSERT_TRUE(game.handleEvent(test::down(kX + 15, kY + 11)));
    // The skip arrives while tile 0 is still turning, and has to put that tile in place along with
    // the three untouched ones.
    game.solve();
    for (std::int32_t cell = 0; cell < 4; ++cell) EXPECT_TRUE(game.tileOn(cell)->inPlace);
    frames(70);
    EXPECT_FLOAT_EQ(picture->getAlpha(), 1.0f);
    EXPECT_EQ(app.completions, 1);
}

TEST_F(TileRotFixture, WithoutAScoreKeeperOrPictureNothingIsSetUp) {
    game.scoreKeeper = nullptr;
    game.setUp(u"gate");
    EXPECT_EQ(game.tileCount(), 0);
    game.scoreKeeper = &score;
    // The failed attempts leave the game usable: the later call with the right name still makes
    // four tiles.
    game.setUp(u"missing");
    EXPECT_EQ(game.tileCount(), 0);
    EXPECT_FALSE(game.handleEvent(test::down(kX + 15, kY + 11)));
    game.setUp(u"gate");
    EXPECT_EQ(game.tileCount(), 4);
    game.releaseTiles();
    EXPECT_EQ(game.tileCount(), 0);
    // Releasing removes the tiles that setUp made and leaves the four children that came with the
    // level data.
    EXPECT_EQ(game.objects->childCount(), 4);
}

}  // namespace
