#include "src/kelFadeScreenEvent.h"

#include <algorithm>
#include <cmath>

namespace kel {

float kelFadeAlphaAt(float from, float to, float rate, float elapsed) {
    // A fade of no length (rate 0) stands at its target at once.
    if (!(rate > 0.0f) || !std::isfinite(rate)) return std::clamp(to, 0.0f, 1.0f);
    return std::clamp(from + rate * elapsed * (to - from), 0.0f, 1.0f);
}

bool kelFadeReached(float alpha, float to) { return std::fabs(alpha - to) <= 0.002f; }

void kelFadeScreenEvent::captureTarget(xuiControl* control, std::int32_t width, std::int32_t height) {
    carried.capture(control, width, height, 0xFF000000u, false);
    elapsed = 0.0f;
}

void kelFadeScreenEvent::sizeSurfaces() {
    kelSizeScreenSurface(carried.picture);
    kelSizeScreenSurface(second);
}

void kelFadeScreenEvent::releaseSurfaces() {
    kelReleaseSurface(carried.picture);
    kelReleaseSurface(second);
}

}  // namespace kel
