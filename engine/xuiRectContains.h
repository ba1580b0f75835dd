// Pointer tests against a widget's rectangle.
#pragma once

#include <cstdint>

#include "engine/xuiRect.h"

namespace kel {

// Whether (x, y) lies in r; computed wide so no edge can overflow.
constexpr bool xuiRectContains(const xuiRect& r, std::int32_t x, std::int32_t y) {
    const long long dx = static_cast<long long>(x) - r.x;
    const long long dy = static_cast<long long>(y) - r.y;
    return dx >= 0 && dy >= 0 && dx < r.w && dy < r.h;
}

}  // namespace kel
