// Widget opacity: stored as 0..1, drawn as 0..255.
#pragma once

#include <cstdint>

namespace kel {

// a held to 0..1; NaN gives 0.
constexpr float xuiClamp01(float a) {
    if (!(a > 0.0f)) return 0.0f;
    return a > 1.0f ? 1.0f : a;
}

// The 0..255 alpha the display draws with for an opacity of a.
constexpr std::int32_t xuiDrawAlpha(float a) { return static_cast<std::int32_t>(xuiClamp01(a) * 255.0f); }

}  // namespace kel
