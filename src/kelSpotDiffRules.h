// The rules of spot the difference, apart from its nodes: which layout and
// which pairs a round deals, how a saved entry reads, where a click lands on
// the other picture, and the found piece's pulse and fade.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/xuiRect.h"

namespace kel {

// The generator the picture games deal from: the runtime's by default.
struct kelPictureRandom {
    std::function<int()> next;     // 0 .. 32767
    std::function<float()> unit;   // 0 .. 1, both ends possible
    kelPictureRandom();
};

// The layout a choice names: 0 left, 1 right; any other choice (2, or a
// damaged save's value) either of them at even odds.
std::int32_t kelChooseLayout(std::int32_t choice, kelPictureRandom& random);

// 0 .. n-1, each swapped with a later one drawn from the generator.
std::vector<std::int32_t> kelShuffledIndices(std::int32_t n, kelPictureRandom& random);

// One difference of a new round: the pair at index, shown on one picture.
struct kelSpotDiffDeal {
    std::int32_t index = 0;
    bool showLeft = true;
};
// At most count of pairCount pairs, in a shuffled order.
std::vector<kelSpotDiffDeal> kelDealDifferences(std::int32_t pairCount, std::int32_t count, kelPictureRandom& random);

// One saved entry, "id:left,1": the shown copy's id, its picture, found.
struct kelSpotDiffEntry {
    std::u16string id;
    bool left = true;
    bool found = false;
};
// Null when the entry lacks ":" or "," (or has them the other way round).
std::optional<kelSpotDiffEntry> kelParseSpotDiffEntry(std::u16string_view text);

// The two pictures side by side: a point on one and its twin on the other
// are sideWidth apart; a point right of rightX is on the right picture.
struct kelSpotDiffView {
    std::int32_t sideWidth = 0;
    std::int32_t rightX = 0;
    xuiRect playArea;

    bool onRightPicture(std::int32_t x) const { return x > rightX; }
    std::int32_t mirroredX(std::int32_t x) const { return onRightPicture(x) ? x - sideWidth : x + sideWidth; }
    std::int32_t leftPictureX(std::int32_t x) const { return onRightPicture(x) ? x - sideWidth : x; }
    bool takesClick(std::int32_t x, std::int32_t y) const { return playArea.contains(x, y); }
};

// A found piece's animation: two pulses stepped per update, then a fade of
// its alpha to nothing over a quarter second.
class kelSpotDiffPulse {
public:
    enum Phase : std::int32_t { Idle = 0, Growing = 1, Shrinking = 2, Fading = 4 };
    enum class Step { None, Scaled, Faded, Ended };

    static constexpr float kPulseSeconds = 0.4f;
    static constexpr float kFadeSeconds = 0.25f;
    static constexpr float kPeakScale = 1.1f;
    static constexpr std::int32_t kPulses = 2;

    void start();
    // One update of dt seconds; alpha is the piece's alpha when the fade begins.
    Step advance(float dt, float pieceAlpha);
    // Ends at once, as if the last update had run.
    void finish() { phase = Idle; }

    Phase phase = Idle;
    std::int32_t pulses = 0;
    float duration = 0.0f;
    float elapsed = 0.0f;
    float scale = 1.0f;
    float startScale = 1.0f;
    float targetScale = 1.0f;
    float speed = 0.0f;
    float alpha = 1.0f;
};

}  // namespace kel
