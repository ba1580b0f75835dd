/*
 * Keeps one card's look, face and turn. startTurn only arms a turn; stepTurn advances it, and the
 * face flips once the progress reaches 1.
 */
#include "src/kelMatchTwoCard.h"

#include <algorithm>

namespace kel {

void kelMatchTwoCard::setState(std::int32_t state) {
    state_ = state;
    changed();
}

void kelMatchTwoCard::startTurn() {
    if (turning_) return;
    turning_ = true;
    counter_ = 0.0f;
    progress_ = 0.0f;
}

void kelMatchTwoCard::setFaceUp(bool faceUp) {
    if (turning_ || faceUp_ == faceUp) return;
    faceUp_ = faceUp;
    changed();
}

void kelMatchTwoCard::finishTurnFaceUp() {
    // Cleared first, because setFaceUp refuses while turning_ is set.
    turning_ = false;
    counter_ = 0.0f;
    progress_ = 0.0f;
    setFaceUp(true);
}

bool kelMatchTwoCard::stepTurn() {
    if (!turning_) return false;
    counter_ += kTurnStep;
    // Five updates give 0.24, 0.48, 0.72, 0.96 and 1.2, clamped to 1.
    progress_ = std::clamp(counter_ * 4.0f, 0.0f, 1.0f);
    if (progress_ >= 1.0f) {
        turning_ = false;
        counter_ = 0.0f;
        progress_ = 0.0f;
        faceUp_ = !faceUp_;
    }
    changed();
    return true;
}

}  // namespace kel
