/*
 * Captures a screen's control over opaque black with the fade clock at zero, and sizes or releases
 * its two pictures, carried.picture and second, together.
 */
#include "src/kelFadeScreenEvent.h"

namespace kel {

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
