// Starts a game button's own alpha fade the way its owners do: from the
// alpha it is given, to a target, over the seconds, at once.
#pragma once

#include "src/kelAllButton.h"

namespace kel {

inline void kelStartButtonFade(kelAllButton* button, float from, float to, float seconds) {
    if (!button) return;
    button->setAlpha(from);
    button->startAlpha = button->getAlpha();
    button->targetAlpha = to;
    button->fadeDuration = seconds;
    button->fadeElapsed = 0.0f;
    button->fadeDelay = 0.0f;
}

}  // namespace kel
