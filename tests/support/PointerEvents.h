// Pointer events as the widgets receive them, for the widget tests.
#pragma once

#include <cstdint>

#include "engine/xuiEvent.h"

namespace kel::test {

// Builds pointer events ready to dispatch: motion() fills the event's motion part, while down()
// and up() share pointerButton(), which fills its button part. Coordinates are cast to 16 unsigned
// bits, so a test passing -1 gets 65535, not a point left of the window.
inline xuiEvent motion(int x, int y, int buttons = 0) {
    xuiEvent e;
    e.type = xuiEventType::MouseMotion;
    e.motion.x = static_cast<std::uint16_t>(x);
    e.motion.y = static_cast<std::uint16_t>(y);
    e.motion.buttons = static_cast<std::uint8_t>(buttons);
    return e;
}

inline xuiEvent pointerButton(int type, int x, int y, int button = 1) {
    xuiEvent e;
    e.type = type;
    e.button.button = static_cast<std::uint8_t>(button);
    e.button.x = static_cast<std::uint16_t>(x);
    e.button.y = static_cast<std::uint16_t>(y);
    return e;
}

inline xuiEvent down(int x, int y, int button = 1) { return pointerButton(xuiEventType::MouseButtonDown, x, y, button); }
inline xuiEvent up(int x, int y, int button = 1) { return pointerButton(xuiEventType::MouseButtonUp, x, y, button); }

}  // namespace kel::test
