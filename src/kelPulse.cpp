/*
 * Moves a scale between 1 and a peak, one frame for each advance() call, once start() has cleared
 * the count and given the first growing step.
 */
#include "src/kelPulse.h"

#include <algorithm>

namespace kel {

void kelPulse::start(float firstStep) {
    count = 0;
    growing = true;
    startScale = scale = 1.0f;
    targetScale = peak;
    step = firstStep;
}

bool kelPulse::advance() {
    if (growing) {
        scale = std::min(scale + step, targetScale);
        step += growth;
        if (scale >= targetScale) {
            growing = false;
            startScale = scale = targetScale;
            targetScale = 1.0f;
            // Negative, so the same addition now shrinks: peak 1.5 over 0.4 s in 0.04 s frames
            // gives -0.5 / 10 = -0.05.
            step = (1.0f - startScale) / (seconds / frameSeconds);
        }
        return false;
    }
    scale = std::max(scale + step, targetScale);
    step -= growth;
    if (scale > targetScale) return false;
    ++count;
    startScale = scale = 1.0f;
    if (count >= pulses) return true;
    growing = true;
    targetScale = peak;
    step = (peak - 1.0f) / (seconds / frameSeconds);
    return false;
}

}  // namespace kel
