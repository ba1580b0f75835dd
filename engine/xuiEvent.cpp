/*
 * Turns display library records into toolkit events and copies events between each other. The
 * payloads share one union, so type decides which member may be read, and both copying methods
 * switch on it.
 */
#include "engine/xuiEvent.h"

#include <cstring>

namespace kel {

xuiEvent::xuiEvent() { std::memset(payload, 0, sizeof payload); }

// Clearing first leaves a defined empty event when the kind is not listed.
xuiEvent::xuiEvent(const gfEvent& displayEvent) : xuiEvent() { fromDisplayEvent(displayEvent); }

void xuiEvent::fromDisplayEvent(const gfEvent& e) {
    const std::int32_t t = xuiEventTypeFromKind(e.kind);
    // Returns before anything is written: an event being reused keeps its earlier type and
    // payload, and only a fresh one is left at type 0.
    if (t == xuiEventType::None) return;
    // The numbers differ between the two sides: kind 10 is stored as type 7, JoyButtonDown.
    type = t;
    switch (t) {
    case xuiEventType::KeyDown:
    case xuiEventType::KeyUp:
        key.device = e.key.device;
        key.state = e.key.state;
        key.sym = e.key.sym;
        key.mod = e.key.mod;
        key.character = e.key.ch;
        break;
    case xuiEventType::MouseMotion:
        motion.device = e.motion.device;
        motion.buttons = e.motion.buttons;
        motion.x = e.motion.x;
        motion.y = e.motion.y;
        motion.xrel = e.motion.relX;
        motion.yrel = e.motion.relY;
        break;
    case xuiEventType::MouseButtonDown:
    case xuiEventType::MouseButtonUp:
        button.device = e.button.device;
        button.button = e.button.button;
        button.state = e.button.state;
        button.x = e.button.x;
        button.y = e.button.y;
        break;
    case xuiEventType::JoyAxis:
        jaxis.device = e.jaxis.device;
        jaxis.axis = e.jaxis.axis;
        jaxis.value = e.jaxis.value;
        break;
    // Only the two joystick button types get here, as None has returned above and the others have
    // their own cases. A new event type needs its own case, or it would be read as a button.
    default:  // joystick buttons
        jbutton.device = e.jbutton.device;
        jbutton.button = e.jbutton.button;
        jbutton.state = e.jbutton.state;
        break;
    }
}

void xuiEvent::assign(const xuiEvent& other) {
    type = other.type;
    switch (other.type) {
    case xuiEventType::KeyDown:
    case xuiEventType::KeyUp: key = other.key; break;
    case xuiEventType::MouseMotion: motion = other.motion; break;
    case xuiEventType::MouseButtonDown:
    case xuiEventType::MouseButtonUp: button = other.button; break;
    case xuiEventType::JoyAxis: jaxis = other.jaxis; break;
    case xuiEventType::JoyButtonDown:
    case xuiEventType::JoyButtonUp: jbutton = other.jbutton; break;
    // Type 0 or an unknown type carries over the type alone.
    default: break;
    }
}

}  // namespace kel
