/*
 * Exercises xuiLabel from outside: the static helpers that turn a rectangle and alignment codes
 * into a text anchor and mode, the alpha fade that update() drives with elapsed seconds, and what
 * assignment carries over.
 */
#include "engine/xuiLabel.h"

#include <gtest/gtest.h>

using namespace kel;

namespace {

TEST(xuiLabel, AnchorByAlignment) {
    struct Case {
        std::int32_t h, v;
        xuiRect r;
        xuiPoint at;
        std::int32_t mode;
    };
    // The centre lies at start + size / 2 - 1 with the half rounded down, so widths 100 and 101
    // both give 10 + 50 - 1 = 59. Right is 10 + 100 - 3 = 107. The codes 7 and 9 give (0, 0) with
    // mode 3.
    const Case cases[] = {
        {xuiHAlign::Left, xuiVAlign::Top, {10, 20, 100, 40}, {10, 20}, 3},
        {xuiHAlign::Center, xuiVAlign::Middle, {10, 20, 100, 40}, {59, 39}, 2},
        {xuiHAlign::Center, xuiVAlign::Middle, {10, 20, 101, 41}, {59, 39}, 2},
        {xuiHAlign::Right, xuiVAlign::Bottom, {10, 20, 100, 40}, {107, 59}, 0},
        {7, 9, {10, 20, 100, 40}, {0, 0}, 3},
    };
    for (const Case& c : cases) {
        const xuiPoint p = xuiLabel::textAnchor(c.r, c.h, c.v);
        EXPECT_EQ(p, c.at) << "h " << c.h << " v " << c.v << " w " << c.r.w;
        EXPECT_EQ(xuiLabel::textMode(c.v), c.mode);
    }
}

TEST(xuiLabel, FadeWaitsForDelayAndEndsOnTarget) {
    xuiLabel label;
    label.fadeTo(0.0f, 0.5f, 0.25f);
    EXPECT_FALSE(label.isFadeFinished());
    label.update(0.1f);
    label.update(0.1f);
    // Two steps make 0.2 s, short of the 0.25 s delay, so alpha is still exactly 1; the third
    // reaches 0.3 s and starts the drop. Six more bring 0.9 s, past delay plus duration at 0.75 s.
    EXPECT_EQ(label.getAlpha(), 1.0f);
    label.update(0.1f);
    EXPECT_LT(label.getAlpha(), 1.0f);
    float previous = label.getAlpha();
    for (int i = 0; i < 6; ++i) {
        label.update(0.1f);
        EXPECT_LE(label.getAlpha(), previous);
        EXPECT_GE(label.getAlpha(), 0.0f);
        previous = label.getAlpha();
    }
    EXPECT_EQ(label.getAlpha(), 0.0f);
    EXPECT_TRUE(label.isFadeFinished());
    EXPECT_EQ(label.fadeDuration, 0.0f);
}

TEST(xuiLabel, FadeToCurrentAlphaDoesNothing) {
    xuiLabel label;
    label.fadeTo(1.0f, 1.0f, 0.0f);
    EXPECT_TRUE(label.isFadeFinished());
    EXPECT_EQ(label.fadeDuration, 0.0f);
    label.setAlpha(2.0f);
    EXPECT_EQ(label.getAlpha(), 1.0f);
}

TEST(xuiLabel, AssignmentCopiesLabelFieldsButNotId) {
    xuiLabel a, b;
    a.setId(u"a");
    b.setId(u"b");
    a.setText(u"caption");
    a.setHAlign(xuiHAlign::Right);
    a.setRect(1, 2, 3, 4, false);
    b = a;
    EXPECT_EQ(b.getText(), u"caption");
    EXPECT_EQ(b.getHAlign(), xuiHAlign::Right);
    EXPECT_EQ(b.getRect(false), xuiRect(1, 2, 3, 4));
    EXPECT_EQ(b.getId(), u"b");
}

}  // namespace
