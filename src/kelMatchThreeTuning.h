// The match-three tuning of "match3.xml" and the fall acceleration of the
// move being played; read by the board and its items.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/xuiRect.h"

namespace kel {

// X(key, built-in value): the values a file without the key keeps, chosen so
// that every drop-in, fall and shrink ends.
#define MIR_MATCH3_TUNING(X)              \
    X(kDropInVel, 12.0f)                  \
    X(kDropDownVel, 4.0f)                 \
    X(kDropVelIncr, 1.0f)                 \
    X(kDropVelCascadeIncr, 0.25f)         \
    X(kClearIconScaleOutStep, 0.04f)      \
    X(kClearIconScaleOutStepIncr, 0.01f)  \
    X(kPowerUpFrameDuration, 0.08f)       \
    X(kBombAnimFrameDuration, 0.04f)

struct kelMatchThreeTuning {
    // Pixels per frame added to a falling item's speed every frame.
    float fallAcceleration = 1.0f;
#define MIR_MATCH3_FIELD(key, value) float key = value;
    MIR_MATCH3_TUNING(MIR_MATCH3_FIELD)
#undef MIR_MATCH3_FIELD

    // The pointer, on the screen; false when there is none to read. The
    // items animate while it is over them.
    std::function<bool(xuiPoint&)> pointer;
};

}  // namespace kel
