/*
 * Checks that xuiFrame's update moves alpha toward the target in proportion to elapsed time, then
 * clears the fade duration.
 */
#include "engine/xuiFrame.h"

#include <gtest/gtest.h>

using namespace kel;

namespace {

TEST(xuiFrame, FadeMovesAlphaTowardTargetAndStops) {
    xuiFrame frame;
    frame.setAlpha(0);
    frame.targetAlpha = 200;
    frame.fadeDuration = 1.0f;
    frame.update(0.5f);  // 0 + 200 x 0.5
    EXPECT_EQ(frame.getAlpha(), 100);
    frame.update(0.5f);
    EXPECT_EQ(frame.getAlpha(), 200);
    EXPECT_EQ(frame.fadeDuration, 0.0f);
    frame.update(0.5f);
    EXPECT_EQ(frame.getAlpha(), 200);
}

TEST(xuiFrame, AlphaStaysInByteRange) {
    xuiFrame frame;
    frame.setAlpha(250);
    // Beyond a byte on purpose, so that alpha has to stop at 255.
    frame.targetAlpha = 900;
    frame.fadeDuration = 0.1f;
    frame.update(1.0f);
    EXPECT_EQ(frame.getAlpha(), 255);
}

}  // namespace
