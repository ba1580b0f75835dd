// The base of non-visual nodes (textures, fonts, sounds, music): a control
// that the walks never update, draw or feed, and not a control to isA(2).
#pragma once

#include <cstdint>

#include "engine/xuiControl.h"

namespace kel {

class xuiResource : public xuiControl {
public:
    // Flags become traverse only.
    explicit xuiResource(std::int32_t type);
};

}  // namespace kel
