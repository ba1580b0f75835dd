// Input events as the node tree sees them, converted from the display
// library's records. Every payload field sits where the library's record has
// it, so conversion copies field for field and only renumbers the type.
#pragma once

#include <cstdint>

#include "engine/gf.h"

namespace kel {

// X(name, toolkit type, display library kind)
#define XUI_EVENT_TYPES(X)   \
    X(KeyDown, 1, 2)         \
    X(KeyUp, 2, 3)           \
    X(MouseMotion, 3, 4)     \
    X(MouseButtonDown, 4, 5) \
    X(MouseButtonUp, 5, 6)   \
    X(JoyAxis, 6, 7)         \
    X(JoyButtonDown, 7, 10)  \
    X(JoyButtonUp, 8, 11)

struct xuiEventType {
#define XUI_EVENT_TYPE_ENUM(name, type, kind) name = type,
    enum : std::int32_t { None = 0, XUI_EVENT_TYPES(XUI_EVENT_TYPE_ENUM) };
#undef XUI_EVENT_TYPE_ENUM
};

// The toolkit type of a display library kind; 0 for every kind not listed.
constexpr std::int32_t xuiEventTypeFromKind(std::int32_t kind) {
    switch (kind) {
#define XUI_EVENT_TYPE_CASE(name, type, kind) \
    case kind:                                \
        return type;
        XUI_EVENT_TYPES(XUI_EVENT_TYPE_CASE)
#undef XUI_EVENT_TYPE_CASE
    }
    return 0;
}

// Key symbols of the classic key table that the game's controls test.
struct xuiKey {
    enum : std::int32_t {
        Backspace = 8,
        Return = 13,
        Delete = 127,
        Keypad0 = 256,
        Keypad9 = 265,
        KeypadEnter = 271,
        Up = 273,
        Down = 274,
        Right = 275,
        Left = 276,
        Home = 278,
        End = 279,
        RightShift = 303,
        LeftShift = 304,
        RightCtrl = 305,
        LeftCtrl = 306,
    };
    enum : std::int32_t { ModShift = 3 };  // either shift key
};

// Payloads; offsets are from the start of the whole record (type at 0).
struct xuiKeyEvent {
    std::uint8_t device;     // 4
    std::uint8_t state;      // 5: bit 0 while pressed
    std::int32_t sym;        // 8
    std::int32_t mod;        // 12: bits 0 and 1 the shift keys
    std::uint8_t character;  // 16: 0 for none
};
struct xuiMotionEvent {
    std::uint8_t device;   // 4
    std::uint8_t buttons;  // 5: button mask
    std::uint16_t x;       // 6
    std::uint16_t y;       // 8
    std::int16_t xrel;     // 10
    std::int16_t yrel;     // 12
};
struct xuiButtonEvent {
    std::uint8_t device;  // 4
    std::uint8_t button;  // 5: 1 the left button
    std::uint8_t state;   // 6
    std::uint16_t x;      // 8
    std::uint16_t y;      // 10
};
struct xuiJoyAxisEvent {
    std::uint8_t device;  // 4
    std::uint8_t axis;    // 5
    std::int16_t value;   // 6
};
struct xuiJoyButtonEvent {
    std::uint8_t device;  // 4
    std::uint8_t button;  // 5
    std::uint8_t state;   // 6
};

class xuiEvent {
public:
    xuiEvent();  // type 0, payload zero
    // Type 0, then fromDisplayEvent.
    explicit xuiEvent(const gfEvent& displayEvent);
    xuiEvent(const xuiEvent&) = default;
    xuiEvent& operator=(const xuiEvent&) = default;

    // Type from the kind; copies the payload fields of that type. Any other
    // kind leaves type 0 and copies nothing.
    void fromDisplayEvent(const gfEvent& displayEvent);
    // Copies the type and only the payload fields of that type; the rest of
    // this record keeps what it held.
    void assign(const xuiEvent& other);

    std::int32_t type = xuiEventType::None;
    union {
        xuiKeyEvent key;
        xuiMotionEvent motion;
        xuiButtonEvent button;
        xuiJoyAxisEvent jaxis;
        xuiJoyButtonEvent jbutton;
        std::uint8_t payload[16];
    };
};
static_assert(sizeof(xuiEvent) == 20, "the same size as the display library's record");

}  // namespace kel
