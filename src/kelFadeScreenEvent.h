// The screen fade: a whole screen's container, captured into its own picture,
// faded in over the last frame or in and out of black.
#pragma once

#include <cstdint>

#include "engine/xuiTexture.h"
#include "src/kelFadeEvent.h"

namespace kel {

class xuiControl;

class kelFadeScreenEvent : public kelFadeEvent {
public:
    kelFadeScreenEvent() : kelFadeEvent(2) {}

    void captureTarget(xuiControl* control, std::int32_t width, std::int32_t height);
    void sizeSurfaces();
    void releaseSurfaces();
    void release() override { releaseSurfaces(); }

    xuiTexture second;
};

}  // namespace kel
