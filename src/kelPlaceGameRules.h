// The rules of object placement, apart from its nodes: the tray strip's
// slots, which twin goes missing, the drop window and the flight back.
#pragma once

#include <cstdint>

#include "engine/xuiRect.h"

namespace kel {

// The strip the waiting copies sit in: ten slots side by side.
struct kelPlaceTray {
    static constexpr std::int32_t kSlots = 10;

    xuiRect area;

    std::int32_t slotWidth() const { return area.w / kSlots; }
    bool contains(std::int32_t x, std::int32_t y) const { return area.contains(x, y); }
    // Whether a picture w wide still goes in once used pixels are taken.
    bool admits(std::int32_t used, std::int32_t w) const { return used + w < area.w; }
    // The scale that fits a picture into one slot; 1 when it fits already.
    float fitScale(std::int32_t frameW, std::int32_t frameH) const;
    // The left of the first slot when used pixels of slots are filled, so
    // that the filled slots are centred in the strip.
    std::int32_t firstSlotX(std::int32_t used) const;
    // Where a w by h picture sits in the slot starting at slotX.
    xuiPoint slotPosition(std::int32_t slotX, std::int32_t w, std::int32_t h) const;
};

// The two pictures are half a screen apart.
constexpr std::int32_t kPlacePictureShift = 512;
// A drop lands within this many pixels of its place on every side.
constexpr std::int32_t kPlaceDropMargin = 5;

// Whether the left twin is the one that goes missing: a draw below one half,
// or a right twin that lies on the left half anyway.
inline bool kelPlaceTargetIsLeft(float draw, std::int32_t rightTwinX) {
    return draw < 0.5f || rightTwinX < kPlacePictureShift;
}

// A drop at (x, y) for the place target.
inline bool kelPlaceDropHits(const xuiRect& target, std::int32_t x, std::int32_t y) {
    return xuiRect(target.x - kPlaceDropMargin, target.y - kPlaceDropMargin, target.w + 2 * kPlaceDropMargin,
                   target.h + 2 * kPlaceDropMargin)
        .contains(x, y);
}

// A wrongly dropped copy's way back to its slot, growing or shrinking to its
// tray scale on the way.
class kelPlaceFlight {
public:
    static constexpr float kSeconds = 0.5f;

    void start(xuiPoint from, xuiPoint to, float toScale);
    // One update; true while it moved, false once it had arrived before.
    bool advance(float dt);
    void stop() { flying = false; }

    bool flying = false;
    xuiPoint from;
    xuiPoint to;
    xuiPoint position;
    float startScale = 1.0f;
    float endScale = 1.0f;
    float scale = 1.0f;
    float elapsed = 0.0f;
};

}  // namespace kel
