// The control a fade carries: taken out of its parent into an off-screen
// document, drawn once into a picture of its own, and put back exactly where
// it stood when the fade ends.
#pragma once

#include <cstdint>

#include "engine/xuiDocument.h"
#include "engine/xuiNode.h"
#include "engine/xuiTexture.h"

namespace kel {

class xuiControl;
class xuiRenderContext;

// A 1024 x 768 picture drawn at full alpha.
void kelSizeScreenSurface(xuiTexture& texture);
// Hands the picture back to the display library.
void kelReleaseSurface(xuiTexture& texture);

class kelFadeTarget {
public:
    // emptyFirst: the document is emptied before the control joins it.
    void capture(xuiControl* control, std::int32_t width, std::int32_t height, std::uint32_t clearColour,
                 bool emptyFirst);
    // Nothing unless a control was captured from a parent that still exists.
    void restore();
    // Whether a control is held in the off-screen document.
    bool holding() const { return target_ != nullptr; }
    xuiControl* target() const { return target_; }
    std::int32_t index() const { return index_; }

    // The target's current picture drawn into context, so that it keeps animating.
    void renderInto(xuiRenderContext& context);

    xuiDocument document;  // off-screen
    xuiTexture picture;    // the target as captured

private:
    xuiControl* target_ = nullptr;
    xuiNodeGuard parent_;
    std::uint32_t flags_ = 0;
    std::int32_t index_ = -1;
};

}  // namespace kel
