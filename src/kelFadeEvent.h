// What the screen fade and the dialog fade share: the alpha's way from one
// value to another at a rate, the operation run at the end, and the control
// carried meanwhile.
#pragma once

#include <cstdint>

#include "src/kelEvent.h"
#include "src/kelFadeTarget.h"

namespace kel {

// The alpha of a fade at a moment, and its end: within 0.002 of the target.
float kelFadeAlphaAt(float from, float to, float rate, float elapsed);
bool kelFadeReached(float alpha, float to);

class kelFadeEvent : public kelEvent {
public:
    using kelEvent::kelEvent;

    float alphaAt(float at) const { return kelFadeAlphaAt(fromAlpha, toAlpha, rate, at); }
    bool reached(float alpha) const { return kelFadeReached(alpha, toAlpha); }
    void restoreTarget() { carried.restore(); }

    kelFadeCallback completion = nullptr;
    float fromAlpha = 0.0f;
    float toAlpha = 0.0f;
    float rate = 0.0f;      // 1000 / milliseconds: the share of the way per second
    float elapsed = 0.0f;   // seconds since the alpha began to move
    std::int32_t mode = 0;  // 1 in, 2 out
    kelFadeTarget carried;
};

}  // namespace kel
