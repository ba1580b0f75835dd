/*
 * Tests an image node's timed modes and the pixels it draws. Starting a gauge or a timed move puts
 * the image in a mode that update() advances and then returns to plain, while render() uses the
 * mode to choose which columns of the texture to show and where. The drawing tests start the
 * display library once and read the pixels back from a fresh target per draw.
 */
#include "src/kelImage.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/xuiRenderContext.h"
#include "engine/xuiTexture.h"
#include "tests/support/GameDocument.h"
#include "tests/support/TestPictures.h"
#include "tests/support/TestSupport.h"

using namespace kel;

namespace {

TEST(kelImage, GaugeClosesOnItsTargetAndEndsAtTheFirstUpdatePastItsTime) {
    kelImage image;
    image.startGauge(0.0f, 1.0f, 1.0f);
    // Each frame takes the elapsed share of what is left.
    const float expected[] = {0.25f, 0.625f, 0.90625f, 1.0f};
    // The share is elapsed time over the full duration: 0.25 of 1 gives 0.25, then 0.5 of the
    // remaining 0.75 gives 0.625, then 0.75 of 0.375 gives 0.90625. At elapsed 1.0 the whole rest
    // is taken and the mode ends.
    for (float value : expected) {
        EXPECT_EQ(image.mode, kelImageMode::Gauge);
        image.update(0.25f);
        EXPECT_FLOAT_EQ(image.gaugeValue, value);
    }
    EXPECT_EQ(image.mode, kelImageMode::Plain);
    EXPECT_EQ(image.duration, 0.0f);
}

TEST(kelImage, MoveGlidesInTruncatedStepsOrJumpsAtOnce) {
    kelImage image;
    image.setRect(0, 0, 10, 10, false);
    image.setFlags(xuiNodeFlags::Visible, false);
    image.moveTo(xuiPoint(100, 50), 1.0f);
    EXPECT_EQ(image.mode, kelImageMode::Moving);
    EXPECT_TRUE(image.hasFlags(xuiNodeFlags::Update | xuiNodeFlags::Render));
    // The cut-off halves do not build up: 50 * 0.25 = 12.5 shows as 12, yet the next step is 25,
    // not 24.
    const xuiPoint path[] = {{25, 12}, {50, 25}, {75, 37}, {100, 50}};
    for (const xuiPoint& at : path) {
        image.update(0.25f);
        EXPECT_EQ(image.getRect(false), xuiRect(at.x, at.y, 10, 10));
    }
    EXPECT_EQ(image.mode, kelImageMode::Plain);
    image.moveTo(xuiPoint(-5, 7), 0.0f);
    EXPECT_EQ(image.getRect(false), xuiRect(-5, 7, 10, 10));
    EXPECT_EQ(image.mode, kelImageMode::Plain);
}

TEST(kelImage, ReadsItsOffsetAndState) {
    std::unique_ptr<xuiDocument> doc = test::loadGameDocument(
        "<mir:haimage id=\"a\" ox=\"7\" state=\"offset\"/><mir:haimage id=\"b\" state=\"gauge\"/>");
    ASSERT_NE(doc, nullptr);
    auto* a = test::findGameNode<kelImage>(doc.get(), kelNodeType::Image, u"a");
    auto* b = test::findGameNode<kelImage>(doc.get(), kelNodeType::Image, u"b");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->sourceX, 7);
    EXPECT_EQ(a->sourceY, 0);
    EXPECT_EQ(a->mode, kelImageMode::Offset);
    // A gauge state in the markup leaves the image plain; startGauge() is what sets one running.
    EXPECT_EQ(b->mode, kelImageMode::Plain);
    EXPECT_TRUE(a->isA(xuiNodeType::Image));
    a->setReveal(1.5f);
    EXPECT_EQ(a->revealFraction, 1.0f);
    EXPECT_EQ(a->mode, kelImageMode::Reveal);
}

// Drawing through the display library under SDL's dummy driver: a white
// 8 x 2 picture with a red left half onto black.
struct ImageDrawing : ::testing::Test {
    static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(test::startDisplayLibrary(true)); }
    // The row 0 of a 12 x 2 black target after drawing the image at x = 2.
    std::string drawn(kelImage& image) {
        auto target = test::solidTexture(12, 2, 0xff000000u);
        xuiRenderContext context(target.get());
        context.setClipRect(xuiRect(0, 0, 12, 2));
        image.render(context);
        std::string row;
        for (int x = 0; x < 12; ++x) {
            const std::uint32_t p = test::texturePixel(target->getTexture(), x, 0);
            // A colour other than pure red or pure white reads as a dot, so a half-blended pixel
            // does too.
            row += p == 0xffff0000u ? 'r' : p == 0xffffffffu ? 'w' : '.';
        }
        return row;
    }
};

TEST_F(ImageDrawing, ModesDrawTheirPartOfThePicture) {
    auto tex = test::solidTexture(8, 2, 0xffffffffu, 4, 0xffff0000u);
    kelImage image;
    image.setTexture(tex.get());
    image.setRect(2, 0, 8, 2, false);
    EXPECT_EQ(drawn(image), "..rrrrwwww..");
    image.setReveal(0.5f);
    EXPECT_EQ(drawn(image), "..rrrr......");
    image.mode = kelImageMode::Offset;
    // Picture columns 2 to 7 remain, two red and four white, and they start at the image's own
    // left edge, x = 2.
    image.sourceX = 2;
    EXPECT_EQ(drawn(image), "..rrwwww....");
    image.startGauge(0.25f, 1.0f, 1.0f);  // 2 of 8 columns from the offset, drawn shifted by it
    EXPECT_EQ(drawn(image), "....rr......");
    image.setAlpha(0.0f);
    image.startGauge(1.0f, 1.0f, 1.0f);
    // render() has to apply the image's alpha to the texture itself; otherwise this 255 would make
    // the picture appear.
    tex->setAlpha(255, 1);  // another image sharing the texture drew last
    EXPECT_EQ(drawn(image), "............") << "drawn with its own alpha";
}

}  // namespace
