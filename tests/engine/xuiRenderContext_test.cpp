/*
 * Draws fills, blits, clears and text into small 32-bit textures and reads the pixels back to see
 * where a colour landed. One fixture makes and scans the textures; a second, derived from it, adds
 * a font of solid coloured blocks and a context already clipped to its whole screen. A new context
 * draws no fill or blit until a clip is applied, so tests set the clip before they expect either.
 * Text positions are found from the bounding box of a glyph's colour, and block drawing is also
 * compared pixel by pixel with the blits its layout lists.
 */
#include "engine/xuiRenderContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Utf.h"
#include "engine/gf.h"
#include "engine/xuiFont.h"
#include "engine/xuiTexture.h"
#include "tests/support/TestSupport.h"

using namespace kel;

namespace {

// Pixels are compared as whole 32-bit values with alpha in the top byte, so a pixel blended to
// another shade is neither boxed nor counted.
constexpr std::uint32_t kRed = 0xffff0000u;
constexpr std::uint32_t kBlue = 0xff0000ffu;
constexpr std::uint32_t kGreen = 0xff00ff00u;
constexpr std::uint32_t kWhite = 0xffffffffu;

// Drawing goes through the real display library under SDL's dummy driver.
class Drawing : public ::testing::Test {
protected:
    // gtest calls this once per suite, so a full run starts the library for Drawing and again for
    // Text.
    static void SetUpTestSuite() { test::startDisplayLibrary(); }

    // A 32-bit ARGB texture filled with one colour (transparent black by default).
    static std::unique_ptr<xuiTexture> solid(int w, int h, std::uint32_t argb = 0) {
        auto t = std::make_unique<xuiTexture>(gfCreateTexture(w, h));
        gfTexture* r = t->getTexture();
        EXPECT_NE(r, nullptr);
        // EXPECT_NE records the failure but does not stop, so this return keeps the loop from
        // writing through null.
        if (!r) return t;
        gfLockTexture(r);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) row(r, y)[x] = argb;
        gfUnlockTexture(r);
        return t;
    }
    static std::uint32_t* row(gfTexture* t, int y) {
        // The pitch is in bytes and may exceed w * 4, so the row step is taken on a byte pointer
        // before the cast to 32-bit pixels.
        return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(t->pixels) + std::ptrdiff_t(y) * t->pitch);
    }
    static std::uint32_t at(xuiTexture& t, int x, int y) { return row(t.getTexture(), y)[x]; }
    // Fills columns x0 to x0 + w - 1 over the full height. Nothing is clamped, so the strip must
    // lie inside the texture.
    static void paint(xuiTexture& t, int x0, int w, std::uint32_t argb) {
        for (int y = 0; y < t.height(); ++y)
            for (int x = x0; x < x0 + w; ++x) row(t.getTexture(), y)[x] = argb;
    }

    // The bounding box of pixels of one colour; w 0 when there is none.
    static xuiRect boxOf(xuiTexture& t, std::uint32_t argb) {
        // The bounds start inside out, so the first match sets all four. Without a match x1 stays
        // -1, which selects the empty rectangle. The + 1 turns inclusive ends into a size: columns
        // 5 to 14 give 10.
        int x0 = t.width(), y0 = t.height(), x1 = -1, y1 = -1;
        for (int y = 0; y < t.height(); ++y)
            for (int x = 0; x < t.width(); ++x)
                if (at(t, x, y) == argb) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
        return x1 < 0 ? xuiRect() : xuiRect(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
    }
    static int count(xuiTexture& t, std::uint32_t argb) {
        // Each match adds 1. A box alone cannot tell a filled area from a few scattered pixels;
        // the count can.
        int n = 0;
        for (int y = 0; y < t.height(); ++y)
            for (int x = 0; x < t.width(); ++x) n += at(t, x, y) == argb;
        return n;
    }
};

// Glyphs are solid blocks of one colour each, 12 rows tall: A red 7 wide,
// B blue 8, backslash green 3, x white 5.
class Text : public Drawing {
protected:
    void SetUp() override {
        // 23 columns hold the four strips side by side: 7 + 8 + 3 + 5.
        glyphs = solid(23, 12);
        paint(*glyphs, 0, 7, kRed);
        paint(*glyphs, 7, 8, kBlue);
        paint(*glyphs, 15, 3, kGreen);
        paint(*glyphs, 18, 5, kWhite);
        font.setTexture(glyphs.get());
        // Each offset is the sum of the widths before it (0, 7, 15, 18) and must match the strips
        // painted above, or a glyph would show a neighbour's colour.
        add(u'A', 0, 7);
        add(u'B', 7, 8);
        add(u'\\', 15, 3);
        add(u'x', 18, 5);
        font.setSpaceWidth(4);
        screen = solid(200, 80);
        rc = std::make_unique<xuiRenderContext>(screen.get());
        rc->setClipRect(xuiRect(0, 0, 200, 80));
        rc->setFont(&font);
        rc->setTextVAlign(3);  // glyph tops on y
    }
    // "AB" drawn with its pen moved by spacing between the two.
    void kernAB(float spacing) {
        // The pair is ordered: A followed by B is affected, B followed by A is not given a spacing
        // here. The font belongs to one test's fixture, so the kerning ends with that test.
        xuiKern k;
        k.first = u'A';
        k.second = u'B';
        k.spacing = spacing;
        font.addKerning(k);
    }
    void add(char16_t c, int offset, int width) {
        xuiCharInfo info;
        info.character = c;
        info.offset = offset;
        info.width = width;
        font.addCharInfo(info);
    }

    // Members are destroyed in reverse order, so the context goes before the screen and font it
    // was given, and the font before its glyph texture.
    std::unique_ptr<xuiTexture> glyphs;
    xuiFont font;
    std::unique_ptr<xuiTexture> screen;
    std::unique_ptr<xuiRenderContext> rc;
};

}  // namespace

TEST_F(Drawing, NothingIsDrawnBeforeTheClipIsApplied) {
    auto screen = solid(64, 64);
    auto sprite = solid(4, 4, kBlue);
    xuiRenderContext rc(screen.get());
    // The clip rectangle already spans the target, yet clipEmpty holds drawing back until a clip
    // is applied.
    EXPECT_EQ(rc.clip, xuiRect(0, 0, 64, 64));
    EXPECT_TRUE(rc.clipEmpty);
    rc.setFillColour(255, 0, 0);
    rc.fillRect(xuiRect(0, 0, 10, 10));
    rc.blit(xuiRect(0, 0, 4, 4), sprite.get(), 20, 20);
    EXPECT_EQ(count(*screen, kRed) + count(*screen, kBlue), 0);

    // The rectangle equals the one already stored, so what changes is that it is now applied.
    rc.setClipRect(xuiRect(0, 0, 64, 64));
    EXPECT_FALSE(rc.clipEmpty);
    rc.fillRect(xuiRect(0, 0, 10, 10));
    EXPECT_EQ(at(*screen, 0, 0), kRed);
}

TEST_F(Drawing, FillCornersAndBlitExtents) {
    auto screen = solid(64, 64);
    xuiRenderContext rc(screen.get());
    rc.setClipRect(xuiRect(0, 0, 64, 64));
    rc.translate(3, 4);
    rc.setFillColour(255, 0, 0);
    rc.fillRect(xuiRect(2, 2, 10, 10));
    // The fill's far corner is sent one pixel in: it covers at most the rectangle.
    const xuiRect fill = boxOf(*screen, kRed);
    // Origin 3,4 plus the rectangle's 2,2 gives 5,6.
    EXPECT_EQ(fill.x, 5);
    EXPECT_EQ(fill.y, 6);
    EXPECT_GE(fill.w, 9);
    EXPECT_LE(fill.w, 10);
    EXPECT_EQ(fill.w, fill.h);

    // A blit covers exactly the source's size at origin + x, y.
    auto sprite = solid(16, 16, kGreen);
    // Blue takes columns 4 to 13, just what the blit reads. The green margins would show up if it
    // read a column too far on either side.
    paint(*sprite, 4, 10, kBlue);
    rc.blit(xuiRect(4, 0, 10, 10), sprite.get(), 30, 40);
    EXPECT_EQ(boxOf(*screen, kBlue), xuiRect(33, 44, 10, 10));
    EXPECT_EQ(count(*screen, kGreen), 0);
}

TEST_F(Drawing, ClearIgnoresTheClipAndReplacesAlpha) {
    auto screen = solid(16, 16, kWhite);
    xuiRenderContext rc(screen.get());  // clip never applied
    // Blending a fully transparent colour would leave the white as it was; reading 0 proves the
    // pixels were replaced.
    rc.clearRect(xuiRect(0, 0, 8, 16), 0x00000000u);
    EXPECT_EQ(at(*screen, 0, 0), 0u);
    EXPECT_EQ(at(*screen, 7, 15), 0u);
    EXPECT_EQ(at(*screen, 8, 0), kWhite);
}

TEST_F(Drawing, TranslatedClipsStayOnTheSamePixels) {
    auto screen = solid(256, 256);
    xuiRenderContext rc(screen.get());
    rc.translate(100, 100);
    rc.setClipRect(xuiRect(0, 0, 50, 50));
    rc.pushOrigin();
    rc.translate(10, 10);
    // The clip is kept relative to the origin, so moving the origin by 10 shifts it by -10 and it
    // still covers pixels 100 to 149.
    EXPECT_EQ(rc.clip, xuiRect(-10, -10, 50, 50));
    rc.setFillColour(0, 0, 255);
    // With the origin at 110 this spans 60 to 259, past the clip on all sides, so the blue box
    // shows the clip itself.
    rc.fillRect(xuiRect(-50, -50, 200, 200));
    EXPECT_EQ(boxOf(*screen, kBlue), xuiRect(100, 100, 50, 50));
    rc.popOrigin();
    EXPECT_EQ(rc.originX, 100);
    EXPECT_EQ(rc.clip, xuiRect(0, 0, 50, 50));
}

TEST_F(Drawing, IntersectingClips) {
    auto screen = solid(64, 64);
    auto sprite = solid(4, 4, kBlue);
    xuiRenderContext rc(screen.get());
    rc.setClipRect(xuiRect(0, 0, 32, 32));
    // A rectangle with no area is ignored, while the non-empty one below that misses the clip
    // empties it. The two cases must stay distinct.
    rc.intersectClip(xuiRect(5, 5, 0, 10));  // empty: no change
    EXPECT_EQ(rc.clip, xuiRect(0, 0, 32, 32));
    rc.pushClip();
    rc.intersectClip(xuiRect(40, 40, 5, 5));  // misses: empty clip
    EXPECT_TRUE(rc.clipEmpty);
    rc.setFillColour(255, 0, 0);
    rc.fillRect(xuiRect(0, 0, 64, 64));
    rc.blit(xuiRect(0, 0, 4, 4), sprite.get(), 0, 0);
    EXPECT_EQ(count(*screen, kRed) + count(*screen, kBlue), 0);
    rc.popClip();
    EXPECT_TRUE(rc.clipEmpty);  // restored but not applied yet
    // popClip brings back the rectangle but leaves clipEmpty set by the missed intersection;
    // drawing resumes after this call.
    rc.applyClip();
    rc.fillRect(xuiRect(0, 0, 64, 64));
    EXPECT_EQ(boxOf(*screen, kRed), xuiRect(0, 0, 32, 32));
}

TEST_F(Drawing, TextureAlphaAndResize) {
    auto screen = solid(16, 16);
    auto sprite = solid(4, 4, kBlue);
    xuiRenderContext rc(screen.get());
    rc.setClipRect(xuiRect(0, 0, 16, 16));
    sprite->setAlpha(0, 1);
    rc.blit(xuiRect(0, 0, 4, 4), sprite.get(), 0, 0);
    EXPECT_EQ(count(*screen, kBlue), 0);
    // The alpha argument is 0 in both calls, so the mode alone decides whether the 4 x 4 sprite
    // appears.
    sprite->setAlpha(0, 0);  // mode 0: opaque again
    rc.blit(xuiRect(0, 0, 4, 4), sprite.get(), 0, 0);
    EXPECT_EQ(count(*screen, kBlue), 16);

    xuiTexture target;
    target.resize(20, 10);
    ASSERT_NE(target.getTexture(), nullptr);
    EXPECT_EQ(target.width(), 20);
    EXPECT_EQ(target.height(), 10);
    gfTexture* first = target.getTexture();
    // Resizing to the same size must keep the same texture, so pointers taken earlier still match.
    target.resize(20, 10);
    EXPECT_EQ(target.getTexture(), first);
    target.resize(30, 12);
    EXPECT_EQ(target.width(), 30);
    EXPECT_EQ(target.height(), 12);
    // After the size change the new texture has a single reference.
    EXPECT_EQ(target.getTexture()->refCount, 1);
}

TEST_F(Text, AlignmentMovesTheStart) {
    struct Case {
        std::int32_t align;
        std::int32_t firstColumn;
    };
    // "AB" is 15 wide; drawn at x = 100.
    for (const Case& c : {Case{0, 100}, Case{1, 93}, Case{2, 85}}) {
        // The screen is shared by the cases, so without this the previous case's pixels would
        // widen the boxes. Expected starts: centring takes off 15 / 2 = 7 for 93, and right
        // alignment takes off all 15 for 85.
        rc->clearRect(xuiRect(0, 0, 200, 80), 0);
        rc->setTextHAlign(c.align);
        rc->drawText(u"AB", 100, 10);
        EXPECT_EQ(boxOf(*screen, kRed), xuiRect(c.firstColumn, 10, 7, 12)) << c.align;
        EXPECT_EQ(boxOf(*screen, kBlue), xuiRect(c.firstColumn + 7, 10, 8, 12)) << c.align;
    }
}

TEST_F(Text, KerningAndAdjustmentMoveThePen) {
    kernAB(-3.0f);
    rc->drawText(u"AB", 20, 10);
    // A covers 20 to 26, so the pen would stand at 27; the kerning of -3 puts B at 24.
    EXPECT_EQ(boxOf(*screen, kBlue), xuiRect(24, 10, 8, 12));
    EXPECT_EQ(at(*screen, 23, 15), kRed);  // the blue glyph covers the end of A
    // The blank advances by the space width and draws nothing.
    rc->clearRect(xuiRect(0, 0, 200, 80), 0);
    rc->drawText(u"A B", 20, 10);
    // 20 + 7 for A + 4 for the blank. The A-B kerning does not apply across the blank, or B would
    // start at 28.
    EXPECT_EQ(boxOf(*screen, kBlue).x, 31);
}

TEST_F(Text, VerticalModes) {
    font.setBaseline(3);
    struct Case {
        std::int32_t mode, top;
    };
    // For 12-row glyphs at y 40 with baseline 3: 40 - 12 = 28, 28 + 3 = 31, 40 - 6 = 34, and 40
    // itself.
    for (const Case& c : {Case{0, 28}, Case{1, 31}, Case{2, 34}, Case{3, 40}}) {
        rc->clearRect(xuiRect(0, 0, 200, 80), 0);
        rc->setTextVAlign(c.mode);
        rc->drawText(u"A", 10, 40);
        EXPECT_EQ(boxOf(*screen, kRed).y, c.top) << c.mode;
    }
}

TEST_F(Text, BlockLineBreaks) {
    struct Case {
        std::u16string text;
        xuiRect blue;  // where B lands
        int greens;    // backslash pixels drawn
        int redRows;   // rows of A left uncovered
    };
    // After \n B starts at row 19 and, being wider than A, hides A's rows 19 to 21, leaving 9. In
    // \h20B the number ends at the B, which is drawn. An unknown escape such as \x is drawn as its
    // own characters, the backslash included.
    const Case cases[] = {
        {u"A\\nB", xuiRect(50, 19, 8, 12), 0, 9},  // 12 * 3 / 4 lower, back at the left
        {u"A\\h20B", xuiRect(50, 30, 8, 12), 0, 12},  // 20 lower
        {u"A\\xB", xuiRect(50 + 7 + 3 + 5, 10, 8, 12), 3 * 12, 12},
        {u"A\\h0", xuiRect(), 0, 12},
    };
    for (const Case& c : cases) {
        rc->clearRect(xuiRect(0, 0, 200, 80), 0);
        rc->drawTextBlock(c.text, 50, 10);
        EXPECT_EQ(boxOf(*screen, kRed), xuiRect(50, 10, 7, c.redRows));
        EXPECT_EQ(boxOf(*screen, kBlue), c.blue);
        EXPECT_EQ(count(*screen, kGreen), c.greens);
    }
    // Centred blocks align each line by its own width.
    rc->clearRect(xuiRect(0, 0, 200, 80), 0);
    rc->setTextHAlign(1);
    rc->drawTextBlock(u"AB\\nA", 100, 10);
    // The second line's A covers part of B's lower rows, but columns 104 to 107 stay blue, so B's
    // box is still whole.
    EXPECT_EQ(boxOf(*screen, kBlue), xuiRect(100, 10, 8, 12));
    EXPECT_EQ(boxOf(*screen, kRed), xuiRect(93, 10, 11, 21));  // 93..99 on line 1, 97..103 on line 2
}

TEST_F(Text, EndingInsideAnEscapeStopsAtTheEnd) {
    // The texts end right after \h, within its number, and right after the backslash. A must be
    // drawn whole each time.
    for (const char16_t* text : {u"A\\h", u"A\\h2", u"A\\"}) {
        rc->clearRect(xuiRect(0, 0, 200, 80), 0);
        rc->drawTextBlock(text, 50, 10);
        EXPECT_EQ(boxOf(*screen, kRed), xuiRect(50, 10, 7, 12));
    }
}

// A block draws exactly the glyph blits its layout gives, translucent
// overlaps and a narrowed clip included, and leaves the target and the bound
// texture as it found them.
TEST_F(Text, ABlockDrawsWhatItsGlyphBlitsDraw) {
    // Pulling B over A by 3 columns makes translucent glyphs overlap, so drawing order and double
    // blending affect the pixels.
    kernAB(-3.0f);
    auto other = solid(200, 80);
    xuiRenderContext byGlyph(other.get());
    byGlyph.setFont(&font);
    byGlyph.setTextVAlign(3);
    for (const char16_t* text : {u"AB", u"ABAx\\nB A", u"A\\h5BB", u"", u"\\n", u" "}) {
        for (const xuiRect& clip : {xuiRect(0, 0, 200, 80), xuiRect(30, 12, 20, 30)}) {
            // Both contexts start each case with the same background, clip and text alpha, so a
            // difference can come only from the way the glyphs are drawn.
            for (xuiRenderContext* c : {rc.get(), &byGlyph}) {
                c->clearRect(xuiRect(0, 0, 200, 80), 0xff102030u);
                c->setClipRect(clip);
                c->setTextAlpha(160);
            }
            gfTexture* before = gfGetRenderTarget();
            rc->drawTextBlock(text, 20, 10);
            EXPECT_EQ(gfGetRenderTarget(), before);
            EXPECT_EQ(gfBindTexture(nullptr), nullptr);
            std::vector<xuiGlyphPlace> places;
            byGlyph.layoutTextBlock(text, 20, 10, places);
            // The loop variable hides the fixture's at() within this statement; the comparison
            // below calls the function again.
            for (const xuiGlyphPlace& at : places) byGlyph.blit(at.source, glyphs.get(), at.x, at.y);
            int differ = 0;
            // The whole screen is compared, not just the clip, so a pixel spilled outside it
            // counts too.
            for (int y = 0; y < 80; ++y)
                for (int x = 0; x < 200; ++x) differ += at(*screen, x, y) != at(*other, x, y);
            EXPECT_EQ(differ, 0) << toUtf8(text) << " clip " << clip.w;
        }
    }
}

TEST_F(Text, TextAlphaIsClamped) {
    gfTexture* record = glyphs->getTexture();
    // 300 must become 255 and, below, -5 must become 0; cut to a byte they would be 44 and 251.
    // The value is read from the glyph texture, where text drawing leaves it.
    rc->setTextAlpha(300);
    rc->drawText(u"A", 10, 10);
    EXPECT_EQ(record->alpha, 255);
    EXPECT_EQ(count(*screen, kRed), 7 * 12);
    rc->clearRect(xuiRect(0, 0, 200, 80), 0);
    rc->setTextAlpha(-5);
    rc->drawTextBlock(u"A", 10, 10);
    EXPECT_EQ(record->alpha, 0);
    EXPECT_EQ(boxOf(*screen, kRed).w, 0);
}
