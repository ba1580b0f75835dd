/*
 * Tests xuiImage: stepping through a grid of frames, fading, hit testing and drawing. Setting a
 * texture or a frame size works out the frame count, and update then advances fade and animation
 * by the time passed to it. The first tests use FakePicture records in place of loaded textures;
 * the drawing tests at the end start the display library and read pixels back.
 */
#include "engine/xuiImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/Exception.h"
#include "engine/gf.h"
#include "engine/nblPath.h"
#include "engine/xuiRenderContext.h"
#include "engine/xuiTexture.h"
#include "tests/support/FakePicture.h"
#include "tests/support/TestPictures.h"
#include "tests/support/TestSupport.h"

using namespace kel;

namespace {

using test::FakePicture;

// Counts the two hooks that update calls, so that the tests can tell an ordinary step from the end
// of a pass.
class Counting : public xuiImage {
public:
    void onAnimationLoop() override { ++loops; }
    void onAnimationStep() override { ++steps; }
    int loops = 0;
    int steps = 0;
};

struct AnimationCase {
    const char* name;
    std::int32_t playType;
    std::int32_t playCount;
    int frames;
    std::vector<int> shown;  // the frame after each step, starting with the first
    int loops;
};

TEST(xuiImageAnimation, SequencesAndHooks) {
    // Repeat counts a pass at each return to frame 0, so playing twice ends there after 8 steps.
    // Bounce shows the frame at a turn twice: 2, 2, 1, 0, 0, 1. With a play count of 1 it stays on
    // the last frame after the forward pass, and endless bouncing makes no loop call.
    const AnimationCase cases[] = {
        {"repeat twice", xuiPlayType::Repeat, 2, 4, {0, 1, 2, 3, 0, 1, 2, 3, 0, 0, 0}, 2},
        {"bounce once", xuiPlayType::Bounce, 1, 3, {0, 1, 2, 2, 2, 2}, 1},
        {"bounce endless", xuiPlayType::Bounce, -1, 3, {0, 1, 2, 2, 1, 0, 0, 1}, 0},
        {"single shot", xuiPlayType::SingleShot, -1, 3, {0, 1, 2, 2, 2}, 1},
        {"stopped", xuiPlayType::Stop, -1, 3, {0, 0, 0}, 0},
    };
    for (const AnimationCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakePicture picture(10 * c.frames, 10);
        xuiTexture texture(&picture.record);
        Counting image;
        image.setFrameSize(10, 10);
        image.setTexture(&texture);
        ASSERT_EQ(image.getFrameCount(), c.frames);
        image.playType = c.playType;
        image.playCount = c.playCount;
        image.frameDuration = 0.25f;
        std::vector<int> shown{image.getFrame()};
        for (std::size_t i = 1; i < c.shown.size(); ++i) {
            image.update(0.25f);
            shown.push_back(image.getFrame());
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(image.loops, c.loops);
    }
}

TEST(xuiImageAnimation, StopsAfterSingleShotAndCountsSteps) {
    FakePicture picture(30, 10);
    xuiTexture texture(&picture.record);
    Counting image;
    image.setFrameSize(10, 10);
    image.setTexture(&texture);
    image.playType = xuiPlayType::SingleShot;
    image.frameDuration = 0.25f;
    // Updates 1 and 2 step to frames 1 and 2, the third ends the shot, and the last two find the
    // image stopped.
    for (int i = 0; i < 5; ++i) image.update(0.25f);
    EXPECT_EQ(image.getPlayType(), xuiPlayType::Stop);
    EXPECT_EQ(image.steps, 2);  // the step that ended the shot calls the loop hook instead
}

TEST(xuiImageAnimation, LongUpdateRunsSeveralSteps) {
    FakePicture picture(80, 10);
    xuiTexture texture(&picture.record);
    xuiImage image;
    image.setFrameSize(10, 10);
    image.setTexture(&texture);
    image.frameDuration = 0.1f;
    // 0.35 holds three whole steps of 0.1, and the rest is too short for a fourth.
    image.update(0.35f);
    EXPECT_EQ(image.getFrame(), 3);
}

TEST(xuiImageAnimation, TinyFrameDurationDoesNotSpin) {
    FakePicture picture(20, 10);
    xuiTexture texture(&picture.record);
    xuiImage image;
    image.setFrameSize(10, 10);
    image.setTexture(&texture);
    // About 1e29 steps would fit into the update, so running them one by one would not end in
    // practice. Which frame comes out is left open; it has to be one of the two.
    image.frameDuration = 1e-30f;
    image.update(0.1f);  // must return
    EXPECT_GE(image.getFrame(), 0);
    EXPECT_LT(image.getFrame(), 2);
}

TEST(xuiImage, FrameCountFromGrid) {
    FakePicture picture(100, 60);
    xuiTexture texture(&picture.record);
    xuiImage image;
    image.setTexture(&texture);
    EXPECT_EQ(image.getFrameCount(), 1);  // no frame size: the whole texture
    EXPECT_EQ(image.frameWidth, 100);
    // 100 / 30 and 60 / 20 both give 3 whole cells; the 10 pixels left over on the right form no
    // frame.
    image.setFrameSize(30, 20);
    EXPECT_EQ(image.getFrameCount(), 9);  // 3 columns x 3 rows
    xuiImage bare;
    EXPECT_EQ(bare.updateFrameCount(), 0);
    EXPECT_EQ(bare.getFrameCount(), 0);
}

TEST(xuiImage, FadeWaitsOutItsDelayAndEndsOnTarget) {
    xuiImage image;
    image.setAlpha(0.0f);
    image.fadeTo(1.0f, 1.0f, 0.5f);
    // Five updates of 0.1 use up the delay of 0.5, and the sixth is the first to raise alpha. The
    // 20 that follow are more than the fade of 1.0 needs, so rounding does not matter and alpha
    // must land exactly on the target.
    for (int i = 0; i < 5; ++i) {
        image.update(0.1f);
        EXPECT_EQ(image.getAlpha(), 0.0f) << "update " << i;
    }
    image.update(0.1f);
    EXPECT_GT(image.getAlpha(), 0.0f);
    for (int i = 0; i < 20; ++i) image.update(0.1f);
    EXPECT_EQ(image.getAlpha(), 1.0f);
    EXPECT_EQ(image.fadeDuration, 0.0f);
}

TEST(xuiImage, AlphaIsClampedAndReachesTheTexture) {
    FakePicture picture(4, 4);
    xuiTexture texture(&picture.record);
    xuiImage image;
    image.setTexture(&texture);
    image.setAlpha(0.5f);
    // 0.5 x 255 is 127.5, cut to 127.
    EXPECT_EQ(picture.record.alpha, 127);
    image.setAlpha(3.0f);
    EXPECT_EQ(image.getAlpha(), 1.0f);
    image.setAlpha(-1.0f);
    EXPECT_EQ(image.getAlpha(), 0.0f);
    EXPECT_EQ(picture.record.alpha, 0);
}

TEST(xuiImage, BadTextureWidthThrows) {
    FakePicture picture(100, 10);
    xuiTexture texture(&picture.record);
    xuiImage image;
    image.setTexture(&texture);
    // Wider than the 100 pixels of the texture. Setting the size raises nothing here; the
    // exception comes out of render.
    image.setFrameSize(150, 10);
    xuiRenderContext context(nullptr);
    try {
        image.render(context);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), u"bad texture width");
        EXPECT_EQ(e.line(), 526);
    }
}

TEST(xuiImage, HitTestPixelEdgesAndTransparency) {
    FakePicture picture(4, 4);
    picture.set(1, 1, 0x00ffffffu);  // transparent
    xuiTexture texture(&picture.record);
    xuiImage image;
    image.setTexture(&texture);
    image.setRect(10, 20, 4, 4, false);
    struct Probe {
        int x, y;
        bool hit;
    };
    // The image covers x 10 to 13 and y 20 to 23, so 14 and 24 are already outside. The probe at
    // (11,21) falls on pixel (1,1), which is inside but transparent, and therefore misses.
    const Probe probes[] = {{10, 20, true}, {13, 23, true}, {14, 20, false}, {10, 24, false},
                            {9, 20, false}, {11, 21, false}};
    for (const Probe& p : probes) EXPECT_EQ(image.hitTest(false, p.x, p.y), p.hit) << p.x << "," << p.y;
    xuiImage bare;
    bare.setRect(0, 0, 10, 10, false);
    EXPECT_FALSE(bare.hitTest(false, 1, 1));
}

TEST(xuiImage, RandomFrameStaysInRangeAndCoversEveryFrame) {
    FakePicture picture(40, 10);
    xuiTexture texture(&picture.record);
    xuiImage image;
    image.setFrameSize(10, 10);
    image.setTexture(&texture);
    // A fixed seed gives the same draws on each run, so the coverage checks below do not depend on
    // chance.
    crtSrand(1);
    bool seen[4] = {};
    bool repeat = false, bounce = false;
    for (int i = 0; i < 200; ++i) {
        image.setFrame(-1);
        ASSERT_GE(image.getFrame(), 0);
        ASSERT_LT(image.getFrame(), 4);
        seen[image.getFrame()] = true;
        image.setRandomPlayType();
        (image.playType == xuiPlayType::Repeat ? repeat : bounce) = true;
    }
    // The game's 15-bit generator: every frame and both play types come up.
    for (bool s : seen) EXPECT_TRUE(s);
    EXPECT_TRUE(repeat && bounce);
    xuiImage bare;
    // With no frames there is no range to draw from, and the frame must come out as 0.
    bare.setFrame(-1);
    EXPECT_EQ(bare.getFrame(), 0);
}

// Drawing through the real display library under SDL's dummy driver.
class xuiImageDrawing : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_NO_FATAL_FAILURE(test::startDisplayLibrary(true));
    }
};

TEST_F(xuiImageDrawing, SharedTextureDrawsWithEachImagesOwnAlpha) {
    auto target = test::solidTexture(8, 8, 0xff000000u);
    auto shared = test::solidTexture(4, 4, 0xffffffffu);
    xuiImage shown, hidden;
    shown.setTexture(shared.get());
    hidden.setTexture(shared.get());
    shown.setAlpha(1.0f);
    hidden.setAlpha(0.0f);  // written last: the texture's own alpha is now 0
    xuiRenderContext context(target.get());
    context.setClipRect(xuiRect(0, 0, 8, 8));
    // Rendering uses the image's own alpha of 1 for the draw, yet the value in the record is
    // afterwards still the 0 that hidden wrote.
    shown.render(context);
    EXPECT_EQ(test::texturePixel(target->getTexture(), 1, 1), 0xffffffffu);
    EXPECT_EQ(shared->getTexture()->alpha, 0) << "the texture is left as it was";
    shown.setAlpha(1.0f);  // now the texture's own alpha is 255
    auto clean = test::solidTexture(8, 8, 0xff000000u);
    xuiRenderContext other(clean.get());
    other.setClipRect(xuiRect(0, 0, 8, 8));
    hidden.render(other);
    EXPECT_EQ(test::texturePixel(clean->getTexture(), 1, 1), 0xff000000u) << "the hidden image draws nothing";
}

TEST_F(xuiImageDrawing, CopyMakesItsOwnRotatedPicture) {
    auto picture = test::solidTexture(6, 2, 0xffffffffu);
    auto original = std::make_unique<xuiImage>();
    original->setTexture(picture.get());
    original->setRotation(90.0f);
    ASSERT_NE(original->getDerivedTexture(), nullptr);
    xuiImage copy(*original);
    ASSERT_NE(copy.getDerivedTexture(), nullptr);
    EXPECT_NE(copy.getDerivedTexture(), original->getDerivedTexture());
    EXPECT_EQ(copy.getParent(), nullptr);
    // If copy pointed to the original's rotated picture, that picture would be gone now and the
    // line below would read freed memory.
    original.reset();
    EXPECT_EQ(copy.width(), copy.getDerivedTexture()->width());
}

}  // namespace
