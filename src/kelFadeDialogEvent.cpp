/*
 * Works out the veil of a dialog fade and manages the frame control and surfaces around it. The
 * kind drives it: prepareFrame takes the frame out of the picture for the rising and fixed veils,
 * veilAlpha gives the strength during the fade, and finishFrame puts the frame into its end state.
 */
#include "src/kelFadeDialogEvent.h"

#include "engine/xuiFrame.h"

namespace kel {

void kelFadeDialogEvent::captureTarget(xuiControl* control) {
    carried.capture(control, 1024, 768, 0u, true);
    elapsed = 0.0f;
}

std::int32_t kelFadeDialogEvent::veilAlpha(float a) const {
    switch (kind) {
    case DialogFade::Rising128: return static_cast<std::int32_t>(a * 128.0f);
    case DialogFade::Rising191: return static_cast<std::int32_t>(a * 191.0f);
    case DialogFade::Veil128: return 128;
    case DialogFade::Veil191: return 191;
    // At a = 0.5 a frame alpha of 200 gives 100, with fractions cut off; without a frame there is
    // no veil.
    case DialogFade::RisingFrame: return frame ? static_cast<std::int32_t>(a * static_cast<float>(frame->getAlpha())) : 0;
    case DialogFade::FrameVeil: return frame ? frame->getAlpha() : 0;
    default: return 0;
    }
}

void kelFadeDialogEvent::prepareFrame() {
    if (!frame) return;
    if (kind >= DialogFade::Rising128 && kind <= DialogFade::Veil191) {
        frame->setAlpha(0);
    } else if (kind == DialogFade::RisingFrame) {
        // Drawing is turned off but the alpha is kept, since veilAlpha reads it during the fade.
        frame->setFlags(xuiNodeFlags::Render, false);
    }
}

void kelFadeDialogEvent::finishFrame() {
    if (!frame) return;
    switch (kind) {
    // A fade ending at toAlpha 1 leaves 128, one ending at 0 leaves the frame at 0.
    case DialogFade::Rising128: frame->setAlpha(static_cast<std::int32_t>(toAlpha * 128.0f)); break;
    case DialogFade::Rising191: frame->setAlpha(static_cast<std::int32_t>(toAlpha * 191.0f)); break;
    case DialogFade::Veil128: frame->setAlpha(128); break;
    case DialogFade::Veil191: frame->setAlpha(191); break;
    case DialogFade::RisingFrame:
    case DialogFade::FrameVeil: frame->setFlags(xuiNodeFlags::Render, mode == 1); break;
    default: break;
    }
}

void kelFadeDialogEvent::sizeSurfaces() {
    kelSizeScreenSurface(carried.picture);
    kelSizeScreenSurface(background);
}

void kelFadeDialogEvent::releaseSurfaces() {
    // The carried panel goes back first: the document is emptied before it closes.
    carried.restore();
    (void)carried.document.removeAllChildren();
    kelReleaseSurface(carried.picture);
    kelReleaseSurface(background);
}

}  // namespace kel
