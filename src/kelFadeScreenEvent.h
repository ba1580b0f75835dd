// The screen fade: a whole screen's container, captured into its own picture,
// faded in over the last frame or in and out of black.
#pragma once

#include <cstdint>

#include "engine/xuiTexture.h"
#include "src/kelEvent.h"
#include "src/kelFadeTarget.h"

namespace kel {

class xuiControl;

// The alpha of a fade at a moment, and its end: within 0.002 of the target.
float kelFadeAlphaAt(float from, float to, float rate, float elapsed);
bool kelFadeReached(float alpha, float to);

class kelFadeScreenEvent : public kelEvent {
public:
    kelFadeScreenEvent() : kelEvent(2) {}

    float alphaAt(float at) const { return kelFadeAlphaAt(fromAlpha, toAlpha, rate, at); }
    void captureTarget(xuiControl* control, std::int32_t width, std::int32_t height);
    void restoreTarget() { carried.restore(); }
    void sizeSurfaces();
    void releaseSurfaces();
    void release() override { releaseSurfaces(); }

    kelFadeCallback completion = nullptr;
    float fromAlpha = 0.0f;
    float toAlpha = 0.0f;
    float rate = 0.0f;     // 1000 / milliseconds: the share of the way per second
    float elapsed = 0.0f;  // seconds since the alpha began to move
    std::int32_t mode = 0;  // 1 in, 2 out
    kelFadeTarget carried;
    xuiTexture second;
};

}  // namespace kel
