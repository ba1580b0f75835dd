/*
 * Drives a checkbox with single pointer events, without a document or window, and checks after
 * each one whether the event was consumed and which state is left.
 */
#include "engine/xuiCheckbox.h"

#include <gtest/gtest.h>

#include "engine/xuiEvent.h"
#include "tests/support/PointerEvents.h"

using namespace kel;

namespace {

using test::down;
using test::motion;

TEST(xuiCheckbox, PressTogglesAndHoverMarksTheState) {
    xuiCheckbox box;
    box.setRect(100, 100, 20, 20, true);  // the hit area follows the size
    EXPECT_EQ(box.getHitArea(), xuiRect(0, 0, 20, 20));
    struct Step {
        xuiEvent event;
        bool consumed;
        std::int32_t state;
    };
    // The steps share one box, so their order matters: each starts in the state the previous one
    // left. The right and bottom edges are outside, so with x running from 100 to 119 a press at
    // 120 is refused and one at 119 toggles. Motion off the box returns false yet still changes
    // OnHover to On.
    const Step steps[] = {
        {motion(105, 105), true, xuiCheckboxState::OffHover},
        {down(105, 105), true, xuiCheckboxState::On},
        {motion(105, 105), true, xuiCheckboxState::OnHover},
        {motion(5, 5), false, xuiCheckboxState::On},
        {down(105, 105), true, xuiCheckboxState::Off},
        {down(105, 105, 3), false, xuiCheckboxState::Off},
        {down(120, 105), false, xuiCheckboxState::Off},
        {motion(119, 119), true, xuiCheckboxState::OffHover},
        {down(119, 119), true, xuiCheckboxState::On},
    };
    int i = 0;
    for (const Step& s : steps) {
        EXPECT_EQ(box.handleEvent(s.event), s.consumed) << "step " << i;
        EXPECT_EQ(box.getState(), s.state) << "step " << i;
        ++i;
    }
}

TEST(xuiCheckbox, ExplicitHitAreaStaysAndEmptyOneNeverReacts) {
    xuiCheckbox box;
    box.setHitArea(xuiRect(0, 0, 0, 0));
    box.setRect(0, 0, 50, 50, true);
    EXPECT_EQ(box.getHitArea(), xuiRect(0, 0, 0, 0));
    EXPECT_FALSE(box.handleEvent(down(10, 10)));
    EXPECT_EQ(box.getState(), xuiCheckboxState::Off);
}

}  // namespace
