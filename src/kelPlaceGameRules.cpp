/*
 * Computes tray slots and the flight back from plain numbers, without touching a node; fractions
 * of a pixel are cut off.
 */
#include "src/kelPlaceGameRules.h"

#include <algorithm>

namespace kel {

float kelPlaceTray::fitScale(std::int32_t frameW, std::int32_t frameH) const {
    const std::int32_t slot = slotWidth();
    // With slots of 50 by 60, a 100 by 90 frame gives 0.5 and 0.67, and the smaller one fits both
    // ways.
    if (frameW <= slot && frameH <= area.h) return 1.0f;
    const float byWidth = frameW > 0 ? static_cast<float>(slot) / static_cast<float>(frameW) : 1.0f;
    const float byHeight = frameH > 0 ? static_cast<float>(area.h) / static_cast<float>(frameH) : 1.0f;
    return std::min(byWidth, byHeight);
}

std::int32_t kelPlaceTray::firstSlotX(std::int32_t used) const {
    // With x 10, width 500 and 150 used, the first slot starts at 185.
    return area.x + static_cast<std::int32_t>(static_cast<float>(area.w - used) * 0.5f);
}

xuiPoint kelPlaceTray::slotPosition(std::int32_t slotX, std::int32_t w, std::int32_t h) const {
    return {slotX + static_cast<std::int32_t>(static_cast<float>(slotWidth() - w) * 0.5f),
            area.y + static_cast<std::int32_t>(static_cast<float>(area.h - h) * 0.5f)};
}

void kelPlaceFlight::start(xuiPoint from_, xuiPoint to_, float toScale) {
    from = from_;
    to = to_;
    position = from_;
    startScale = 1.0f;
    endScale = toScale;
    scale = 1.0f;
    elapsed = 0.0f;
    flying = true;
}

bool kelPlaceFlight::advance(float dt) {
    if (!flying) return false;
    elapsed += dt;
    // Capped at 1, so a long last step ends exactly on the target.
    const float f = std::min(elapsed / kSeconds, 1.0f);
    position = {from.x + static_cast<std::int32_t>(static_cast<float>(to.x - from.x) * f),
                from.y + static_cast<std::int32_t>(static_cast<float>(to.y - from.y) * f)};
    scale = std::clamp(startScale + (endScale - startScale) * f, 0.0f, 1.0f);
    // The arriving step still returns true, so the caller applies the final position.
    if (elapsed >= kSeconds) flying = false;
    return true;
}

}  // namespace kel
