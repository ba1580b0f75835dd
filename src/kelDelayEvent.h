// A frame callback that runs its step once a fixed time has passed.
#pragma once

#include "src/kelEvent.h"

namespace kel {

class kelDelayEvent : public kelEvent {
public:
    kelDelayEvent() : kelEvent(0) {}

    // Counts the frame in; true once the duration is reached.
    bool advance(float frameTime) {
        elapsed += frameTime;
        return elapsed >= duration;
    }

    float elapsed = 0.0f;   // seconds
    float duration = 1.0f;  // seconds
};

}  // namespace kel
