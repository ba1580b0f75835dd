/*
 * Checks a dialog border assembled from separate pictures by rendering it and reading single
 * pixels back. The fixture gives each part its own grey, so a pixel's colour tells which part was
 * drawn there. draw() paints onto a new black target, and at() reads from whichever target was
 * painted last, so a test must draw before it probes. The last test needs no drawing and checks
 * only how texture ids in the markup become parts.
 */
#include "src/kelDialogImage.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/xuiRenderContext.h"
#include "engine/xuiTexture.h"
#include "tests/support/GameDocument.h"
#include "tests/support/TestPictures.h"
#include "tests/support/TestSupport.h"

using namespace kel;

namespace {

constexpr std::uint32_t kBlack = 0xff000000u;

// Every part a solid colour of its own: corners 4 x 4, edges 2 x 2 (the
// top edge 3 wide), the middle 2 x 2. Drawn through the display library
// under SDL's dummy driver.
struct Frame : ::testing::Test {
    static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(test::startDisplayLibrary(true)); }
    // Part 0 gives 0xff101010 and each later part is 0x101010 brighter, so even the first differs
    // from the black background.
    static std::uint32_t colour(int part) { return 0xff000000u | std::uint32_t(0x101010 * (part + 1)); }

    Frame() {
        for (int i = 0; i < kelDialogImage::PartCount; ++i) {
            const bool corner = i == kelDialogImage::TopLeft || i == kelDialogImage::TopRight ||
                                i == kelDialogImage::BottomLeft || i == kelDialogImage::BottomRight;
            const int w = corner ? 4 : i == kelDialogImage::Top ? 3 : 2;
            textures.push_back(test::solidTexture(w, corner ? 4 : 2, colour(i)));
            frame.parts[i] = textures.back().get();
        }
        // The rectangle covers x 10 to 69 and y 5 to 44, the outermost pixels that the probes
        // below touch.
        frame.setRect(10, 5, 60, 40, false);
    }
    std::uint32_t draw(int x, int y) {
        // A new target for every draw keeps pixels of an earlier one from passing for the present
        // result.
        target = test::solidTexture(80, 50, kBlack);
        xuiRenderContext context(target.get());
        context.setClipRect(xuiRect(0, 0, 80, 50));
        frame.render(context);
        return at(x, y);
    }
    std::uint32_t at(int x, int y) { return test::texturePixel(target->getTexture(), x, y); }

    // Owns the pictures that frame.parts only points at; declared before frame, so they are
    // destroyed after it.
    std::vector<std::unique_ptr<xuiTexture>> textures;
    std::unique_ptr<xuiTexture> target;
    kelDialogImage frame;
};

TEST_F(Frame, IsLaidOutFromItsOwnRectangle) {
    draw(0, 0);
    // Between the corners the top edge has 52 pixels, x 14 to 65. Seventeen tiles of 3 fill 51 of
    // them, so the eighteenth starts at x 65 and shows one column. The right edge starts at x 66,
    // in line with the left side of its corner.
    struct Probe {
        int x, y, part;  // -1: nothing drawn
    } probes[] = {
        {0, 0, -1},   {9, 5, -1},  {10, 5, kelDialogImage::TopLeft},     {69, 5, kelDialogImage::TopRight},
        {10, 44, kelDialogImage::BottomLeft}, {69, 44, kelDialogImage::BottomRight},
        {14, 5, kelDialogImage::Top},         {65, 6, kelDialogImage::Top},  // the last tile is cut at the corner
        {14, 43, kelDialogImage::Bottom},     {10, 9, kelDialogImage::Left}, {66, 40, kelDialogImage::Right},
        {30, 17, kelDialogImage::Middle},     {50, 29, kelDialogImage::Middle},  // scaled to 21 x 13 at (20, 12)
        {71, 20, -1},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(at(p.x, p.y), p.part < 0 ? kBlack : colour(p.part)) << p.x << "," << p.y;
}

TEST_F(Frame, KeepsItsScaledMiddleUntilTheSizeChanges) {
    draw(0, 0);
    xuiTexture* first = frame.scaledMiddle();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width(), 21);
    draw(0, 0);
    EXPECT_EQ(frame.scaledMiddle(), first);
    // The rectangle is 11 narrower, and the scaled middle shrinks by the same 11, from 21 to 10.
    frame.setRect(10, 5, 49, 37, false);
    draw(0, 0);
    ASSERT_NE(frame.scaledMiddle(), nullptr);
    // The width proves the rebuild. Comparing pointers would not, as a new texture may get the old
    // one's address.
    EXPECT_EQ(frame.scaledMiddle()->width(), 10);
}

TEST_F(Frame, DrawsNothingWithoutAnyOfItsNinePictures) {
    frame.parts[kelDialogImage::Overlay] = nullptr;
    EXPECT_EQ(draw(10, 5), colour(kelDialogImage::TopLeft)) << "the overlay is never drawn";
    frame.parts[kelDialogImage::Bottom] = nullptr;
    // The probed pixel belongs to the top left corner, whose picture is still set: one missing
    // part stops the whole border, not just its own side.
    EXPECT_EQ(draw(10, 5), kBlack);
}

TEST(kelDialogImage, ReadsItsTexturesById) {
    std::unique_ptr<xuiDocument> doc = test::loadGameDocument(
        "<texture id=\"t\"/><image id=\"i\"/>"
        "<mir:dialogimg id=\"d\" diag_tleft=\"t\" diag_bright=\"t\" diag_mid=\"i\" diag_overlay=\"t\"/>");
    ASSERT_NE(doc, nullptr);
    auto* d = test::findGameNode<kelDialogImage>(doc.get(), kelNodeType::DialogImage, u"d");
    ASSERT_NE(d, nullptr);
    EXPECT_NE(d->parts[kelDialogImage::TopLeft], nullptr);
    EXPECT_EQ(d->parts[kelDialogImage::TopLeft], d->parts[kelDialogImage::BottomRight]);
    EXPECT_EQ(d->parts[kelDialogImage::Middle], nullptr) << "an image is no texture";
    EXPECT_NE(d->parts[kelDialogImage::Overlay], nullptr);
}

}  // namespace
