// The dialog fade: a dialog's panel faded in or out over the screen behind
// it, with a veil of the dialog's frame colour between them.
#pragma once

#include <cstdint>

#include "engine/xuiTexture.h"
#include "src/kelEvent.h"
#include "src/kelFadeTarget.h"

namespace kel {

class xuiControl;
class xuiFrame;

// How a dialog fade draws its veil and leaves the frame: 2 and 3 rise to 128
// and 191, 4 and 5 stand at 128 and 191, 8 rises to the frame's own alpha, 9
// stands at it; any other kind has no veil.
using kelDialogFadeKind = std::int32_t;

class kelFadeDialogEvent : public kelEvent {
public:
    kelFadeDialogEvent() : kelEvent(2) {}

    float alphaAt(float at) const;
    void captureTarget(xuiControl* control);
    void restoreTarget() { carried.restore(); }
    // The veil's alpha at fade alpha a (0 to 255; 0 draws none).
    std::int32_t veilAlpha(float a) const;
    // The frame control as the fade's start leaves it.
    void prepareFrame();
    // The frame control as the kind leaves it once the fade has ended.
    void finishFrame();
    void sizeSurfaces();
    void releaseSurfaces();
    void release() override { releaseSurfaces(); }

    kelFadeCallback completion = nullptr;
    float fromAlpha = 0.0f;
    float toAlpha = 1.0f;
    float rate = 2.0f;
    float elapsed = 0.0f;
    std::int32_t mode = 1;  // 1 in, 2 out
    kelDialogFadeKind kind = 2;
    xuiFrame* frame = nullptr;  // the dialog's veil control, not owned
    kelFadeTarget carried;
    xuiTexture background;  // the screen without the dialog
};

}  // namespace kel
