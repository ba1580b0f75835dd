/*
 * Checks how a mahjong tile draws its layers, answers hits, fades, pulses and reads its
 * attributes. For drawing, the layers differ in colour and place within one row of 8 pixels, so a
 * short string of letters tells which were drawn and which lie on top. Motion is driven by calling
 * update with chosen steps, with no clock. The tile's state and its free, selected and highlighted
 * flags together decide what shows, so the drawing tests change them step by step on one tile.
 */
#include "src/kelMahjongGameTilePiece.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/xuiRenderContext.h"
#include "engine/xuiTexture.h"
#include "src/kelMahjongGameBoard.h"
#include "tests/support/GameDocument.h"
#include "tests/support/TestPictures.h"
#include "tests/support/TestSupport.h"

using namespace kel;

namespace {

// A tile 8 x 1 pixels whose every layer paints a column of its own, drawn
// through the display library onto black: "s" shadow, "b" base, "f" face,
// "d" shade (darker), "h" highlight.
class TileDrawing : public ::testing::Test {
protected:
    // Runs once for the suite, before the fixture's members create their textures.
    static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(test::startDisplayLibrary(true)); }
    // The tile holds plain pointers to pictures the fixture owns. The face is drawn at tileOffsetX
    // - tileBackOffsetX, 3 - 1 = 2. The flag free must be set here, since a tile that is not free
    // is drawn shaded.
    void SetUp() override {
        tile.shadowTexture = shadow.get();
        tile.baseTexture = base.get();
        tile.face.texture = face.get();
        tile.shadeTexture = shade.get();
        tile.highlightTexture = highlight.get();
        tile.tileOffsetX = 3;
        tile.tileBackOffsetX = 1;  // the face at x + 2
        tile.setRect(0, 0, 8, 1, false);
        tile.free = true;
    }
    // Draws onto opaque black and names each pixel by its exact colour, so a layer blended at part
    // strength would show as a question mark and a column that no layer touched as a dot.
    std::string drawn() {
        auto target = test::solidTexture(8, 1, 0xff000000u);
        xuiRenderContext context(target.get());
        context.setClipRect(xuiRect(0, 0, 8, 1));
        tile.render(context);
        std::string row;
        for (int x = 0; x < 8; ++x) {
            const std::uint32_t p = test::texturePixel(target->getTexture(), x, 0);
            row += p == 0xff0000ffu ? 's' : p == 0xffffffffu ? 'b' : p == 0xff00ff00u ? 'f' : p == 0xffff0000u ? 'd'
                 : p == 0xffffff00u ? 'h' : p == 0xff000000u ? '.' : '?';
        }
        return row;
    }
    // One opaque column at x of an otherwise clear 8 x 1 picture.
    static std::unique_ptr<xuiTexture> column(int x, std::uint32_t argb) {
        return test::solidTexture(x + 1, 1, argb, x, 0x00000000u);
    }

    std::unique_ptr<xuiTexture> shadow = column(0, 0xff0000ffu);
    // Its first column is clear; otherwise the base would cover the shadow in column 0.
    std::unique_ptr<xuiTexture> base = test::solidTexture(8, 1, 0xffffffffu, 1, 0x00000000u);
    std::unique_ptr<xuiTexture> face = test::solidTexture(2, 1, 0xff00ff00u);
    std::unique_ptr<xuiTexture> shade = column(5, 0xffff0000u);
    std::unique_ptr<xuiTexture> highlight = column(6, 0xffffff00u);
    kelMahjongGameTilePiece tile;
};

}  // namespace

TEST_F(TileDrawing, LayersByPlaceAndState) {
    // Column 5 belongs to the shade and column 6 to the highlight; both show the base while those
    // layers are off.
    EXPECT_EQ(drawn(), "sbffbbbb") << "a free tile on layer 0: shadow, base, face";
    tile.free = false;
    EXPECT_EQ(drawn(), "sbffbdbb") << "blocked: shaded";
    tile.layer = 1;
    EXPECT_EQ(drawn(), ".bffbdbb") << "above the ground: no shadow";
    // Being free takes away the shade and lets the hover light the tile, so column 5 returns to
    // the base and column 6 turns to the highlight.
    tile.free = true;
    tile.setHover(true);
    EXPECT_EQ(drawn(), ".bffbbhb") << "lit";
    tile.state = kelMahjongTileState::Removed;
    EXPECT_EQ(drawn(), "........");
}

TEST_F(TileDrawing, DrawsWithItsOwnAlphaAndLeavesTheSharedPicturesAsFound) {
    tile.setAlphaValue(0.0f);
    // The pictures are shared between tiles, so the tile's alpha of 0 must not stay on the base
    // after drawing. It is set to 255 first to give the check a known value.
    base->setAlpha(255, 1);
    EXPECT_EQ(drawn(), "........");
    EXPECT_EQ(base->getTexture()->alpha, 255) << "the next tile draws it whole";
    tile.setAlphaValue(1.0f);
    tile.startHint();  // the pulse starts dark: no highlight yet
    EXPECT_EQ(drawn(), "sbffbbbb");
    tile.highlightAlpha = 1.0f;
    EXPECT_EQ(drawn(), "sbffbbhb");
}

TEST_F(TileDrawing, TheHitNeedsAnOpaqueFacePixel) {
    // The face lies at x + 2, 2 pixels wide; beyond it the picture reads as clear.
    EXPECT_FALSE(tile.hitTest(1, 0));
    EXPECT_TRUE(tile.hitTest(2, 0));
    EXPECT_TRUE(tile.hitTest(3, 0));
    EXPECT_FALSE(tile.hitTest(4, 0)) << "inside the tile's rectangle, outside the face picture";
    EXPECT_FALSE(tile.hitTest(2, 1)) << "below the rectangle";
    // Without a face picture there is no opaque pixel, so a point that hit before now misses.
    tile.face.texture = nullptr;
    EXPECT_FALSE(tile.hitTest(2, 0));
}

TEST(MahjongTileMotion, FadesOutInAQuarterSecondAndIsThenRemoved) {
    kelMahjongGameTilePiece tile;
    tile.startFadeOut();
    EXPECT_EQ(tile.state, kelMahjongTileState::FadingOut);
    // Alpha falls by dt / 0.25, so half is gone after 0.125 s. The second step ends the fade,
    // clears its duration and moves the state from FadingOut to Removed.
    tile.update(0.125f);
    EXPECT_FLOAT_EQ(tile.alpha, 0.5f);
    tile.update(0.125f);
    EXPECT_FLOAT_EQ(tile.alpha, 0.0f);
    EXPECT_EQ(tile.fadeDuration, 0.0f);
    EXPECT_EQ(tile.state, kelMahjongTileState::Removed);
}

TEST(MahjongTileMotion, TheHintPulsesInTenthsOfFourHundredMillisecondsForTwoSeconds) {
    kelMahjongGameTilePiece tile;
    tile.startHint();
    // One pulse takes 0.4 s, 0.2 up and 0.2 down, so each step of 0.1 s moves the alpha by a half.
    // These six steps and the 14 below make 20, the full 2 s.
    const float expected[] = {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f};
    for (float a : expected) {
        tile.update(0.1f);
        EXPECT_NEAR(tile.highlightAlpha, a, 1e-5f);
    }
    for (int i = 0; i < 14; ++i) tile.update(0.1f);
    EXPECT_EQ(tile.state, kelMahjongTileState::Idle) << "2 s later";
}

TEST(MahjongTileMotion, HoverLightsOnlyAFreeTileThatIsNotSelected) {
    kelMahjongGameTilePiece tile;
    tile.setHover(true);
    EXPECT_FALSE(tile.highlighted) << "not free";
    tile.free = true;
    tile.setHover(true);
    EXPECT_TRUE(tile.highlighted);
    tile.setSelected(true);
    tile.setHover(false);
    EXPECT_TRUE(tile.highlighted) << "a selection stays lit";
    // This clears free too, so the free tiles have to be worked out again before a hover can light
    // one.
    tile.resetMarks();
    EXPECT_FALSE(tile.highlighted || tile.selected || tile.free);
}

TEST(MahjongBoardReading, AttributesAndTilesReadFromTheLevelFile) {
    // The id s names a sound and nope names nothing: both leave the texture null instead of
    // failing the load.
    std::unique_ptr<xuiDocument> doc = test::loadGameDocument(
        "<texture id=\"t\"/><sfx id=\"s\"/>"
        "<mir:mahjonggameboard id=\"b\" rows=\"8\" cols=\"9\" layers=\"3\" tilewidth=\"41\" tileheight=\"57\" "
        "tiledepthx=\"4\" tiledepthy=\"6\" offsetx=\"10\" offsety=\"11\" tileoffsetx=\"5\" tileoffsety=\"6\" "
        "tilebackoffsetx=\"1\" tilebackoffsety=\"2\" shadowtex=\"t\" basetex=\"t\" shadetex=\"s\" highlighttex=\"nope\">"
        "<mir:mahjonggametilepiece id=\"p\" value=\"east\" tileset=\"Wind\" row=\"2\" col=\"3\" layer=\"1\" "
        "islocked=\"true\" tiletex=\"t\"/>"
        "<mir:mahjonggametilepiece id=\"q\" islocked=\"TRUE\" tiletex=\"s\"/></mir:mahjonggameboard>");
    ASSERT_TRUE(doc);
    auto* board = test::findGameNode<kelMahjongGameBoard>(doc.get(), kelNodeType::MahjongGameBoard, u"b");
    auto* p = test::findGameNode<kelMahjongGameTilePiece>(doc.get(), kelNodeType::MahjongGameTilePiece, u"p");
    auto* q = test::findGameNode<kelMahjongGameTilePiece>(doc.get(), kelNodeType::MahjongGameTilePiece, u"q");
    ASSERT_TRUE(board && p && q);
    EXPECT_EQ((std::vector<std::int32_t>{board->rows, board->cols, board->layers, board->tileWidth, board->tileHeight,
                                         board->tileDepthX, board->tileDepthY, board->offsetX, board->offsetY,
                                         board->tileOffsetX, board->tileOffsetY, board->tileBackOffsetX,
                                         board->tileBackOffsetY}),
              (std::vector<std::int32_t>{8, 9, 3, 41, 57, 4, 6, 10, 11, 5, 6, 1, 2}));
    EXPECT_NE(board->shadowTexture, nullptr);
    EXPECT_EQ(board->shadeTexture, nullptr) << "a sound is no texture";
    EXPECT_EQ(board->highlightTexture, nullptr);
    EXPECT_EQ(p->face.value, u"east");
    EXPECT_EQ(p->face.setName, u"Wind");
    EXPECT_EQ((std::vector<std::int32_t>{p->row, p->col, p->layer}), (std::vector<std::int32_t>{2, 3, 1}));
    EXPECT_TRUE(p->locked);
    EXPECT_NE(p->face.texture, nullptr);
    EXPECT_FALSE(q->locked) << "only \"true\"";
    EXPECT_EQ(q->face.texture, nullptr);
    EXPECT_TRUE(board->isA(2) && board->isA(5) && board->isA(141));
    EXPECT_TRUE(p->isA(2) && p->isA(142) && !p->isA(5));
    board->createTileSets();
    EXPECT_EQ(board->tileSets.size(), 7u);
    EXPECT_EQ(board->tileSetByName(u"wind"), nullptr) << "keys are exact";
}
