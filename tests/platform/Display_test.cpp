// The display library under SDL's dummy driver, driven through the program's
// binding; every check reads pixels or events back.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/Exception.h"
#include "engine/Utf.h"
#include "engine/gf.h"
#include "engine/gfvfs.h"
#include "tests/support/Pictures.h"
#include "tests/support/TestSupport.h"
#include "tools/packer/mirpack.h"

namespace kel {
namespace {

// These tests drive one shared display and judge it by reading back pixels, events and return
// values. The environment opens the display before the first test and unloads the library after
// the last, so the screen's pixels, render target, drawing states and event queue carry over from
// test to test. The drawing helpers therefore restore the target they found and switch off the
// special states they turn on, and event tests empty the queue before they start. Image tests add
// a mounted archive or directory for the length of one test.
gfDisplay* display = nullptr;

// googletest runs SetUp once before the first test and TearDown once after the last. A fatal
// failure in SetUp keeps the tests from running, so they can use the display without checking it
// again. Textures have to be freed before TearDown, because it unloads the library that frees
// them.
class DisplayEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        display = test::openDisplay();
        ASSERT_NE(display, nullptr);
    }
    void TearDown() override { gfUnloadLibrary(); }
};
// The initialiser runs before main, early enough for googletest to know the environment when the
// tests start. googletest takes ownership of the object and deletes it, so nothing here may delete
// it; the pointer exists only to give the call a place to run.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new DisplayEnvironment);

// Deleter for the owning pointer below. gfFreeTexture releases a texture only when its refCount is
// 0, so a test that raises the count of an owned texture must lower it again before the pointer
// goes out of scope.
struct TextureFree {
    void operator()(gfTexture* t) const { gfFreeTexture(t); }
};
using Texture = std::unique_ptr<gfTexture, TextureFree>;

// The pitch counts bytes, so the row step is taken on a byte pointer before the cast to 32-bit
// pixels. On the screen, with a pitch of 4096, pixel (7, 7) starts at byte 7 * 4096 + 7 * 4 =
// 28700. The reference lets the same helper read and write. Nothing checks the bounds: x and y
// must lie inside the texture.
std::uint32_t& pixel(gfTexture* t, int x, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(t->pixels) + y * t->pitch)[x];
}

// Writes the pixels straight into memory instead of drawing them, so a test's starting picture
// does not depend on the drawing code under test. A failed creation is recorded with EXPECT, since
// ASSERT needs a function that returns void.
Texture filled(int w, int h, std::uint32_t argb) {
    Texture t(gfCreateTexture(w, h));
    EXPECT_NE(t, nullptr);
    if (t)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) pixel(t.get(), x, y) = argb;
    return t;
}

// Packs the target corners (x1, y1)-(x2, y2), the source corners (u1, v1)-(u2, v2) and a colour
// word into one record. Whether the far corner is included depends on the drawing state: blit and
// clear pass the edge after the last pixel, fill passes the last pixel itself.
gfQuadGeometry quad(float x1, float y1, float x2, float y2, float u1, float v1, float u2, float v2,
                    std::uint32_t colour) {
    // Value-initialised, so fields that are not set below reach the library as zero and not as
    // stack leftovers.
    gfQuadGeometry g{};
    g.kind = 4;
    g.x1 = x1, g.y1 = y1, g.x2 = x2, g.y2 = y2;
    g.u1 = u1, g.v1 = v1, g.u2 = u2, g.v2 = v2;
    g.colour = colour;
    return g;
}

// The calls the render context makes, in its order.
void blit(gfTexture* target, gfTexture* src, int x, int y, int sx, int sy, int w, int h, bool blend = true) {
    // The blend state is global, so it is set in both cases and not assumed. It is switched on
    // again at the end, which leaves blending on for the next draw even after a plain copy.
    if (blend) gfEnable(gfStateBlend);
    else gfDisable(gfStateBlend);
    gfBindTexture(src);
    gfTexture* prev = gfSetRenderTarget(target);
    // The far corners are exclusive: x = 1 with w = 3 covers columns 1 to 3. Source and target
    // rectangles have the same size, so nothing is stretched. The colour word carries the
    // texture's overall alpha in its lowest byte, so an alpha of 128 is passed as 0x00000080.
    gfQuadGeometry g = quad(float(x), float(y), float(x + w), float(y + h), float(sx), float(sy), float(sx + w),
                            float(sy + h), src->alpha);
    gfDrawGeometry(&g);
    gfSetRenderTarget(prev);
    gfBindTexture(nullptr);
    gfEnable(gfStateBlend);
}

// Draws one colour with texturing off and the fill state on, then puts both back so that a
// following blit finds its texture state. The colour word holds red in the top byte and alpha in
// the lowest: 0xff0000ff is opaque red.
void fill(gfTexture* target, int x, int y, int w, int h, std::uint32_t colourWord) {
    gfTexture* prev = gfSetRenderTarget(target);
    gfDisable(gfStateTexture);
    gfEnable(gfStateFill);
    // The far corner is inclusive here, hence the -1: a fill at (1, 1) of 2 by 2 passes 1 and 2
    // and covers four pixels. Passing x + w as clear does would colour one extra column and row.
    gfQuadGeometry g = quad(float(x), float(y), float(x + w - 1), float(y + h - 1), 0, 0, 0, 0, colourWord);
    gfDrawGeometry(&g);
    gfSetRenderTarget(prev);
    gfDisable(gfStateFill);
    gfEnable(gfStateTexture);
}

// Overwrites the rectangle, alpha included, where fill would blend. The clear state has to go off
// again before the next draw, or that draw would clear as well. Unlike in fill, the far corner is
// exclusive.
void clear(gfTexture* target, int x, int y, int w, int h, std::uint32_t colourWord) {
    gfTexture* prev = gfSetRenderTarget(target);
    gfEnable(gfStateClear);
    gfQuadGeometry g = quad(float(x), float(y), float(x + w), float(y + h), 0, 0, 0, 0, colourWord);
    gfDrawGeometry(&g);
    gfDisable(gfStateClear);
    gfSetRenderTarget(prev);
}

// gfSetClipRect acts on the current render target, so the target is switched for the call and then
// put back. The clip stays with the texture afterwards and bounds later draws into it.
void clip(gfTexture* target, int x, int y, int w, int h) {
    gfTexture* prev = gfSetRenderTarget(target);
    gfSetClipRect(x, y, w, h);
    gfSetRenderTarget(prev);
}

// Channels may differ by one from rounding.
void expectNear(std::uint32_t got, std::uint32_t want, const std::string& what) {
    // Compares each byte on its own, so a difference of one in several channels still passes:
    // 0xff80007f matches 0xff7f0080. The values become int before the subtraction, because an
    // unsigned difference would wrap round when got is the smaller one.
    for (int shift = 0; shift < 32; shift += 8) {
        int g = int((got >> shift) & 0xff), w = int((want >> shift) & 0xff);
        EXPECT_LE(std::abs(g - w), 1) << what << std::hex << ": got 0x" << got << ", want 0x" << want;
    }
}

TEST(Display, OpensA1024By768SurfaceThatIsTheDefaultTarget) {
    gfTexture* surface = gfGetRenderTarget();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->width, 1024);
    EXPECT_EQ(surface->height, 768);
    EXPECT_EQ(surface->bitsPerPixel, 32);
    EXPECT_EQ(surface->pitch, 1024 * 4);
    EXPECT_EQ(gfGetActiveDisplay(), display);
    EXPECT_NE(gfGetDisplayWindow(display), nullptr);
    EXPECT_EQ(gfOpenDisplay(), display);  // one display

    Texture t = filled(4, 4, 0);
    // gfSetRenderTarget returns the target it replaces, which is what the helpers rely on to
    // restore it. Null selects the display's own surface.
    EXPECT_EQ(gfSetRenderTarget(t.get()), surface);
    EXPECT_EQ(gfGetRenderTarget(), t.get());
    EXPECT_EQ(gfSetRenderTarget(nullptr), t.get());
    EXPECT_EQ(gfGetRenderTarget(), surface);
    gfShowDisplay(display, 1);
    EXPECT_NE(gfFlip(display), 0);

    // switching modes keeps the surface and its picture
    pixel(surface, 7, 7) = 0xff123456u;
    // A texture is made the target first, so the next check shows that a mode change itself
    // returns drawing to the screen and not merely that the screen was already selected.
    gfSetRenderTarget(t.get());
    EXPECT_EQ(gfSetDisplayMode(display, gfModeFullscreen), 1);
    EXPECT_EQ(gfGetRenderTarget(), surface);
    EXPECT_EQ(gfSetDisplayMode(display, gfModeWindow), 1);
    EXPECT_EQ(gfGetRenderTarget(), surface);
    EXPECT_EQ(pixel(surface, 7, 7), 0xff123456u);
    // An unknown mode is refused with 0, and the flip after it shows that the display is still
    // usable.
    EXPECT_EQ(gfSetDisplayMode(display, 3), 0);
    EXPECT_NE(gfFlip(display), 0);
}

TEST(Display, ClearReplacesPixelsAlphaIncludedAndFillBlends) {
    Texture t = filled(4, 4, 0xffffffffu);
    clear(t.get(), 1, 1, 2, 2, 0x11223300u);  // r 11, g 22, b 33, alpha 0
    EXPECT_EQ(pixel(t.get(), 1, 1), 0x00112233u);
    EXPECT_EQ(pixel(t.get(), 2, 2), 0x00112233u);
    EXPECT_EQ(pixel(t.get(), 3, 3), 0xffffffffu);
    EXPECT_EQ(pixel(t.get(), 0, 1), 0xffffffffu);

    // In the last case both alphas are 128. The result's alpha is 128 + 128 * 127 / 255 = 191.75,
    // rounded to 0xc0. Red's share is 128 / 191.75 of 255, about 170 or 0xaa, and blue's is 63.75
    // / 191.75 of 255, about 85 or 0x55. The colour is thus divided by the resulting alpha, which
    // the opaque targets of the first three cases cannot show.
    struct Case {
        std::uint32_t dst, colourWord, want;
    } cases[] = {
        {0xffffffffu, 0xff0000ffu, 0xffff0000u},  // opaque red
        {0xffffffffu, 0x00000080u, 0xff7f7f7fu},  // half black over white
        {0xff123456u, 0xff000000u, 0xff123456u},  // alpha 0 changes nothing
        {0x00000000u, 0xff000080u, 0x80ff0000u},  // onto a transparent texture the colour stays
        {0x800000ffu, 0xff000080u, 0xc0aa0055u},  // half red over half blue
    };
    for (const Case& c : cases) {
        Texture f = filled(4, 4, c.dst);
        fill(f.get(), 1, 1, 2, 2, c.colourWord);
        // the fill's far corner is its last pixel: 2 x 2 pixels are covered
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                // The one-pixel border round the 2 by 2 block is checked too, so a fill that runs
                // over by a row or column fails.
                bool inside = x >= 1 && x <= 2 && y >= 1 && y <= 2;
                expectNear(pixel(f.get(), x, y), inside ? c.want : c.dst, "fill at " + std::to_string(x) + "," + std::to_string(y));
            }
    }
}

TEST(Display, BlitsCopyOrBlendByTextureAlphaAndOverallAlpha) {
    // Pixel alpha and overall alpha multiply: in "both halves" 128 * 128 / 255 is about 64, which
    // gives red 0x40 over black. With blending off neither counts, so the source word arrives
    // unchanged even with an overall alpha of 0.
    struct Case {
        const char* name;
        std::uint32_t src;
        std::uint8_t overall;
        bool blend;
        std::uint32_t dst, want;
    } cases[] = {
        {"opaque", 0xff102030u, 255, true, 0xffffffffu, 0xff102030u},
        {"transparent pixel", 0x00102030u, 255, true, 0xff445566u, 0xff445566u},
        {"half pixel", 0x80ff0000u, 255, true, 0xff0000ffu, 0xff80007fu},
        {"half overall", 0xffff0000u, 128, true, 0xff0000ffu, 0xff80007fu},
        {"both halves", 0x80ff0000u, 128, true, 0xff000000u, 0xff400000u},
        {"copy keeps alpha", 0x40102030u, 255, false, 0xffffffffu, 0x40102030u},
        {"copy ignores overall", 0xff102030u, 0, false, 0xffffffffu, 0xff102030u},
    };
    for (const Case& c : cases) {
        Texture src = filled(3, 3, c.src);
        src->alpha = c.overall;
        Texture dst = filled(5, 5, c.dst);
        // The 3 by 3 source lands on columns and rows 1 to 3 of a 5 by 5 target. The centre (2, 2)
        // shows the result and the corners (0, 0) and (4, 4) must keep the old colour.
        blit(dst.get(), src.get(), 1, 1, 0, 0, 3, 3, c.blend);
        expectNear(pixel(dst.get(), 2, 2), c.want, c.name);
        EXPECT_EQ(pixel(dst.get(), 0, 0), c.dst) << c.name;
        EXPECT_EQ(pixel(dst.get(), 4, 4), c.dst) << c.name;
    }
    // Onto the screen as well, and a draw leaves no texture bound.
    gfTexture* screen = gfGetRenderTarget();
    // Opaque black under the coming blit: the word's low byte is its alpha. Half-transparent red
    // over it gives 0x80 in red and leaves the screen's alpha at 0xff.
    clear(screen, 0, 0, 8, 8, 0x000000ffu);
    Texture red = filled(2, 2, 0x80ff0000u);
    blit(screen, red.get(), 3, 3, 0, 0, 2, 2);
    expectNear(pixel(screen, 3, 3), 0xff800000u, "screen");
    // gfBindTexture returns the previous binding, so null here means the blit left nothing bound.
    EXPECT_EQ(gfBindTexture(nullptr), nullptr);
}

// The blend arithmetic one pixel at a time, as the drawing code's plain
// loops write it: its vector paths must give exactly these bits.
namespace onePixel {

// Divides two 16-bit lanes by 255 at once, rounded to nearest. A lane holds at most 255 * 255 =
// 65025, and neither the added 128 nor the added high byte takes it past 65535, so no carry
// reaches the neighbour. For 255 * 128 = 32640: plus 128 is 32768, plus its high byte 128 is
// 32896, and shifting right by 8 gives 128.
std::uint32_t div255Pair(std::uint32_t x) {
    x += 0x00800080u;
    return ((x + ((x >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
}

// onto an opaque target (the screen)
std::uint32_t over(std::uint32_t s, std::uint32_t d, std::uint32_t a) {
    // Red and blue share one word, alpha and green the other, so each product has 16 bits to
    // itself. The source's alpha lane is replaced by 255, so over an opaque target the result is
    // 255 * a + 255 * (255 - a), divided by 255, and stays opaque.
    const std::uint32_t rb = div255Pair((s & 0x00ff00ffu) * a + (d & 0x00ff00ffu) * (255 - a));
    const std::uint32_t ag = div255Pair((((s >> 8) & 0xffu) | 0x00ff0000u) * a + ((d >> 8) & 0x00ff00ffu) * (255 - a));
    return rb | ag << 8;
}

// Rounds a * overall / 255 to nearest with the same steps as div255Pair, for one value. 128 by 128
// gives 16384, then 16512, then 16576, and 64 after the shift. The screen's blend uses this
// rounded alpha, whereas overExact keeps the full product until its final division.
std::uint32_t scaledAlpha(std::uint32_t a, std::uint32_t overall) {
    a = a * overall + 128;
    return (a + (a >> 8)) >> 8;
}

// onto a texture that may be transparent itself: the exact fractions, rounded
std::uint32_t overExact(std::uint32_t s, std::uint32_t d, std::uint32_t overall) {
    const std::uint64_t a = std::uint64_t(s >> 24) * overall;  // source alpha x 255^2
    // Leaves the target bit for bit as it was, hidden colour of a transparent pixel included. It
    // also keeps the sum below from being zero: a source that contributes anything makes it
    // positive, so the division by it is defined.
    if (a == 0) return d;
    // Each side's weight in the result. For half red over half blue at full overall alpha, a is
    // 32640, the source's share 32640 * 255 = 8323200 and the target's 128 * 32385 = 4145280.
    // Their sum divided by 255 * 255 is 191.75, so the alpha becomes 192.
    const std::uint64_t src = a * 255, dst = std::uint64_t(d >> 24) * (255 * 255 - a);  // shares x 255^3
    const std::uint64_t sum = src + dst;
    // Rounds num / den to nearest in integers, with halves going up, so no floating-point
    // difference can creep in. The sum can reach 255^3 and a channel's numerator 255 times that,
    // which is more than 32 bits hold, hence the 64-bit arithmetic.
    auto rounded = [](std::uint64_t num, std::uint64_t den) { return std::uint32_t((2 * num + den) / (2 * den)); };
    std::uint32_t out = rounded(sum, 255 * 255) << 24;
    for (int shift : {0, 8, 16})
        out |= rounded(((s >> shift) & 0xff) * src + ((d >> shift) & 0xff) * dst, sum) << shift;
    return out;
}

}  // namespace onePixel

// Rows of source and target pixels covering the alpha cases that have their
// own paths (nothing, everything, transparent or opaque target, in whole runs
// and mixed, and their neighbours), then random rows, enough to meet the
// rare pixels whose rounding a changed step would move; the rows end in a
// part run. Whole rows, and narrow blits of sprite widths, through the
// fastest loops, those up to AVX2 where GF_LOOPS=avx2, or the plain ones where
// GF_PLAIN_LOOPS=1 (ctest runs all three).
TEST(Display, BlendsGiveTheOnePixelResultsBitForBit) {
    // 1021 is 63 runs of sixteen and 13 pixels over, so whole rows also exercise the handling of a
    // part run at the end. Of the 64 rows the first nine follow the patterns listed below and the
    // other 55 are random.
    constexpr int W = 1021, H = 64;  // narrower than the screen
    // A fixed seed makes the same pixels on every run, so a reported mismatch can be reproduced.
    std::mt19937 rng(11);
    auto random = [&] { return std::uint32_t(rng()); };
    auto withAlpha = [&](std::uint32_t a) { return a << 24 | (random() & 0xffffffu); };
    const std::uint32_t alphas[] = {0, 1, 2, 127, 128, 129, 253, 254, 255};
    // Nine alphas against runs of sixteen: the pattern starts at a different place in each
    // following run, so an alpha does not stay tied to one position within a run.
    auto tableAlpha = [&](int x) { return alphas[std::size_t(x) % std::size(alphas)]; };
    // per run of sixteen: two neighbouring alphas at each end, then both ends
    auto edgeAlpha = [](int x) { return x < 16 ? std::uint32_t(x % 2) : x < 32 ? 254u + x % 2 : 255u * (x % 2); };
    std::vector<std::uint32_t> src(W * H), dst(W * H);
    // Builds the pictures a column at a time, one entry for each patterned row. Dividing x by 2
    // and by 3 makes source and target alphas step at different rates and so meet in changing
    // pairs. In the last pattern the first 20 of every 48 columns are transparent, which gives one
    // whole run of sixteen without alpha and then a mixed one.
    for (int x = 0; x < W; ++x) {
        const struct {
            std::uint32_t s, d;
        } row[] = {
            {withAlpha(tableAlpha(x)), random()},     // every alpha case over random pixels
            {random(), withAlpha(255)},                // onto an opaque target
            {random(), withAlpha(0)},                  // onto a cleared target
            {withAlpha(x % 3 == 0 ? 0 : 255), random()},  // nothing or everything
            {random(), withAlpha(tableAlpha(x + 4))},  // every target alpha
            {withAlpha(edgeAlpha(x)), random()},
            {random(), withAlpha(edgeAlpha(x))},
            {withAlpha(tableAlpha(x / 2)), withAlpha(tableAlpha(x / 3))},
            {withAlpha(x % 48 < 20 ? 0 : tableAlpha(x)), random()},  // runs without alpha, as in text
        };
        for (int y = 0; y < H; ++y) {
            const bool listed = y < int(std::size(row));
            src[y * W + x] = listed ? row[y].s : random();
            dst[y * W + x] = listed ? row[y].d : random();
        }
    }
    // Writes the first W columns and H rows directly and touches nothing else, so it works for the
    // wider screen as well as for a texture of exactly that size.
    auto load = [&](gfTexture* t, const std::vector<std::uint32_t>& pixels) {
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) pixel(t, x, y) = pixels[y * W + x];
    };
    // the pixels from x0 on, w wide, take want(source, target); the others keep the target
    auto expectRows = [&](gfTexture* t, int x0, int w, auto want, const std::string& what) {
        // Stops after five mismatches, since a broken loop would otherwise report tens of
        // thousands of pixels.
        int wrong = 0;
        for (int y = 0; y < H && wrong < 5; ++y)
            for (int x = 0; x < W && wrong < 5; ++x) {
                const std::uint32_t d = dst[y * W + x];
                // Pixels outside the span must still equal the target, so a vector loop that
                // writes past either end of a narrow blit is caught.
                const std::uint32_t expected = x >= x0 && x < x0 + w ? want(src[y * W + x], d) : d;
                if (pixel(t, x, y) != expected) {
                    ++wrong;
                    ADD_FAILURE() << what << " at " << x << "," << y << std::hex << ": got 0x" << pixel(t, x, y)
                                  << ", want 0x" << expected << " (source 0x" << src[y * W + x] << ", target 0x"
                                  << d << ")";
                }
            }
    };
    gfTexture* screen = gfGetRenderTarget();
    Texture picture = filled(W, H, 0);
    load(picture.get(), src);
    // Start column and width of each blit. Besides the whole row there are four full runs from an
    // odd column (64), three runs and 5 (53), two runs and 1 (33), a single run (16), and a width
    // below one run (11) that ends exactly at the last column. Each span has to stay within W.
    const struct {
        int x0, w;
    } spans[] = {{0, W}, {3, 64}, {100, 53}, {517, 33}, {900, 16}, {1010, 11}};
    {
        // The two variables are read here only to name the loops in failure messages; the checks
        // and expected values are the same for all of them. The plain label wins if both are set.
        const char* plainEnv = std::getenv("GF_PLAIN_LOOPS");
        const char* loopsEnv = std::getenv("GF_LOOPS");
        const std::string loops = plainEnv && plainEnv[0] == '1'                    ? " (plain loops)"
                                  : loopsEnv && std::string(loopsEnv) == "avx2" ? " (loops up to AVX2)"
                                                                                : " (fastest loops)";
        for (const auto& span : spans)
            for (std::uint32_t overall : {255u, 254u, 128u, 1u}) {
                const std::string with = " with overall alpha " + std::to_string(overall) + ", " +
                                         std::to_string(span.w) + " wide" + loops;
                picture->alpha = std::uint8_t(overall);
                Texture target = filled(W, H, 0);
                load(target.get(), dst);
                blit(target.get(), picture.get(), span.x0, 0, span.x0, 0, span.w, H);
                expectRows(target.get(), span.x0, span.w, [&](std::uint32_t s, std::uint32_t d) {
                    return onePixel::overExact(s, d, overall);
                }, "blit onto a texture" + with);
                // The screen is shared and still holds the previous round's result, so it is
                // loaded afresh before each blit. The texture target is simply made new.
                load(screen, dst);
                blit(screen, picture.get(), span.x0, 0, span.x0, 0, span.w, H);
                expectRows(screen, span.x0, span.w, [&](std::uint32_t s, std::uint32_t d) {
                    // An overall alpha of 255 would leave the pixel's alpha unchanged in
                    // scaledAlpha too. At the other extreme, an overall alpha of 1 rounds pixel
                    // alphas up to 127 down to 0 and those from 128 up to 1.
                    return onePixel::over(s, d, overall == 255 ? s >> 24 : onePixel::scaledAlpha(s >> 24, overall));
                }, "blit onto the screen" + with);
            }
        for (std::uint32_t argb : {0x01ff8040u, 0x80123456u, 0xfe00ff7fu}) {
            const std::string with = " with colour " + std::to_string(argb) + loops;
            // Turns a pixel's alpha-first order into the colour word's alpha-last order:
            // 0x80123456 becomes 0x12345680.
            const std::uint32_t word = argb << 8 | argb >> 24;
            Texture target = filled(W, H, 0);
            load(target.get(), dst);
            fill(target.get(), 0, 0, W, H, word);
            // The source pixel is ignored, because a fill has one colour for all pixels. That
            // colour goes through the same reference blend, with an overall alpha of 255 since a
            // fill has no texture to supply one.
            expectRows(target.get(), 0, W, [&](std::uint32_t, std::uint32_t d) {
                return onePixel::overExact(argb, d, 255);
            }, "fill of a texture" + with);
            load(screen, dst);
            fill(screen, 0, 0, W, H, word);
            expectRows(screen, 0, W, [&](std::uint32_t, std::uint32_t d) { return onePixel::over(argb, d, argb >> 24); },
                       "fill of the screen" + with);
        }
    }
}

TEST(Display, PartsOfTexturesAndOtherChannelOrders) {
    // a 4 x 1 strip with distinct pixels; blit its middle two
    Texture strip = filled(4, 1, 0);
    for (int x = 0; x < 4; ++x) pixel(strip.get(), x, 0) = 0xff000000u | std::uint32_t(x + 1);
    Texture dst = filled(4, 2, 0xff000000u);
    // Takes source columns 1 and 2, whose values are 2 and 3, to columns 0 and 1 of the second
    // row. Column 2 stays black, which shows that the width is respected.
    blit(dst.get(), strip.get(), 0, 1, 1, 0, 2, 1);
    EXPECT_EQ(pixel(dst.get(), 0, 1), 0xff000002u);
    EXPECT_EQ(pixel(dst.get(), 1, 1), 0xff000003u);
    EXPECT_EQ(pixel(dst.get(), 2, 1), 0xff000000u);

    // bytes red, green, blue, alpha in memory, as the picture puzzles write them
    Texture rgba(gfSDLCreateTexture(2, 2, 32, 0xff, 0xff00, 0xff0000, 0xff000000u));
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->redShift, 0);
    EXPECT_EQ(rgba->alphaShift, 24);
    pixel(rgba.get(), 0, 0) = 0xff0000ffu;  // opaque red
    Texture argb = filled(2, 2, 0xff000000u);
    // Source and target keep their channels in different places, so a blit has to move them:
    // opaque red is 0xff0000ff in the first layout and 0xffff0000 in the second. The unblended
    // copy back checks the other direction.
    blit(argb.get(), rgba.get(), 0, 0, 0, 0, 1, 1);
    EXPECT_EQ(pixel(argb.get(), 0, 0), 0xffff0000u);
    blit(rgba.get(), argb.get(), 1, 1, 0, 0, 1, 1, false);
    EXPECT_EQ(pixel(rgba.get(), 1, 1), 0xff0000ffu);

    // over the caller's memory: drawing lands in it
    std::vector<std::uint32_t> memory(6 * 2, 0xff000000u);
    // Five pixels wide with a pitch of six, so each row ends in one pixel that is not part of the
    // picture. The vector is declared before the texture and therefore destroyed after it, which
    // keeps the pixels alive for as long as the texture refers to them.
    Texture over(gfCreateTextureFrom(memory.data(), 5, 2, 32, 6 * 4, 0xff0000u, 0xff00u, 0xffu, 0xff000000u));
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->pixels, memory.data());
    // Column 4, row 1 is index 1 * 6 + 4 = 10 of the vector. Working from the width instead of the
    // pitch would hit index 9.
    fill(over.get(), 4, 1, 1, 1, 0x00ff00ffu);
    EXPECT_EQ(memory[1 * 6 + 4], 0xff00ff00u);
    EXPECT_EQ(memory[1 * 6 + 5], 0xff000000u);  // past the width, untouched

    // Creation refuses what it cannot represent by returning null: 16-bit pixels, a width of zero,
    // and a wrapper without memory.
    EXPECT_EQ(gfSDLCreateTexture(2, 2, 16, 0xf00, 0xf0, 0xf, 0xf000), nullptr);
    EXPECT_EQ(gfSDLCreateTexture(0, 2, 32, 0xff0000u, 0xff00u, 0xffu, 0), nullptr);
    EXPECT_EQ(gfCreateTextureFrom(nullptr, 2, 2, 32, 8, 0xff0000u, 0xff00u, 0xffu, 0), nullptr);
}

TEST(Display, ScaledDrawStretchesTheSourceRectangle) {
    Texture src = filled(2, 2, 0);
    pixel(src.get(), 0, 0) = 0xff000001u;
    pixel(src.get(), 1, 0) = 0xff000002u;
    pixel(src.get(), 0, 1) = 0xff000003u;
    pixel(src.get(), 1, 1) = 0xff000004u;
    Texture dst = filled(4, 4, 0);
    gfBindTexture(src.get());
    gfTexture* prev = gfSetRenderTarget(dst.get());
    // Two source pixels across four target pixels: each becomes a 2 by 2 block, so (1, 1) still
    // shows the first and (2, 1) the second. The exact values show that this draw picks pixels
    // without mixing them, unlike gfScaleTexture.
    gfQuadGeometry g = quad(0, 0, 4, 4, 0, 0, 2, 2, 255);
    gfDrawGeometry(&g);
    gfSetRenderTarget(prev);
    gfBindTexture(nullptr);
    EXPECT_EQ(pixel(dst.get(), 1, 1), 0xff000001u);
    EXPECT_EQ(pixel(dst.get(), 2, 1), 0xff000002u);
    EXPECT_EQ(pixel(dst.get(), 1, 2), 0xff000003u);
    EXPECT_EQ(pixel(dst.get(), 3, 3), 0xff000004u);
}

TEST(Display, ClipBelongsToItsTargetAndBoundsEveryDraw) {
    Texture a = filled(8, 8, 0xff000000u);
    Texture b = filled(8, 8, 0xff000000u);
    // Both clips are set before either fill. If the clip were one global setting, the second would
    // replace the first and the fill of a would come out wrong.
    clip(a.get(), 2, 2, 3, 3);
    clip(b.get(), 0, 0, 8, 1);
    fill(a.get(), 0, 0, 8, 8, 0xffffffffu);
    fill(b.get(), 0, 0, 8, 8, 0xffffffffu);
    int insideA = 0, insideB = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            bool inA = x >= 2 && x < 5 && y >= 2 && y < 5;
            EXPECT_EQ(pixel(a.get(), x, y), inA ? 0xffffffffu : 0xff000000u) << x << "," << y;
            insideA += inA;
            insideB += pixel(b.get(), x, y) == 0xffffffffu;
        }
    // The clip of 3 by 3 lets 9 pixels through and the one of 8 by 1 lets 8, although both fills
    // asked for all 64.
    EXPECT_EQ(insideA, 9);
    EXPECT_EQ(insideB, 8);

    // a blit hanging over every edge of the target and of its source
    Texture big = filled(4, 4, 0xff00ff00u);
    clip(a.get(), 0, 0, 8, 8);
    // The target rectangle spans columns -2 to 1 and rows 6 to 9, of which only columns 0 and 1 in
    // rows 6 and 7 exist. The checks cover that corner and the pixel just to its right.
    blit(a.get(), big.get(), -2, 6, 0, 0, 4, 4);
    EXPECT_EQ(pixel(a.get(), 0, 6), 0xff00ff00u);
    EXPECT_EQ(pixel(a.get(), 1, 7), 0xff00ff00u);
    EXPECT_EQ(pixel(a.get(), 2, 7), 0xff000000u);
    // Only a 2 by 2 part of the requested 4 by 4 lies inside the source. It lands on (0, 0) to (1,
    // 1), and (2, 2) keeps the white of the earlier fill.
    blit(a.get(), big.get(), 0, 0, 2, 2, 4, 4);  // source rectangle past the texture's edge
    EXPECT_EQ(pixel(a.get(), 1, 1), 0xff00ff00u);
    EXPECT_EQ(pixel(a.get(), 2, 2), 0xffffffffu);  // nothing read from outside

    // an empty clip draws nothing
    clip(a.get(), 0, 0, 0, 5);
    clear(a.get(), 0, 0, 8, 8, 0x000000ffu);
    EXPECT_EQ(pixel(a.get(), 3, 3), 0xffffffffu);
}

TEST(Display, CoordinatesRoundHalfAwayFromZeroAndFarOnesArePinned) {
    // The interval is first up to but not including end. 0.5 to 2.5 gives columns 1 and 2, where
    // rounding halves to even would give 0 and 1. 0.49999997 must round to 0, although adding 0.5
    // to it in float yields 1. Huge values stay on their own side of the target instead of
    // wrapping round, a not-a-number left edge counts as 0, and reversed edges or an infinite far
    // edge clear nothing.
    struct Case {
        float x1, x2;
        int first, end;  // the columns cleared
    } cases[] = {
        {1.0f, 3.0f, 1, 3},    {1.5f, 3.5f, 2, 4},      {0.5f, 2.5f, 1, 3},   {0.49999997f, 1.5f, 0, 2},
        {-0.5f, 1.4f, 0, 1},   {2.5f, -2.5f, 0, 0},     {2.0f, 1e30f, 2, 8},  {-1e30f, 2.0f, 0, 2},
        {3e9f, 1e31f, 0, 0},   {NAN, 3.0f, 0, 3},       {2.0f, INFINITY, 0, 0},
    };
    Texture t = filled(8, 1, 0);
    for (const Case& c : cases) {
        // Back to white before each case. The texture is a single row, so the eight pixels are
        // contiguous and can be filled from the first.
        std::fill_n(&pixel(t.get(), 0, 0), 8, 0xffffffffu);
        gfTexture* prev = gfSetRenderTarget(t.get());
        gfEnable(gfStateClear);
        // Built by hand because the clear helper takes whole numbers, and the fractions are the
        // point here.
        gfQuadGeometry g = quad(c.x1, 0, c.x2, 1, 0, 0, 0, 0, 0x000000ffu);
        gfDrawGeometry(&g);
        gfDisable(gfStateClear);
        gfSetRenderTarget(prev);
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(pixel(t.get(), x, 0), x >= c.first && x < c.end ? 0xff000000u : 0xffffffffu)
                << c.x1 << ".." << c.x2 << " at " << x;
    }
}

TEST(Display, SettingTheCurrentTargetAgainKeepsIt) {
    gfTexture* surface = gfGetRenderTarget();
    // A copy, not a reference, so the comparison at the end would notice if the clip set for the
    // texture had reached the screen.
    const gfRect screenClip = surface->clip;
    EXPECT_EQ(gfSetRenderTarget(surface), surface);
    EXPECT_EQ(gfSetRenderTarget(nullptr), surface);
    Texture t = filled(2, 2, 0);
    EXPECT_EQ(gfSetRenderTarget(t.get()), surface);
    EXPECT_EQ(gfSetRenderTarget(t.get()), t.get());
    EXPECT_EQ(gfGetRenderTarget(), t.get());
    gfSetClipRect(0, 0, 1, 1);
    EXPECT_EQ(t->clip.w, 1);
    // the screen named outright is the default target
    EXPECT_EQ(gfSetRenderTarget(surface), t.get());
    EXPECT_EQ(gfGetRenderTarget(), surface);
    EXPECT_EQ(surface->clip.w, screenClip.w);
}

TEST(Display, DrawingIntoATextureAndBackOntoTheScreen) {
    // the way a snapshot is made: clear to transparent, draw, blit the result
    Texture target = filled(4, 4, 0xffffffffu);
    // clear stores the zero alpha, where a fill with alpha 0 would change nothing and leave the
    // texture white.
    clear(target.get(), 0, 0, 4, 4, 0x00000000u);
    Texture dot = filled(2, 2, 0xff0000ffu);
    blit(target.get(), dot.get(), 1, 1, 0, 0, 2, 2);
    EXPECT_EQ(pixel(target.get(), 0, 0), 0x00000000u);
    EXPECT_EQ(pixel(target.get(), 1, 1), 0xff0000ffu);

    gfTexture* screen = gfGetRenderTarget();
    clear(screen, 0, 0, 4, 4, 0xffffffffu);
    // The untouched corner of the texture is transparent, so the screen's white shows through
    // there, while the opaque dot replaces it at (2, 2).
    blit(screen, target.get(), 0, 0, 0, 0, 4, 4);
    EXPECT_EQ(pixel(screen, 0, 0), 0xffffffffu);
    EXPECT_EQ(pixel(screen, 2, 2), 0xff0000ffu);

    // a texture drawn onto itself reads the picture as it was
    Texture self = filled(3, 1, 0);
    for (int x = 0; x < 3; ++x) pixel(self.get(), x, 0) = 0xff000000u | std::uint32_t(x + 1);
    // Moves columns 0 and 1 one place to the right within the same pixels. Copying in place from
    // left to right would overwrite the second value before reading it and leave 1 in column 2
    // instead of 2.
    blit(self.get(), self.get(), 1, 0, 0, 0, 2, 1, false);
    EXPECT_EQ(pixel(self.get(), 1, 0), 0xff000001u);
    EXPECT_EQ(pixel(self.get(), 2, 0), 0xff000002u);
}

TEST(Display, RotationAndScalingMakeNewSmoothedTextures) {
    // 2 x 1: red on the left, blue on the right
    Texture src = filled(2, 1, 0);
    pixel(src.get(), 0, 0) = 0xffff0000u;
    pixel(src.get(), 1, 0) = 0xff0000ffu;

    Texture quarter(gfRotateTexture(src.get(), 90.0f));
    ASSERT_NE(quarter, nullptr);
    ASSERT_EQ(quarter->width, 1);
    ASSERT_EQ(quarter->height, 2);
    // A new texture starts without references, so the owning pointer can release it directly.
    EXPECT_EQ(quarter->refCount, 0);
    // counter-clockwise: the right end comes to the top
    EXPECT_EQ(pixel(quarter.get(), 0, 0), 0xff0000ffu);
    EXPECT_EQ(pixel(quarter.get(), 0, 1), 0xffff0000u);

    Texture doubled(gfScaleTexture(src.get(), 2.0f, 3.0f));
    ASSERT_NE(doubled, nullptr);
    EXPECT_EQ(doubled->width, 4);
    EXPECT_EQ(doubled->height, 3);
    EXPECT_EQ(pixel(doubled.get(), 0, 1), 0xffff0000u);
    EXPECT_EQ(pixel(doubled.get(), 3, 1), 0xff0000ffu);
    // smoothed: the middle mixes both colours, fully opaque
    std::uint32_t mid = pixel(doubled.get(), 1, 1);
    EXPECT_EQ(mid >> 24, 0xffu);
    EXPECT_GT((mid >> 16) & 0xff, 0x80u);
    EXPECT_GT(mid & 0xff, 0x10u);

    // 45 degrees: the bounding box grows, the corners are transparent, the middle is not
    Texture square = filled(10, 10, 0xff00ff00u);
    // The square is scaled to 20 by 20, and its diagonal of 20 * 1.414 = 28.3 needs 29 pixels each
    // way. Pixel (14, 14) is the centre of that box.
    Texture turned(gfTransformTexture(square.get(), 45.0f, 2.0f, 2.0f));
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(turned->width, 29);
    EXPECT_EQ(turned->height, 29);
    EXPECT_EQ(pixel(turned.get(), 0, 0) >> 24, 0u);
    EXPECT_EQ(pixel(turned.get(), 14, 14), 0xff00ff00u);

    EXPECT_EQ(gfRotateTexture(nullptr, 10.0f), nullptr);
    EXPECT_EQ(gfScaleTexture(src.get(), 0.0f, 1.0f), nullptr);
    // far too large to make: refused, not wrapped round into a small texture
    EXPECT_EQ(gfScaleTexture(src.get(), 1e30f, 1.0f), nullptr);
    EXPECT_EQ(gfTransformTexture(square.get(), 30.0f, 3e9f, 3e9f), nullptr);
}

TEST(Display, FreeKeepsATextureWhileReferencesRemain) {
    // start-up: the screen texture and a temporary wrapper both take the
    // display's surface; the temporary gives its reference back and frees it
    gfTexture* surface = gfGetRenderTarget();
    // The count is compared with its starting value, not with a fixed number, because the surface
    // is shared with the rest of the program. The two increments and two decrements below balance
    // out.
    const int before = surface->refCount;
    ++surface->refCount;
    ++surface->refCount;
    --surface->refCount;
    // One reference above the starting count remains here, so the call must release nothing.
    // Selecting the default target and drawing on it shows that the surface is still alive.
    gfFreeTexture(surface);
    gfSetRenderTarget(nullptr);
    EXPECT_EQ(gfGetRenderTarget(), surface);
    clear(surface, 0, 0, 1, 1, 0x123456ffu);
    EXPECT_EQ(pixel(surface, 0, 0), 0xff123456u);
    // even with all the program's references gone the display keeps its own
    --surface->refCount;
    gfFreeTexture(surface);
    EXPECT_EQ(surface->refCount, before);
    EXPECT_EQ(gfGetRenderTarget(), surface);

    // an ordinary texture: kept while referenced, released at 0. A released
    // render target falls back to the screen.
    gfTexture* t = gfCreateTexture(2, 2);
    ASSERT_NE(t, nullptr);
    ++t->refCount;
    gfSetRenderTarget(t);
    gfFreeTexture(t);
    EXPECT_EQ(gfGetRenderTarget(), t);
    --t->refCount;
    gfFreeTexture(t);
    EXPECT_EQ(gfGetRenderTarget(), surface);
}

// ---- images ----

class Images : public ::testing::Test {
protected:
    // googletest calls this after each test, also after one that stopped at a failed ASSERT, so
    // the next test can mount its own archive under the same name. The scratch directory is a
    // member and so outlasts the unmount.
    void TearDown() override { gfvfsUnmount(u"archive"); }
    test::ScratchDirectory scratch_{"display"};
};

TEST_F(Images, PngsLoadThroughTheArchiveAsArgbWithTheirAlpha) {
    // palette: 0 opaque red, 1 half green, 2 transparent blue
    auto palette = test::makePng(3, 1, 3, {0, 0, 1, 2}, {255, 0, 0, 0, 255, 0, 0, 0, 255}, {255, 128, 0});
    // one transparent entry only: the loader may use a colour key for it
    auto keyed = test::makePng(2, 1, 3, {0, 0, 1}, {10, 20, 30, 40, 50, 60}, {255, 0});
    auto rgba = test::makePng(2, 1, 6, {0, 1, 2, 3, 4, 5, 6, 7, 8});
    std::vector<mirpack::Entry> entries = {{u"images\\palette.png", palette, false},
                                           {u"images\\keyed.png", keyed, true},
                                           {u"rgba.png", rgba, false},
                                           {u"broken.png", {1, 2, 3, 4}, false}};
    test::mountTestArchive(entries);

    // The entry was stored in lower case, so this also shows that names are looked up without
    // regard to case.
    Texture p(gfLoadTexture(u"Images\\Palette.png"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->width, 3);
    EXPECT_EQ(p->height, 1);
    EXPECT_EQ(p->bitsPerPixel, 32);
    EXPECT_EQ(p->alphaMask, 0xff000000u);
    EXPECT_EQ(p->redMask, 0xff0000u);
    EXPECT_EQ(p->alpha, 255);
    EXPECT_EQ(pixel(p.get(), 0, 0), 0xffff0000u);
    EXPECT_EQ(pixel(p.get(), 1, 0), 0x8000ff00u);
    EXPECT_EQ(pixel(p.get(), 2, 0) >> 24, 0u);

    Texture k(gfLoadTexture(u"images\\keyed.png"));
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(pixel(k.get(), 0, 0), 0xff0a141eu);
    EXPECT_EQ(pixel(k.get(), 1, 0) >> 24, 0u);

    Texture r(gfLoadTexture(u"archive:rgba.png"));
    ASSERT_NE(r, nullptr);
    // The file stores red, green, blue, alpha as 1, 2, 3, 4; in the loaded word alpha moves to the
    // top, giving 0x04010203.
    EXPECT_EQ(pixel(r.get(), 0, 0), 0x04010203u);
    EXPECT_EQ(pixel(r.get(), 1, 0), 0x08050607u);

    EXPECT_EQ(gfLoadTexture(u"broken.png"), nullptr);
    // the archive's own error for a missing entry reaches the caller
    EXPECT_THROW(gfLoadTexture(u"missing.png"), IOException);
    EXPECT_EQ(gfLoadTexture(u""), nullptr);
}

TEST_F(Images, EveryPngFormLoadsAsArgb) {
    // Each row takes 1 + 2 * 6 = 13 bytes. The first pixel therefore starts at byte 1, and the
    // last one, in the second row, at 13 + 1 + 6 = 20.
    test::Bytes rgb16(26, 0);  // two rows of a filter byte and two 6-byte pixels
    const test::Bytes first = {1, 2, 3, 4, 5, 6}, last = {7, 8, 9, 10, 11, 12};
    std::copy(first.begin(), first.end(), rgb16.begin() + 1);
    std::copy(last.begin(), last.end(), rgb16.begin() + 20);
    struct Case {
        const char* what;
        test::Bytes png;
        std::uint32_t first, last;  // pixels (0, 0) and (1, 1)
    };
    // Loading keeps the high byte of a 16-bit sample, so the bytes 1 to 6 become 01, 03, 05. A
    // single grey bit widens to 0 or 255: 0x80 sets the left pixel of its row and 0x40 the right
    // one. A transparent grey level gets alpha 0 but keeps its colour, hence 0x00070707.
    const Case cases[] = {
        {"1-bit grey", test::makePng(2, 2, 0, {0, 0x80, 0, 0x40}, {}, {}, 1), 0xffffffffu, 0xffffffffu},
        {"grey with a transparent level", test::makePng(2, 2, 0, {0, 7, 9, 0, 9, 7}, {}, {0, 7}), 0x00070707u,
         0x00070707u},
        {"grey and alpha", test::makePng(2, 2, 4, {0, 10, 20, 30, 40, 0, 50, 60, 70, 80}), 0x140a0a0au, 0x50464646u},
        {"16-bit RGB", test::makePng(2, 2, 2, rgb16, {}, {}, 16), 0xff010305u, 0xff07090bu},
        // passes 1, 6 and 7 of a 2 by 2 picture: (0, 0), then (1, 0), then row 1
        {"interlaced", test::makePng(2, 2, 0, {0, 10, 0, 20, 0, 30, 40}, {}, {}, 8, true), 0xff0a0a0au, 0xff282828u},
    };
    std::vector<mirpack::Entry> entries;
    // The descriptions serve as entry names. They have no .png ending, so the loader has to
    // recognise the pictures by their content.
    for (const Case& c : cases) entries.push_back({fromUtf8(c.what), c.png, false});
    test::mountTestArchive(entries);
    for (const Case& c : cases) {
        Texture t(gfLoadTexture(fromUtf8(c.what)));
        ASSERT_NE(t, nullptr) << c.what;
        EXPECT_EQ(pixel(t.get(), 0, 0), c.first) << c.what;
        EXPECT_EQ(pixel(t.get(), 1, 1), c.last) << c.what;
    }
}

// Every variant of a picture written to disk and loaded back: a load ends,
// gives nothing or a picture of the original size, and prints nothing.
void expectDamagedCopiesLoadQuietly(const test::Bytes& png, int width, int height) {
    auto load = [&](const test::Bytes& bytes, const std::string& what) {
        test::writeFile("damaged.png", bytes);
        Texture t(gfLoadTexture(u"disk:damaged.png"));
        if (t) {
            EXPECT_TRUE(t->width == width && t->height == height) << what;
        }
    };
    // Standard error is captured around all the loads, because a decoder's warnings would appear
    // there. Captures cannot be nested, so nothing called in between may start its own.
    testing::internal::CaptureStderr();
    // Tries every length from empty to one byte short of the whole file.
    for (std::size_t cut = 0; cut < png.size(); ++cut)
        load(test::Bytes(png.begin(), png.begin() + std::ptrdiff_t(cut)), "cut at " + std::to_string(cut));
    for (std::size_t at = 0; at < png.size(); ++at) {
        test::Bytes flipped = png;
        // Multiplying by 5 before taking the remainder walks through all eight bit positions in
        // any eight neighbouring bytes: 0, 5, 2, 7, 4, 1, 6, 3. Each byte gets one flip, so the
        // number of loads stays equal to the file's size.
        flipped[at] ^= std::uint8_t(1u << (at * 5 % 8));
        load(flipped, "bit flipped at " + std::to_string(at));
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Makes files written in the working directory readable under the disk: prefix, for tests that
// need real files. Its TearDown replaces the one in Images, so it has to call that one itself for
// the archive to be unmounted as well.
class DiskImages : public Images {
protected:
    void SetUp() override { gfvfsMountDirectory(u"disk"); }
    void TearDown() override {
        gfvfsUnmount(u"disk");
        Images::TearDown();
    }
};

TEST_F(DiskImages, OnlyPngIsDecoded) {
    // A 24-bit BMP of 2 by 2 pixels.
    test::Bytes bmp(54 + 16, 0);
    // Offset and value of each header field, written low byte first: file size 70, pixel data at
    // 54, header size 40, width 2, height 2, one plane, 24 bits. The 16 bytes after the header are
    // two rows of 6 bytes, each padded to 8. The point is a well-formed file, so that a refusal is
    // due to its format.
    const std::pair<int, std::uint32_t> fields[] = {{2, 70}, {10, 54}, {14, 40}, {18, 2}, {22, 2}, {26, 1}, {28, 24}};
    for (auto [at, v] : fields)
        for (int i = 0; i < 4; ++i) bmp[std::size_t(at + i)] |= std::uint8_t(v >> (8 * i));
    bmp[0] = 'B', bmp[1] = 'M';
    auto text = [](const char* s) { return test::Bytes(s, s + std::strlen(s)); };
    const std::pair<const char*, test::Bytes> others[] = {
        {"XPM with rows shorter than its header says",
         text("/* XPM */\nstatic char *p[] = {\n\"2 2 1 1\",\n\". c #ff0000\",\n\"\",\n\"\",\n};\n")},
        {"XPM", text("/* XPM */\nstatic char *p[] = {\n\"2 1 1 1\",\n\". c #ff0000\",\n\"..\"\n};\n")},
        {"BMP", bmp},
        {"GIF", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xff, 0xff, 0xff, 0, 0, 0, ',', 0, 0,
                 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0, ';'}},
        {"PPM", text("P6\n1 1\n255\n\xff\x01\x01")},
    };
    for (const auto& [what, bytes] : others) {
        // Each one is saved under a .png name, so the refusal rests on the bytes and not on the
        // ending.
        test::writeFile("picture.png", bytes);
        EXPECT_EQ(gfLoadTexture(u"disk:picture.png"), nullptr) << what;
    }
}

TEST_F(DiskImages, DamagedPngsEndQuietly) {
    // a picture with real compression, written by the library itself
    Texture original(gfCreateTexture(16, 10));
    ASSERT_NE(original, nullptr);
    // Alpha rises with x from 0 to 150. The product is cut to 32 bits and shifted down by 8, which
    // leaves it 24 bits of colour that cannot spill into the alpha byte.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 16; ++x)
            pixel(original.get(), x, y) = std::uint32_t(x * 10) << 24 | (std::uint32_t(x * y) * 2654435761u) >> 8;
    ASSERT_EQ(gfSDLSaveTexture(original.get(), u"disk:saved.png"), 1);
    std::ifstream in("saved.png", std::ios::binary);
    const test::Bytes saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(saved.size(), 100u);
    expectDamagedCopiesLoadQuietly(saved, 16, 10);
    // The second picture has a palette with partial transparency, so the damage also reaches the
    // palette and transparency data, which the saved picture need not contain.
    expectDamagedCopiesLoadQuietly(test::makePng(3, 2, 3, {0, 0, 1, 2, 0, 2, 1, 0}, {255, 0, 0, 0, 255, 0, 0, 0, 255},
                                                 {255, 128, 0}),
                                   3, 2);
}

TEST_F(DiskImages, SizeCapsAreReadFromTheHeader) {
    // One-bit grey pictures: tiny files whatever the size they declare.
    auto grey = [](std::uint32_t w, std::uint32_t h) {
        // One bit per pixel rounded up to whole bytes, plus the filter byte: a width of 16384
        // takes 2049 bytes a row and 16385 takes 2050. Converting the height last keeps the
        // product in size_t.
        test::Bytes rows(std::size_t((w + 7) / 8 + 1) * h, 0);
        return test::makePng(w, h, 0, rows, {}, {}, 1);
    };
    struct Case {
        const char* what;
        test::Bytes png;
        bool loads;
    };
    // The cases sit on both sides of each limit. 16384 by 1024 is 16777216 pixels and loads, while
    // one more row is refused although each side is still within the cap. One column over 16384 is
    // refused even for a picture a single row high.
    const Case cases[] = {
        {"16000 by 16000, 1 GB of pixels", grey(16000, 16000), false},
        {"a header of 54653 by 32764 and no pixels", test::makePng(54653, 32764, 0, {}, {}, {}, 1), false},
        {"wider than the side cap", grey(16385, 1), false},
        {"at the side cap", grey(16384, 1), true},
        {"at the pixel budget", grey(16384, 1024), true},
        {"a row over the pixel budget", grey(16384, 1025), false},
    };
    for (const Case& c : cases) {
        test::writeFile("big.png", c.png);
        Texture t(gfLoadTexture(u"disk:big.png"));
        EXPECT_EQ(t != nullptr, c.loads) << c.what;
    }
}

TEST_F(DiskImages, SavedTexturesLoadBackWithTheirColours) {
    // ARGB, ABGR (the picture puzzles' layout) and a layout without alpha
    struct Case {
        const char* what;
        std::uint32_t r, g, b, a;
        std::uint32_t stored, loaded;
    };
    // The masks say where each channel lives. In the second layout 0x80302010 means blue 30, green
    // 20 and red 10, which loads back as 0x80102030. A texture without an alpha mask comes back
    // fully opaque.
    const Case cases[] = {
        {"ARGB", 0xff0000u, 0xff00u, 0xffu, 0xff000000u, 0x80102030u, 0x80102030u},
        {"ABGR", 0xffu, 0xff00u, 0xff0000u, 0xff000000u, 0x80302010u, 0x80102030u},
        {"no alpha", 0xff0000u, 0xff00u, 0xffu, 0, 0x00102030u, 0xff102030u},
    };
    for (const Case& c : cases) {
        Texture t(gfSDLCreateTexture(3, 2, 32, c.r, c.g, c.b, c.a));
        ASSERT_NE(t, nullptr) << c.what;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) pixel(t.get(), x, y) = c.stored;
        ASSERT_EQ(gfSDLSaveTexture(t.get(), u"disk:saved.png"), 1) << c.what;
        Texture back(gfLoadTexture(u"disk:saved.png"));
        ASSERT_NE(back, nullptr) << c.what;
        EXPECT_EQ(back->width, 3);
        EXPECT_EQ(back->height, 2);
        EXPECT_EQ(pixel(back.get(), 2, 1), c.loaded) << c.what;
    }
    EXPECT_EQ(gfSDLSaveTexture(nullptr, u"disk:saved.png"), 0);
}

// ---- events ----

void drain() {
    // The queue is shared by all tests, and anything left in it would shift the order that the
    // next one expects. Events are taken ten at a time, without naming a kind, until a call
    // returns nothing.
    gfEvent buffer[10];
    while (gfSDLPollEvents(buffer, 10, gfPollGet, 0) > 0) {
    }
}

// Builds a zeroed user event whose code identifies it when it comes back out of the queue.
gfEvent userEvent(std::int32_t code) {
    gfEvent e{};
    e.user.kind = gfEventUser;
    e.user.code = code;
    return e;
}

TEST(Events, PushedFromAnotherThreadArriveThroughWait) {
    drain();
    std::thread pusher([] {
        for (int i = 1; i <= 3; ++i) {
            // The pauses give the test time to be waiting already when an event arrives. The
            // result does not depend on it: an event pushed earlier simply queues, and the order
            // stays 1, 2, 3.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            gfEvent e = userEvent(i);
            gfPushTimerEvent(&e);
        }
    });
    for (int i = 1; i <= 3; ++i) {
        gfEvent got{};
        ASSERT_EQ(gfWaitEvent(&got), 1);
        EXPECT_EQ(got.kind, gfEventUser);
        EXPECT_EQ(got.user.code, i);
    }
    pusher.join();
}

TEST(Events, PollingForTicksLeavesOtherEventsQueued) {
    drain();
    gfEvent tick = userEvent(1), quit{};
    quit.kind = gfEventQuit;
    gfPushTimerEvent(&tick);
    gfPushTimerEvent(&quit);
    for (int i = 0; i < 11; ++i) gfPushTimerEvent(&tick);

    gfEvent buffer[10];
    // Twelve ticks were pushed with a quit as the second event. The calls return 10, 2 and 0,
    // passing over the quit, which the wait below then finds. gfPollEvents is not told the
    // buffer's size, so the array must have room for ten.
    EXPECT_EQ(gfPollEvents(buffer), 10);
    EXPECT_EQ(gfPollEvents(buffer), 2);
    EXPECT_EQ(gfPollEvents(buffer), 0);
    gfEvent got{};
    ASSERT_EQ(gfWaitEvent(&got), 1);
    EXPECT_EQ(got.kind, gfEventQuit);
    // peeking takes nothing out
    gfPushTimerEvent(&tick);
    // Peeking and then getting both report one event, so the peek left it in the queue.
    EXPECT_EQ(gfSDLPollEvents(buffer, 10, gfPollPeek, gfEventUser), 1);
    EXPECT_EQ(gfSDLPollEvents(buffer, 10, gfPollGet, gfEventUser), 1);
}

TEST(Events, SdlInputBecomesClassicRecords) {
    drain();
    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); };
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = SDLK_UP;
    e.key.keysym.mod = KMOD_LSHIFT;
    push(e);
    e.key.keysym.sym = SDLK_KP_ENTER;
    e.key.keysym.mod = 0;
    push(e);
    e.key.keysym.sym = SDLK_a;
    push(e);
    // Typed text arrives in SDL as an event of its own after the key press. It is pushed right
    // after the a key, because the two are expected to come out as one record with the key in sym
    // and the character in ch.
    SDL_Event text;
    std::memset(&text, 0, sizeof text);
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "A");
    push(text);
    std::memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.state = SDL_PRESSED;
    e.button.x = 100;
    e.button.y = 200;
    push(e);
    std::memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEMOTION;
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = 5;
    e.motion.y = 6;
    e.motion.xrel = -2;
    push(e);
    std::memset(&e, 0, sizeof e);
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(e);
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    push(e);
    e.window.event = SDL_WINDOWEVENT_MAXIMIZED;
    push(e);
    std::memset(&e, 0, sizeof e);
    e.type = SDL_QUIT;
    push(e);

    std::vector<gfEvent> got;
    // Bounded, so that a lost quit event cannot make the loop collect records without end.
    for (int i = 0; i < 20; ++i) {
        gfEvent ev{};
        ASSERT_EQ(gfWaitEvent(&ev), 1);
        got.push_back(ev);
        if (ev.kind == gfEventQuit) break;
    }
    // Ten events went in and nine come out, since the text joins its key press. The size is
    // asserted because the checks below index up to 8.
    ASSERT_EQ(got.size(), 9u);
    EXPECT_EQ(got[0].kind, gfEventKeyDown);
    // The classic SDL 1.2 number for the up arrow, which differs from SDL 2's value; 271 below is
    // likewise the old code for the keypad's Enter.
    EXPECT_EQ(got[0].key.sym, 273);
    EXPECT_EQ(got[0].key.state & 1, 1);
    EXPECT_EQ(got[0].key.mod & 3, 1);
    EXPECT_EQ(got[0].key.ch, 0);
    EXPECT_EQ(got[1].key.sym, 271);
    EXPECT_EQ(got[2].key.sym, 'a');
    EXPECT_EQ(got[2].key.ch, 'A');
    EXPECT_EQ(got[3].kind, gfEventButtonDown);
    EXPECT_EQ(got[3].button.button, gfButtonRight);
    EXPECT_EQ(got[3].button.state, 1);
    EXPECT_EQ(got[3].button.x, 100);
    EXPECT_EQ(got[3].button.y, 200);
    EXPECT_EQ(got[4].kind, gfEventMouseMotion);
    EXPECT_EQ(got[4].motion.buttons, gfButtonLeft);
    EXPECT_EQ(got[4].motion.x, 5);
    EXPECT_EQ(got[4].motion.relX, -2);
    EXPECT_EQ(got[5].kind, gfEventWindowMessage);
    EXPECT_EQ(got[5].message.message, gfMessageActivate);
    // Losing the focus gives an activation message with 0, and gaining it, in the next record,
    // gives 1.
    EXPECT_EQ(got[5].message.wParam, 0u);
    EXPECT_EQ(got[6].message.wParam, 1u);
    EXPECT_EQ(got[7].message.message, gfMessageSysCommand);
    // Windows reserves the low four bits of a system command for itself, so they are masked off
    // before the comparison.
    EXPECT_EQ(got[7].message.wParam & 0xfff0, gfCommandMaximize);
    EXPECT_EQ(got[8].kind, gfEventQuit);
}

// Atomic because the timer callback may run on another thread while the test reads the count.
std::atomic<int> timerCalls{0};
std::uint32_t onTimer(std::uint32_t, std::uint32_t second) {
    ++timerCalls;
    gfEvent e = userEvent(7);
    gfPushTimerEvent(&e);
    return second;  // 0: a periodic timer keeps going all the same
}

TEST(Events, TheTimerDeliversTicks) {
    drain();
    int id = gfSetTimer(onTimer);
    ASSERT_NE(id, 0);
    const std::uint32_t start = gfGetTicks();
    for (int i = 0; i < 3; ++i) {
        gfEvent got{};
        ASSERT_EQ(gfWaitEvent(&got), 1);
        EXPECT_EQ(got.kind, gfEventUser);
        EXPECT_EQ(got.user.code, 7);
    }
    // Three ticks have to take at least 60 ms in all, so a timer firing much faster than every 20
    // ms fails. There is no upper limit, as a busy machine may deliver late.
    EXPECT_GE(gfGetTicks() - start, 60u);
    // Removing works once; the second attempt finds no such timer and returns 0.
    EXPECT_EQ(gfRemoveTimer(id), 1);
    EXPECT_EQ(gfRemoveTimer(id), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // a call already under way ends
    // A plain copy of the count, taken after the pause. If it still rises over the next 80 ms, the
    // timer was not really stopped.
    const int calls = timerCalls;
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    EXPECT_EQ(timerCalls, calls);
}

TEST(Pointer, CursorsAndMouse) {
    std::uint8_t data[128] = {}, mask[128] = {};
    // 32 rows of 4 bytes. Setting the top bit in the first byte of each row draws a vertical line
    // one pixel wide at the left edge, in both the picture and its mask.
    for (int i = 0; i < 128; i += 4) data[i] = mask[i] = 0x80;
    gfCursor* c = gfCreateCursor(data, mask, 0, 0);
    ASSERT_NE(c, nullptr);
    gfSetCursor(c);
    EXPECT_EQ(gfSDLGetCursor(), c);
    // Freeing the cursor in use also makes the library forget it, so no dangling pointer can be
    // handed out afterwards.
    gfFreeCursor(c);
    EXPECT_EQ(gfSDLGetCursor(), nullptr);
    EXPECT_EQ(gfSDLCreateCursor(data, mask, 30, 32, 0, 0), nullptr);  // rows are whole bytes

    // Starting at -1 makes the checks fail if the call does not write the position. Only the
    // screen's range is tested, not the exact spot the mouse was moved to.
    std::int32_t x = -1, y = -1;
    gfMoveMouse(512, 384);
    gfGetMouseState(&x, &y);
    EXPECT_GE(x, 0);
    EXPECT_LT(x, 1024);
    EXPECT_GE(y, 0);
    EXPECT_LT(y, 768);
}

}  // namespace
}  // namespace kel
