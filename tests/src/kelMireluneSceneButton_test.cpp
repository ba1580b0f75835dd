/*
 * Exercises a map button that drives four state pictures and, for three looks, a number label and
 * a title label. The button is built in memory from plain nodes, without a document; the tests set
 * its public fields, call update or a setter, and read alpha, flags, text and rectangles back from
 * the attached nodes. A click needs two things to come together, a release seen over the button
 * and a drawn frame, so the order of those steps matters.
 */
#include "src/kelMireluneSceneButton.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/xuiImage.h"
#include "engine/xuiLabel.h"
#include "tests/support/FakePicture.h"
#include "tests/support/RecordingApplication.h"

using namespace kel;

namespace {

// A button dressed as the map dresses it: four pictures and six labels.
struct DressedButton {
    // The button keeps pointers to the pictures and labels declared after it, so a DressedButton
    // must stay where it was built: a copy would still point at the nodes of the first one.
    kelMireluneSceneButton button;
    xuiImage pictures[4];
    xuiLabel labels[6];

    DressedButton() {
        for (int i = 0; i < 4; ++i) button.setStateImage(i, &pictures[i]);
        // Labels 0 to 2 are the numbers and 3 to 5 the titles, in the same order of looks: the
        // title of look 1 is label 4. The tests index the array by this rule.
        for (int look = 0; look < 3; ++look) {
            button.numberLabels[look] = &labels[look];
            button.titleLabels[look] = &labels[3 + look];
        }
    }
};

TEST(SceneButtonTest, FadeWaitsForItsDelayAndEndsOnTheTarget) {
    DressedButton d;
    // The first argument is the length of the fade and the second its delay. Half the alpha is due
    // after 1.75 / 2 = 0.875 s of fading, which is 35 frames of 0.025 s.
    d.button.fadeIn(1.75f, 0.35f);
    d.button.update(0.34f);
    EXPECT_EQ(d.button.getAlpha(), 0.0f);  // the delay runs
    // The frame that ends the delay counts whole for the fade: 0.875 s.
    for (int i = 0; i < 35; ++i) d.button.update(0.025f);
    EXPECT_NEAR(d.button.getAlpha(), 0.5f, 1e-3f);
    EXPECT_NEAR(d.pictures[0].getAlpha(), 0.5f, 1e-3f);
    // Another 1.0 s brings the fade to 1.875 s, past its length. The alpha has to end on exactly 1
    // and not overshoot, and a duration of zero marks the fade as over.
    for (int i = 0; i < 40; ++i) d.button.update(0.025f);
    EXPECT_EQ(d.button.getAlpha(), 1.0f);
    EXPECT_EQ(d.button.fadeDuration, 0.0f);
}

// Dimming needs both conditions, the disabled state and the number 0. Then the disabled picture
// and the normal-look labels get 0.7 of the button's alpha, 0.8 * 0.7 = 0.56, and the labels of
// the other looks go to 0. The normal picture keeps the plain 0.8 in the three cases.
TEST(SceneButtonTest, ADisabledEmptySceneIsDimmed) {
    const struct {
        std::int32_t state, number;
        float disabledPicture, normalLabel, hoverLabel;
    } cases[] = {
        {xuiButtonState::Disabled, 0, 0.56f, 0.56f, 0.0f},
        {xuiButtonState::Disabled, 3, 0.8f, 0.8f, 0.8f},
        {xuiButtonState::Normal, 0, 0.8f, 0.8f, 0.8f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        DressedButton d;
        d.button.state = c.state;
        d.button.number = c.number;
        d.button.setAlpha(0.8f);
        EXPECT_NEAR(d.pictures[0].getAlpha(), 0.8f, 1e-5f);
        EXPECT_NEAR(d.pictures[3].getAlpha(), c.disabledPicture, 1e-5f);
        EXPECT_NEAR(d.labels[0].getAlpha(), c.normalLabel, 1e-5f);  // number, normal look
        EXPECT_NEAR(d.labels[3].getAlpha(), c.normalLabel, 1e-5f);  // title, normal look
        EXPECT_NEAR(d.labels[1].getAlpha(), c.hoverLabel, 1e-5f);
        EXPECT_NEAR(d.labels[5].getAlpha(), c.hoverLabel, 1e-5f);
    }
}

TEST(SceneButtonTest, AHiddenButtonShowsItsNumberOnlyOnceShown) {
    DressedButton d;
    d.button.setFlags(xuiNodeFlags::Visible, false);
    // While the button is hidden the number is stored but the labels are left alone.
    d.button.setNumber(7);
    EXPECT_EQ(d.button.number, 7);
    EXPECT_EQ(d.labels[0].getText(), u"");
    d.button.setFlags(xuiNodeFlags::Visible, true);
    // Passing the stored number again, now with the Visible flag set, writes it to the labels of
    // the three looks.
    d.button.setNumber(d.button.number);
    for (int look = 0; look < 3; ++look) EXPECT_EQ(d.labels[look].getText(), u"7");
}

TEST(SceneButtonTest, TitleAndNumberAreCentredAsOneText) {
    test::FakeFont font(6, 10);  // every glyph 6 wide, a space of 6
    DressedButton d;
    // The centring works from measured text widths, so the font has to be in place before the
    // measuring.
    for (xuiLabel& label : d.labels) label.setFont(&font.font);
    d.labels[3].setRect(0, 40, 100, 10, false);  // the normal-look title spans 100
    d.labels[0].setRect(0, 42, 20, 10, false);
    d.labels[3].setText(u"Harbor");  // 36, plus the space: 42
    d.labels[0].setText(u"10");      // 12
    d.button.homeX = 200;
    // The normal look is measured and the other two follow it. Their labels were given no
    // rectangle of their own, yet must end at the same x and y.
    d.button.showAndMeasure(true, false);
    // (100 - 12 - 42) / 2 + 200 = 223
    for (int look = 0; look < 3; ++look) {
        EXPECT_EQ(d.labels[3 + look].getRect(false).x, 223);
        EXPECT_EQ(d.labels[3 + look].getRect(false).y, 40);
        // The number starts where the title and its space end: 223 + 42 = 265.
        EXPECT_EQ(d.labels[look].getRect(false).x, 265);
        EXPECT_EQ(d.labels[look].getRect(false).y, 42);
    }
    EXPECT_TRUE(d.pictures[0].hasFlags(xuiNodeFlags::Visible));
    EXPECT_FALSE(d.pictures[3].hasFlags(xuiNodeFlags::Render));
}

TEST(SceneButtonTest, AClickEntersTheLocationAfterTheButtonWasDrawn) {
    test::RecordingApplication app;
    app.locationEntryMode = 3;  // record the location only
    DressedButton d;
    d.button.name = u"harbor";
    d.button.setApplication(&app);
    d.button.releaseSeen = true;  // released inside during this frame
    // The release is kept while the button has not been drawn, and the next update can still act
    // on it.
    d.button.update(0.0f);
    EXPECT_EQ(app.currentLocationName, u"");
    d.button.clickReady = true;  // what drawing it does
    d.button.update(0.0f);
    EXPECT_EQ(app.currentLocationName, u"harbor");
    // The release is used up by entering, so one click does not enter the location again on the
    // next update.
    EXPECT_FALSE(d.button.releaseSeen);
}

TEST(SceneButtonTest, TheStateShowsItsPictureAndLook) {
    DressedButton d;
    d.button.setRect(-10000, -10000, 1, 1, false);  // the pointer is never over it
    d.button.state = xuiButtonState::Pushed;
    // The shown state equals the current one at the start, so the change of picture and labels
    // must come from the update noticing that the pointer is gone.
    d.button.shownState = xuiButtonState::Pushed;
    d.button.update(0.0f);  // the pointer left unseen: back to normal
    EXPECT_EQ(d.button.getState(), xuiButtonState::Normal);
    EXPECT_TRUE(d.pictures[0].hasFlags(xuiNodeFlags::Visible));
    EXPECT_FALSE(d.pictures[2].hasFlags(xuiNodeFlags::Render));
    EXPECT_TRUE(d.labels[0].hasFlags(xuiNodeFlags::Render));
    EXPECT_FALSE(d.labels[2].hasFlags(xuiNodeFlags::Render));
}

}  // namespace
