/*
 * Checks how display-library events turn into xuiEvent records. Constructing an xuiEvent from a
 * gfEvent maps the kind to a type and copies the fields that belong to it. fromDisplayEvent loads
 * a gfEvent into an existing record, and assign copies from another xuiEvent. The payloads of a
 * record share storage, so fields that the new type does not cover keep what an earlier event left
 * there.
 */
#include "engine/xuiEvent.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace kel;

namespace {

gfEvent keyEvent(std::int32_t kind, std::int32_t sym, std::int32_t mod, std::uint8_t ch) {
    gfEvent e{};
    e.key.kind = kind;
    e.key.device = 2;
    e.key.state = 1;
    e.key.sym = sym;
    e.key.mod = mod;
    e.key.ch = ch;
    return e;
}

gfEvent buttonEvent(std::int32_t kind, std::uint8_t button, std::uint16_t x, std::uint16_t y) {
    gfEvent e{};
    e.button.kind = kind;
    e.button.device = 0;
    e.button.button = button;
    // The comparison gives 1 for a press and 0 for a release.
    e.button.state = kind == gfEventButtonDown;
    e.button.x = x;
    e.button.y = y;
    return e;
}

}  // namespace

TEST(xuiEvent, KindsBecomeTypes) {
    // Kinds 2 to 7 become types 1 to 6, and 10 and 11 become 7 and 8. The remaining kinds, among
    // them the gap at 8 and 9 and the negative one, must give type 0.
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 6}, {10, 7}, {11, 8},
        {0, 0}, {1, 0}, {8, 0}, {9, 0}, {12, 0}, {13, 0}, {14, 0}, {23, 0}, {24, 0}, {-1, 0},
    };
    for (auto [kind, type] : cases) {
        gfEvent e{};
        e.kind = kind;
        EXPECT_EQ(xuiEvent(e).type, type) << "kind " << kind;
    }
}

TEST(xuiEvent, KeysCopyEveryField) {
    xuiEvent down(keyEvent(gfEventKeyDown, xuiKey::KeypadEnter, 2, 'a'));
    EXPECT_EQ(down.type, xuiEventType::KeyDown);
    EXPECT_EQ(down.key.device, 2);
    EXPECT_EQ(down.key.state, 1);
    EXPECT_EQ(down.key.sym, 271);
    EXPECT_EQ(down.key.mod & xuiKey::ModShift, 2);
    EXPECT_EQ(down.key.character, 'a');

    xuiEvent up(keyEvent(gfEventKeyUp, xuiKey::Left, 0, 0));
    EXPECT_EQ(up.type, xuiEventType::KeyUp);
    EXPECT_EQ(up.key.sym, 276);
    EXPECT_EQ(up.key.character, 0);
}

TEST(xuiEvent, ButtonsAndMotion) {
    xuiEvent press(buttonEvent(gfEventButtonDown, 1, 640, 700));
    EXPECT_EQ(press.type, xuiEventType::MouseButtonDown);
    EXPECT_EQ(press.button.button, 1);
    EXPECT_EQ(press.button.state, 1);
    EXPECT_EQ(press.button.x, 640);
    EXPECT_EQ(press.button.y, 700);

    xuiEvent release(buttonEvent(gfEventButtonUp, 4, 3, 4));
    EXPECT_EQ(release.type, xuiEventType::MouseButtonUp);
    EXPECT_EQ(release.button.button, 4);

    gfEvent m{};
    m.motion.kind = gfEventMouseMotion;
    m.motion.device = 1;
    m.motion.buttons = gfButtonLeft;
    m.motion.x = 1023;
    m.motion.y = 767;
    // Relative movement is signed: -5 must come back as -5, not as a large unsigned number.
    m.motion.relX = -5;
    m.motion.relY = 7;
    xuiEvent motion(m);
    EXPECT_EQ(motion.type, xuiEventType::MouseMotion);
    EXPECT_EQ(motion.motion.device, 1);
    EXPECT_EQ(motion.motion.buttons, 1);
    EXPECT_EQ(motion.motion.x, 1023);
    EXPECT_EQ(motion.motion.y, 767);
    EXPECT_EQ(motion.motion.xrel, -5);
    EXPECT_EQ(motion.motion.yrel, 7);
}

TEST(xuiEvent, JoystickFields) {
    gfEvent a{};
    a.jaxis.kind = gfEventJoyAxis;
    a.jaxis.device = 1;
    a.jaxis.axis = 2;
    // The lowest value of a signed 16-bit number, which shows that the sign and the full range
    // survive the copy.
    a.jaxis.value = -32768;
    xuiEvent axis(a);
    EXPECT_EQ(axis.jaxis.axis, 2);
    EXPECT_EQ(axis.jaxis.value, -32768);

    gfEvent b{};
    b.jbutton.kind = gfEventJoyButtonUp;
    b.jbutton.button = 9;
    b.jbutton.state = 0;
    xuiEvent button(b);
    EXPECT_EQ(button.type, xuiEventType::JoyButtonUp);
    EXPECT_EQ(button.jbutton.button, 9);
}

TEST(xuiEvent, UnusedKindCopiesNothing) {
    // The record starts out filled, so that a quit event that wrote anything would show. A newly
    // constructed record gets type 0 from an unused kind instead.
    xuiEvent e(keyEvent(gfEventKeyDown, 13, 0, 'x'));
    gfEvent quit{};
    quit.kind = gfEventQuit;
    e.fromDisplayEvent(quit);  // leaves type and payload as they were
    EXPECT_EQ(e.type, xuiEventType::KeyDown);
    EXPECT_EQ(e.key.sym, 13);
}

TEST(xuiEvent, AssignCopiesOnlyTheTypesFields) {
    xuiEvent held(keyEvent(gfEventKeyDown, 13, 1, 'q'));
    gfEvent m{};
    m.motion.kind = gfEventMouseMotion;
    m.motion.x = 10;
    m.motion.y = 20;
    held.assign(xuiEvent(m));
    EXPECT_EQ(held.type, xuiEventType::MouseMotion);
    EXPECT_EQ(held.motion.x, 10);
    EXPECT_EQ(held.motion.y, 20);
    EXPECT_EQ(held.key.character, 'q');  // beyond the motion fields: kept

    // A record of type 0 has no payload to copy, so assign changes the type alone and motion.x
    // stays 10.
    xuiEvent none;
    held.assign(none);
    EXPECT_EQ(held.type, 0);
    EXPECT_EQ(held.motion.x, 10);
}
