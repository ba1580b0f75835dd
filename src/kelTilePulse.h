// The breathing of a tile game's frames and hint tiles: an image that has
// reached the high alpha fades to the low one, and back, each leg over the
// same time; between the two its running fade goes on.
#pragma once

#include "engine/xuiImage.h"

namespace kel {

inline void kelPulseAlpha(xuiImage* image, float high, float low, float seconds) {
    if (!image) return;
    if (image->getAlpha() >= high) image->fadeTo(low, seconds, 0.0f);
    else if (image->getAlpha() <= low) image->fadeTo(high, seconds, 0.0f);
}

// Alpha set at once with no fade running.
inline void kelSetAlphaStill(xuiImage* image, float alpha) {
    if (!image) return;
    image->setAlpha(alpha);
    image->targetAlpha = image->getAlpha();
    image->fadeDuration = 0.0f;
    image->fadeElapsed = 0.0f;
}

}  // namespace kel
