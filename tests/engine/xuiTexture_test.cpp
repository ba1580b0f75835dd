/*
 * Checks a texture object over records built by hand, and then one loaded through the XML parser.
 * FakeTexture supplies a record with a chosen pixel format and its own memory, so reading alpha,
 * counting references, setting alpha and resizing to the same size can be tested on known bytes.
 * The last test starts the display library and mounts an archive, because there pictures really
 * have to be decoded.
 */
#include "engine/xuiTexture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfvfs.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiXMLParser.h"
#include "engine/xuicmnXMLExtension.h"
#include "tests/support/Pictures.h"
#include "tests/support/TestSupport.h"

using namespace kel;

namespace {

// A texture record over our own pixels: pixel reads need no display library.
struct FakeTexture {
    gfTexture record{};
    std::vector<std::uint8_t> pixels;

    FakeTexture(int w, int h, int bits, std::uint32_t alphaMask, std::uint8_t alphaShift, std::uint8_t alphaLoss) {
        record.bitsPerPixel = bits;
        record.bytesPerPixel = bits / 8;
        record.alphaMask = alphaMask;
        record.alphaShift = alphaShift;
        record.alphaLoss = alphaLoss;
        record.width = w;
        record.height = h;
        // Rows are padded to a multiple of 4 bytes: three pixels of 24 bits take 9 bytes and get a
        // pitch of 12, three of 16 bits take 6 and get 8.
        record.pitch = (w * bits / 8 + 3) & ~3;
        record.alpha = 255;
        pixels.assign(std::size_t(record.pitch) * std::size_t(h), 0);
        // The pointer is taken after assign has allocated the memory. It points into this object's
        // vector, so the vector must not be resized afterwards.
        record.pixels = pixels.data();
    }
    // Little-endian pixel value at x, y.
    void put(int x, int y, std::uint32_t value) {
        std::uint8_t* p = pixels.data() + std::size_t(y) * std::size_t(record.pitch) + std::size_t(x * record.bitsPerPixel / 8);
        for (int i = 0; i < record.bitsPerPixel / 8; ++i) p[i] = std::uint8_t(value >> (8 * i));
    }
};

}  // namespace

TEST(xuiTexture, PixelAlphaPerDepth) {
    struct Case {
        const char* what;
        int bits;
        std::uint32_t mask;
        std::uint8_t shift, loss;
        std::uint32_t pixel;
        std::int32_t alpha;
    };
    // Narrow alphas are widened by repeating their bits: 4-bit 1000 becomes 10001000 = 136, 5-bit
    // 10000 becomes 10000100 = 0x84, 3-bit 100 becomes 10010010 = 0x92, and 2-bit 01 becomes
    // 01010101 = 0x55. A format without an alpha mask reads 255 whatever the pixel holds, but an
    // unknown depth reads 0.
    const Case cases[] = {
        {"32-bit ARGB top byte", 32, 0xff000000u, 24, 0, 0x80112233u, 0x80},
        {"32-bit ABGR low byte", 32, 0x000000ffu, 0, 0, 0x112233c4u, 0xc4},
        {"24-bit has no alpha", 24, 0, 0, 0, 0x000000u, 255},
        {"16-bit 4-bit alpha full", 16, 0xf000u, 12, 4, 0xf123u, 255},
        {"16-bit 4-bit alpha 8", 16, 0xf000u, 12, 4, 0x8fffu, 136},
        {"16-bit 1-bit alpha set", 16, 0x8000u, 15, 7, 0x8000u, 255},
        {"16-bit 1-bit alpha clear", 16, 0x8000u, 15, 7, 0x7fffu, 0},
        {"16-bit 5-bit alpha", 16, 0x001fu, 0, 3, 0x0010u, 0x84},
        {"8-bit 3-bit alpha full", 8, 0xe0u, 5, 5, 0xe0u, 255},
        {"8-bit 3-bit alpha 100", 8, 0xe0u, 5, 5, 0x80u, 0x92},
        {"8-bit 2-bit alpha 01", 8, 0x03u, 0, 6, 0x01u, 0x55},
        {"8-bit no alpha", 8, 0, 0, 0, 0x00u, 255},
        {"unknown depth reads 0", 12, 0xf00u, 8, 4, 0, 0},
    };
    for (const Case& c : cases) {
        FakeTexture f(3, 2, c.bits, c.mask, c.shift, c.loss);
        // put writes whole bytes, so the 12-bit case leaves its pixels at 0. Pixel 1,1 needs both
        // the pitch and the pixel size to be right: at 24 bits it starts at byte 12 + 3 = 15.
        if (c.bits % 8 == 0) f.put(1, 1, c.pixel);
        xuiTexture t(&f.record);
        EXPECT_EQ(t.pixelAlpha(1, 1), c.alpha) << c.what;
        // Outside the picture: 0 on every side, also for opaque formats.
        for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 2}}) EXPECT_EQ(t.pixelAlpha(x, y), 0) << c.what;
    }
}

TEST(xuiTexture, ChannelWideningRepeatsTopBits) {
    // Every width from 1 to 8 bits: all ones give 255, zero gives 0, and the
    // top bits of the result are the channel itself.
    for (int bits = 1; bits <= 8; ++bits) {
        const std::uint8_t loss = std::uint8_t(8 - bits);
        const std::uint32_t mask = (1u << bits) - 1;
        EXPECT_EQ(xuiTexture::channel(mask, mask, 0, loss), 255u) << bits;
        EXPECT_EQ(xuiTexture::channel(0, mask, 0, loss), 0u) << bits;
        // Shifting the widened value back must return the channel: for 2 bits, 1 widens to 0x55,
        // and 0x55 >> 6 is 1 again.
        for (std::uint32_t v = 0; v <= mask; ++v) EXPECT_EQ(xuiTexture::channel(v, mask, 0, loss) >> loss, v) << bits;
    }
}

TEST(xuiTexture, EmptyTextureAndSizes) {
    xuiTexture empty;
    EXPECT_EQ(empty.width(), 0);
    EXPECT_EQ(empty.height(), 0);
    EXPECT_EQ(empty.pixelAlpha(0, 0), 0);
    empty.setAlpha(10, 1);  // nothing to do, no crash
    EXPECT_TRUE(empty.isA(18));
    EXPECT_FALSE(empty.isA(2));
    EXPECT_EQ(empty.getFlags(), 1u);

    FakeTexture f(5, 4, 32, 0xff000000u, 24, 0);
    {
        xuiTexture t(&f.record);
        // The record starts with a count of 0, so the texture has added its own reference. The
        // inner block ends the texture's life before the count is read again.
        EXPECT_EQ(f.record.refCount, 1);
        EXPECT_EQ(t.width(), 5);
        EXPECT_EQ(t.height(), 4);
    }
    EXPECT_EQ(f.record.refCount, 0);  // dropped before handing it back
}

TEST(xuiTexture, SetAlphaModes) {
    FakeTexture f(1, 1, 32, 0xff000000u, 24, 0);
    xuiTexture t(&f.record);
    struct Case {
        std::int32_t alpha, mode;
        std::uint8_t before, after;
    };
    // Mode 1 stores the alpha clamped to 0..255, mode 0 stores 255 whatever alpha is passed, and
    // mode 2 leaves the record as it was. Where a store is expected, before differs from after, so
    // a missing store would be noticed.
    const Case cases[] = {{300, 1, 0, 255}, {-5, 1, 9, 0}, {77, 1, 0, 77}, {12, 0, 0, 255}, {12, 2, 33, 33}};
    for (const Case& c : cases) {
        f.record.alpha = c.before;
        t.setAlpha(c.alpha, c.mode);
        EXPECT_EQ(f.record.alpha, c.after) << c.alpha << " mode " << c.mode;
    }
}

TEST(xuiTexture, ResizeWithoutWorkToDo) {
    xuiTexture empty;
    empty.resize(10, 0);  // height 0: nothing, not even a new texture
    EXPECT_EQ(empty.getTexture(), nullptr);

    FakeTexture f(8, 6, 32, 0xff000000u, 24, 0);
    xuiTexture t(&f.record);
    t.resize(8, 6);
    // The same record must still be in place: a size that already fits makes no new texture.
    EXPECT_EQ(t.getTexture(), &f.record);
}

TEST(xuiTextureLoading, APictureThatDoesNotDecodeIsNamedOnceOnStderr) {
    ASSERT_NO_FATAL_FAILURE(test::startDisplayLibrary(false));
    test::ScratchDirectory scratch("texload");
    const test::Bytes good = test::plainPng(4, 3);
    const test::Bytes cut(good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2));
    // The image refers to the cut picture a second time, which must not bring a second warning.
    const std::string doc = R"(<xui><texture id="good" uri="pictures/good.png"/>)"
                            R"(<texture id="cut" uri="pictures/cut.png"/><image id="img" tex="cut"/></xui>)";
    test::mountTestArchive({{u"screen.xui", test::Bytes(doc.begin(), doc.end()), false},
                            {u"pictures/good.png", good, false},
                            {u"pictures/cut.png", cut, false}});
    xuiXMLParser parser;
    parser.addExtension(std::make_unique<xuicmnXMLExtension>());
    testing::internal::CaptureStderr();
    auto loaded = parser.loadDocument(u"screen.xui");
    // The capture ends and the archive is unmounted before the first ASSERT, since a failing
    // ASSERT leaves the test at once and would skip both for the tests that follow.
    const std::string said = testing::internal::GetCapturedStderr();
    gfvfsUnmount(u"archive");
    ASSERT_NE(loaded, nullptr);
    // Comparing the whole output also proves that the good picture caused no message.
    EXPECT_EQ(said, "warning: picture \"pictures/cut.png\" could not be decoded; it draws nothing\n");
    // The cast gives null both when nothing is found and when the node is of another class. The
    // node belongs to loaded, which must outlive t.
    auto* t = dynamic_cast<xuiTexture*>(xuiNodeSearchTraversal::findById(loaded.get(), 24, u"good"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), 4);
}
