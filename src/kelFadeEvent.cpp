#include "src/kelFadeEvent.h"

#include <algorithm>
#include <cmath>

namespace kel {

float kelFadeAlphaAt(float from, float to, float rate, float elapsed) {
    // A fade of no length (rate 0) stands at its target at once.
    if (!(rate > 0.0f) || !std::isfinite(rate)) return std::clamp(to, 0.0f, 1.0f);
    return std::clamp(from + rate * elapsed * (to - from), 0.0f, 1.0f);
}

bool kelFadeReached(float alpha, float to) { return std::fabs(alpha - to) <= 0.002f; }

}  // namespace kel
