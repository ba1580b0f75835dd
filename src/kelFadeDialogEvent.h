// The dialog fade: a dialog's panel faded in or out over the screen behind
// it, with a veil of the dialog's frame colour between them.
#pragma once

#include <cstdint>

#include "engine/xuiTexture.h"
#include "src/kelFadeEvent.h"

namespace kel {

class xuiControl;
class xuiFrame;

// How a dialog fade draws its veil and leaves the frame: rising to 128 or
// 191, standing at 128 or 191, rising to the frame's own alpha or standing at
// it; any other kind (Plain is the common one) has no veil.
using kelDialogFadeKind = std::int32_t;
#define KEL_DIALOG_FADE_KINDS(X) \
    X(None, 0) X(Plain, 1) X(Rising128, 2) X(Rising191, 3) X(Veil128, 4) X(Veil191, 5) X(RisingFrame, 8) X(FrameVeil, 9)
namespace DialogFade {
#define KEL_DIALOG_FADE_ENUMERATOR(name, value) name = value,
enum : kelDialogFadeKind { KEL_DIALOG_FADE_KINDS(KEL_DIALOG_FADE_ENUMERATOR) };
#undef KEL_DIALOG_FADE_ENUMERATOR
}  // namespace DialogFade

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
