/*
 * Drives a slider with pointer events and checks the knob position, the value and the knob state
 * that result. Each Rig sets up a slider whose knob can travel 100 pixels, so pixels and range
 * steps convert by simple numbers. dragTo plays a whole gesture of move, press, drag and release,
 * and the tests then read the slider's fields. The cases cover rounding, clamping, and ranges or
 * travels of zero.
 */
#include "engine/xuiSlider.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/xuiEvent.h"
#include "engine/xuiTexture.h"
#include "tests/support/PointerEvents.h"

using namespace kel;

namespace {

using test::motion;

// A picture of a given size; its pixels are never read.
struct Sized {
    gfTexture record{};
    xuiTexture texture;
    // The texture is given the address of this object's own record, so a Sized must stay where it
    // was built; a copy would still point at the first one's record.
    Sized(int w, int h) : texture(nullptr) {
        record.width = w;
        record.height = h;
        texture.setTexture(&record);
    }
};

class Counted : public xuiSlider {
public:
    void onValueChanged() override { ++changes; }
    int changes = 0;
};

// A slider at x 50 with a 120-wide bar and a 20-wide knob: travel 100.
struct Rig {
    // The pictures are declared before the slider, so they are destroyed after it.
    Sized bar{120, 10};
    Sized knob{20, 10};
    Counted slider;
    Rig(std::int32_t type, std::int32_t min, std::int32_t max) {
        slider.setRect(50, 0, 120, 10, false);
        slider.setType(type);
        slider.setRange(min, max);
        slider.setBarTexture(&bar.texture);
        for (int i = 0; i < xuiKnobState::Count; ++i) slider.setKnobTexture(i, &knob.texture);
        // This comes after the range and the pictures, because a slider without pictures ignores
        // setValue.
        slider.setValue(min);
    }
    // Takes the knob at its left edge and drags it so that p = knob x - slider x.
    void dragTo(int p) {
        // Pressing exactly on the knob's left edge makes the grab offset 0, so p is the knob
        // position asked for, before clamping and snapping.
        const int x = 50 + slider.knobPosition;
        slider.handleEvent(motion(x, 5));
        ASSERT_TRUE(slider.handleEvent(test::pointerButton(xuiEventType::MouseButtonDown, x, 5)));
        EXPECT_TRUE(slider.handleEvent(motion(50 + p, 40, 1)));  // y plays no part
        EXPECT_TRUE(slider.handleEvent(test::pointerButton(xuiEventType::MouseButtonUp, 50 + p, 40)));
    }
};

TEST(roundHalfUp, RoundsHalfAwayFromZeroForPositivesOnly) {
    // The negative cases fit adding 0.5 and cutting toward zero: -1.6 + 0.5 = -1.1 gives -1, where
    // the nearest integer is -2. 1e20 does not fit 32 bits and must give the largest value.
    const std::pair<float, std::int32_t> cases[] = {{1.49f, 1}, {1.5f, 2}, {-1.5f, -1}, {-1.6f, -1}, {0.0f, 0},
                                                    {1e20f, 0x7fffffff}};
    for (auto [in, out] : cases) EXPECT_EQ(roundHalfUp(in), out) << in;
}

TEST(xuiSlider, DiscreteStepsSnapTheKnob) {
    struct Case {
        int p, knob, value;
    };
    // Four steps over 100 pixels are 25 each: 37 / 25 = 1.48 rounds to step 1 at 25, and 38 / 25 =
    // 1.52 to step 2 at 50. Positions beyond either end clamp to 0 or 100.
    const Case cases[] = {{37, 25, 1}, {38, 50, 2}, {-30, 0, 0}, {500, 100, 4}};
    for (const Case& c : cases) {
        Rig rig(xuiSliderType::Discrete, 0, 4);
        rig.dragTo(c.p);
        EXPECT_EQ(rig.slider.knobPosition, c.knob) << "p " << c.p;
        EXPECT_EQ(rig.slider.getValue(), c.value) << "p " << c.p;
        // The count covers everything since construction, and it is 1 even for p = -30, which
        // leaves the value at 0.
        EXPECT_EQ(rig.slider.changes, 1);
    }
}

TEST(xuiSlider, SmoothFollowsThePointer) {
    struct Case {
        int p, knob, value;
    };
    const Case cases[] = {{37, 37, 37}, {-5, 0, 0}, {150, 100, 100}};
    for (const Case& c : cases) {
        Rig rig(xuiSliderType::Smooth, 0, 100);
        rig.dragTo(c.p);
        EXPECT_EQ(rig.slider.knobPosition, c.knob) << "p " << c.p;
        EXPECT_EQ(rig.slider.getValue(), c.value) << "p " << c.p;
    }
}

TEST(xuiSlider, SetValuePlacesTheKnob) {
    Rig rig(xuiSliderType::Smooth, 10, 20);
    rig.slider.setValue(20);
    EXPECT_EQ(rig.slider.knobPosition, 100);
    rig.slider.setValue(10);
    EXPECT_EQ(rig.slider.knobPosition, 0);
    rig.slider.setValue(99);
    EXPECT_EQ(rig.slider.getValue(), 20);
    xuiSlider bare;
    bare.setRange(0, 10);
    bare.setValue(5);
    EXPECT_EQ(bare.getValue(), 0) << "without pictures the value is ignored";
}

TEST(xuiSlider, EmptyRangeOrNoTravelDividesByNothing) {
    {
        Rig rig(xuiSliderType::Discrete, 3, 3);
        rig.slider.setValue(3);
        rig.dragTo(40);
        EXPECT_EQ(rig.slider.getValue(), 3);
        EXPECT_EQ(rig.slider.knobPosition, 0);
    }
    {
        Rig rig(xuiSliderType::Smooth, 3, 3);  // no steps: the knob still follows
        rig.dragTo(40);
        EXPECT_EQ(rig.slider.getValue(), 3);
        EXPECT_EQ(rig.slider.knobPosition, 40);
    }
    for (std::int32_t type : {xuiSliderType::Smooth, xuiSliderType::Discrete}) {
        Rig rig(type, 0, 10);
        Sized wide(120, 10);  // as wide as the bar: no travel
        for (int i = 0; i < xuiKnobState::Count; ++i) rig.slider.setKnobTexture(i, &wide.texture);
        rig.slider.setValue(7);
        EXPECT_EQ(rig.slider.knobPosition, 0);
        rig.dragTo(60);
        EXPECT_EQ(rig.slider.getValue(), 0);
    }
}

TEST(xuiSlider, ReleaseLeavesTheKnobOverOrNormal) {
    Rig rig(xuiSliderType::Smooth, 0, 100);
    rig.slider.handleEvent(motion(55, 5));
    EXPECT_EQ(rig.slider.knobState, xuiKnobState::Over);
    rig.slider.handleEvent(test::pointerButton(xuiEventType::MouseButtonDown, 55, 5));
    EXPECT_EQ(rig.slider.knobState, xuiKnobState::Dragged);
    // The pointer at 55 is 5 pixels into a knob whose left edge is at 50.
    EXPECT_EQ(rig.slider.grabOffset, 5);
    rig.slider.handleEvent(test::pointerButton(xuiEventType::MouseButtonUp, 300, 5));
    EXPECT_EQ(rig.slider.knobState, xuiKnobState::Normal);
    EXPECT_FALSE(rig.slider.handleEvent(test::pointerButton(xuiEventType::MouseButtonUp, 55, 5)));
}

}  // namespace
