/*
 * Tests the cursor in two parts. The first needs no display: it turns text pictures into cursor
 * bits and checks that update places the cursor's rectangle at the pointer less the hot spot. The
 * second runs in a fixture that starts the display library once for its tests, selects system
 * cursors by name, and draws a texture cursor and reads the pixels back.
 */
#include "engine/xuiCursor.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Utf.h"
#include "engine/xuiRenderContext.h"
#include "engine/xuiTexture.h"
#include "tests/support/TestSupport.h"

using namespace kel;

namespace {

// A row takes 4 bytes, one bit a column with the leftmost column highest: column 10 is 0x20 in the
// row's second byte.
bool bit(const std::uint8_t* bits, int row, int col) { return bits[row * 4 + col / 8] & (0x80 >> (col % 8)); }

}  // namespace

TEST(xuiCursor, PicturesBecomeDataAndMask) {
    const xuiCursorBitmaps arrow = xuiCursorBitmapsFromRows(xuiArrowCursorPicture.rows);
    // Row 2 "X.X": black, white, black, then transparent.
    EXPECT_TRUE(bit(arrow.data, 2, 0) && bit(arrow.mask, 2, 0));
    // The mask bit says that the pixel shows and the data bit picks black over white, so white is
    // data 0 with mask 1.
    EXPECT_TRUE(!bit(arrow.data, 2, 1) && bit(arrow.mask, 2, 1));
    EXPECT_TRUE(bit(arrow.data, 2, 2) && bit(arrow.mask, 2, 2));
    EXPECT_FALSE(bit(arrow.mask, 2, 3));
    EXPECT_EQ(arrow.data[0], 0x80);
    // Row 14 "X.X  X..X": the blanks are transparent.
    EXPECT_FALSE(bit(arrow.mask, 14, 3));
    EXPECT_TRUE(bit(arrow.data, 14, 5));
    // Unlisted rows are blank.
    for (int i = 21 * 4; i < 128; ++i) EXPECT_EQ(arrow.mask[i], 0) << i;

    const xuiCursorBitmaps hand = xuiCursorBitmapsFromRows(xuiHandCursorPicture.rows);
    EXPECT_EQ(hand.data[0], 0x03);  // "      XX"
    EXPECT_EQ(hand.mask[4], 0x07);  // "     X..X": columns 5 to 8
    EXPECT_EQ(hand.mask[5], 0x80);
    // The mask has the whole X..X set, the data just its two ends: column 5 is 0x04 in byte 4 and
    // column 8 is 0x80 in byte 5.
    EXPECT_EQ(hand.data[4], 0x04);
    EXPECT_EQ(hand.data[5], 0x80);

    const xuiCursorBitmaps ibeam = xuiCursorBitmapsFromRows(xuiIBeamCursorPicture.rows);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ibeam.mask[i], 0);  // row 0 blank
    EXPECT_TRUE(bit(ibeam.data, 27, 1));
    EXPECT_FALSE(bit(ibeam.mask, 28, 1));

    EXPECT_STREQ(xuiArrowCursorPicture.hotspot, "0,0");
    EXPECT_STREQ(xuiHandCursorPicture.hotspot, "6,0");
    EXPECT_STREQ(xuiIBeamCursorPicture.hotspot, "6,14");
}

TEST(xuiCursor, HotSpotOfTheFirstShape) {
    xuiCursor cursor;
    EXPECT_EQ(cursor.getType(), 12);
    EXPECT_EQ(cursor.toHotspot(100, 50), xuiPoint(100, 50));  // no shape: unchanged
    xuiTexture picture;
    cursor.addShape(u"pointer", xuiPoint(6, 0), &picture);
    cursor.addShape(u"other", xuiPoint(1, 1), nullptr);
    // Only the first shape's hot spot is subtracted, 100 - 6 = 94; the second one's 1,1 plays no
    // part.
    EXPECT_EQ(cursor.toHotspot(100, 50), xuiPoint(94, 50));
    ASSERT_EQ(cursor.shapes().size(), 2u);
    EXPECT_EQ(cursor.shapes()[0].name, u"pointer");
    EXPECT_EQ(cursor.shapes()[0].texture, &picture);
}

TEST(xuiCursor, UpdateFollowsThePointerAndKeepsItsAreaDirty) {
    // Without the display library the pointer reads as 0, 0.
    EXPECT_EQ(xuiGetMousePosition(), xuiPoint(0, 0));
    xuiCursor cursor;
    cursor.setRect(30, 40, 32, 32, false);
    cursor.addShape(u"pointer", xuiPoint(6, 2), nullptr);
    cursor.update(0.033f);
    // The pointer at 0,0 less the hot spot 6,2 gives -6,-2; the size stays.
    EXPECT_EQ(cursor.getRect(false), xuiRect(-6, -2, 32, 32));
    // The old rectangle, cut to the new one, is painted again.
    ASSERT_EQ(cursor.paintRegion().size(), 0u);  // old and new do not overlap here
    cursor.clearPaintRegion();
    cursor.update(0.033f);  // not moving: its whole area still gets painted
    ASSERT_EQ(cursor.paintRegion().size(), 1u);
    EXPECT_EQ(cursor.paintRegion()[0], xuiRect(-6, -2, 32, 32));
}

namespace {

class WithDisplayLibrary : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::startDisplayLibrary(false); }
    // Shutting the library down closes the display a test opened.
    static void TearDownTestSuite() { gfUnloadLibrary(); }
};

}  // namespace

TEST_F(WithDisplayLibrary, SystemCursorsByExactName) {
    xuiCursor cursor;
    // The cursors must exist first: with null pointers the comparisons below could match without
    // showing anything.
    ASSERT_NE(cursor.arrowCursor(), nullptr);
    ASSERT_NE(cursor.handCursor(), nullptr);
    ASSERT_NE(cursor.ibeamCursor(), nullptr);
    // Matching is case sensitive, and a name other than hand or ibeam gives the arrow.
    const std::pair<const char16_t*, gfCursor*> cases[] = {
        {u"hand", cursor.handCursor()}, {u"ibeam", cursor.ibeamCursor()}, {u"Hand", cursor.arrowCursor()},
        {u"arrow", cursor.arrowCursor()}, {u"IBEAM", cursor.arrowCursor()}, {u"", cursor.arrowCursor()},
    };
    for (auto [name, expected] : cases) {
        cursor.setSystemCursor(name);
        EXPECT_EQ(gfSDLGetCursor(), expected) << toUtf8(name);
    }
}

TEST_F(WithDisplayLibrary, TextureCursorIsDrawnAtItsHotSpot) {
    ASSERT_NE(gfOpenDisplay(), nullptr);
    gfMoveMouse(100, 50);
    const xuiPoint pointer = xuiGetMousePosition();
    ASSERT_EQ(pointer, xuiPoint(100, 50));

    xuiTexture arrow(gfCreateTexture(4, 4));
    ASSERT_NE(arrow.getTexture(), nullptr);
    // Rows are pitch bytes apart, which may be more than 4 times the width, so the row is found in
    // bytes before the cast to pixels.
    gfTexture* a = arrow.getTexture();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(a->pixels) + y * a->pitch)[x] = 0xff0000ffu;

    xuiCursor cursor;
    cursor.setRect(0, 0, 32, 32, false);
    cursor.addShape(u"pointer", xuiPoint(6, 0), &arrow);
    cursor.update(0.033f);
    EXPECT_EQ(cursor.getRect(false), xuiRect(94, 50, 32, 32));

    xuiTexture screen(gfCreateTexture(256, 128));
    xuiRenderContext rc(&screen);
    // Cleared to 0 so that a pixel the cursor did not touch reads 0.
    rc.clearRect(xuiRect(0, 0, 256, 128), 0);
    rc.setClipRect(xuiRect(0, 0, 10, 10));  // the cursor draws over any clip
    cursor.render(rc);
    EXPECT_EQ(rc.clip, xuiRect(0, 0, 10, 10));  // popped again
    gfTexture* s = screen.getTexture();
    auto px = [&](int x, int y) {
        return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch)[x];
    };
    EXPECT_EQ(px(94, 50), 0xff0000ffu);
    EXPECT_EQ(px(97, 53), 0xff0000ffu);
    // The 4 by 4 texture is drawn unscaled from 94,50 and covers x 94 to 97, even though the
    // cursor's rectangle is 32 by 32; 98 and 93 are the columns just outside.
    EXPECT_EQ(px(98, 50), 0u);
    EXPECT_EQ(px(93, 50), 0u);

    // Without shapes nothing is drawn.
    xuiCursor bare;
    rc.clearRect(xuiRect(0, 0, 256, 128), 0);
    bare.render(rc);
    EXPECT_EQ(px(0, 0), 0u);
}
