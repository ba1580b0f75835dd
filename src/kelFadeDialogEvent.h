// The dialog fade: a dialog's panel faded in or out over the screen behind
// it, with a veil of the dialog's frame colour between them.
#pragma once

#include <cstdint>

#include "engine/xuiTexture.h"
#include "src/kelFadeEvent.h"

namespace kel {

class xuiControl;
class xuiFrame;

// How a dialog fade draws its veil and leaves the frame: 2 and 3 rise to 128
// and 191, 4 and 5 stand at 128 and 191, 8 rises to the frame's own alpha, 9
// stands at it; any other kind has no veil.
using kelDialogFadeKind = std::int32_t;

class kelFadeDialogEvent : public kelFadeEvent {
public:
    // From 0 to 1 over 500 ms until a fade sets its own.
    kelFadeDialogEvent() : kelFadeEvent(2) {
        toAlpha = 1.0f;
        rate = 2.0f;
        mode = 1;
    }

    void captureTarget(xuiControl* control);
    // The veil's alpha at fade alpha a (0 to 255; 0 draws none).
    std::int32_t veilAlpha(float a) const;
    // The frame control as the fade's start leaves it.
    void prepareFrame();
    // The frame control as the kind leaves it once the fade has ended.
    void finishFrame();
    void sizeSurfaces();
    void releaseSurfaces();
    void release() override { releaseSurfaces(); }

    kelDialogFadeKind kind = 2;
    xuiFrame* frame = nullptr;  // the dialog's veil control, not owned
    xuiTexture background;  // the screen without the dialog
};

}  // namespace kel
