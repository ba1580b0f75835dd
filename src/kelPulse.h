// The pulses of a picture that was found or collected: it grows to its peak,
// faster each frame, shrinks back to its own size, and does that again.
// Frames are counted in the pulse's own frame length.
#pragma once

#include <cstdint>

namespace kel {

struct kelPulse {
    float seconds = 0.0f;       // of one grow or shrink
    float peak = 1.0f;          // the scale it grows to
    float growth = 0.0f;        // how much the step grows each frame
    float frameSeconds = 0.04f;
    std::int32_t pulses = 2;

    std::int32_t count = 0;
    bool growing = false;
    float scale = 1.0f;
    float startScale = 1.0f;
    float targetScale = 1.0f;
    float step = 0.0f;

    void start(float firstStep);
    // One frame of it; true once the last pulse has shrunk back.
    bool advance();
};

}  // namespace kel
