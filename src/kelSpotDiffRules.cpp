/*
 * Holds the rules of a round apart from any drawing: which layout and differences are dealt, how a
 * saved entry is read, and how the found pulse moves. Random choices go through the passed
 * generator, so the same draws give the same deal. The pulse is a small state machine that its
 * caller steps once per update, acting on the returned step.
 */
#include "src/kelSpotDiffRules.h"

#include <algorithm>
#include <utility>

#include "engine/nblPath.h"

namespace kel {

kelPictureRandom::kelPictureRandom() : next([] { return crtRand(); }), unit([] { return rand01(); }) {}

// A fixed choice uses up no random number; any other value draws one.
std::int32_t kelChooseLayout(std::int32_t choice, kelPictureRandom& random) {
    if (choice == 0 || choice == 1) return choice;
    return random.unit() < 0.5f ? 1 : 0;
}

// A forward shuffle: each place swaps with itself or a later one. With n = 5, i = 1 and a draw of
// -7, the remainder -3 becomes step 1, swapping places 1 and 2. A negative n gives an empty list.
std::vector<std::int32_t> kelShuffledIndices(std::int32_t n, kelPictureRandom& random) {
    std::vector<std::int32_t> order;
    for (std::int32_t i = 0; i < n; ++i) order.push_back(i);
    for (std::int32_t i = 0; i + 1 < n; ++i) {
        const std::int32_t draw = random.next();
        // The generator's numbers are never negative; a stand-in's may be.
        const std::int32_t step = ((draw % (n - i)) + (n - i)) % (n - i);
        std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(i + step)]);
    }
    return order;
}

std::vector<kelSpotDiffDeal> kelDealDifferences(std::int32_t pairCount, std::int32_t count, kelPictureRandom& random) {
    const std::vector<std::int32_t> order = kelShuffledIndices(pairCount, random);
    // The inner max keeps the upper bound from falling below 0, which clamp requires. Asking for 8
    // of 5 pairs deals 5, each pair at most once.
    const std::int32_t n = std::clamp(count, 0, std::max(pairCount, 0));
    std::vector<kelSpotDiffDeal> deals;
    for (std::int32_t k = 0; k < n; ++k) deals.push_back({order[static_cast<std::size_t>(k)], random.unit() < 0.5f});
    return deals;
}

std::optional<kelSpotDiffEntry> kelParseSpotDiffEntry(std::u16string_view text) {
    const std::size_t colon = text.find(u':');
    const std::size_t comma = text.find(u',');
    // A comma before the colon is refused, as the side's length below would wrap around.
    // "d3:left,1" gives id d3, left and found; any other side text counts as not left.
    if (colon == std::u16string_view::npos || comma == std::u16string_view::npos || comma < colon) return std::nullopt;
    kelSpotDiffEntry entry;
    entry.id = std::u16string(text.substr(0, colon));
    entry.left = text.substr(colon + 1, comma - colon - 1) == u"left";
    entry.found = crtWtoi(text.substr(comma + 1)) == 1;
    return entry;
}

void kelSpotDiffPulse::start() {
    elapsed = 0.0f;
    duration = kPulseSeconds;
    startScale = 1.0f;
    targetScale = kPeakScale;
    scale = 1.0f;
    speed = 0.008333336f;
    phase = Growing;
    pulses = 0;
}

// Steps are counted per call, while dt feeds only elapsed, which the fade alone reads.
kelSpotDiffPulse::Step kelSpotDiffPulse::advance(float dt, float pieceAlpha) {
    if (phase == Idle) return Step::None;
    elapsed += dt;
    // The pulse steps once per update (about 31 ms), whatever dt is.
    constexpr float kStep = 0.031f;
    switch (phase) {
        case Growing:
            scale = std::min(scale + speed, targetScale);
            // Growth speeds up: from 1 the scale goes to about 1.008, 1.037 and 1.085, until the
            // peak caps it.
            speed += 0.02f;
            if (scale >= targetScale) {
                elapsed = 0.0f;
                phase = Shrinking;
                // The peak must be copied before targetScale becomes 1, and the negative speed
                // below is derived from it.
                scale = startScale = targetScale;
                targetScale = 1.0f;
                speed = (1.0f - startScale) / (duration / kStep);
            }
            return Step::Scaled;
        case Shrinking:
            scale = std::max(scale + speed, targetScale);
            speed -= 0.02f;
            if (scale <= targetScale) {
                ++pulses;
                scale = targetScale;
                // A pulse counts once it has shrunk back to 1; after kPulses of them the fade
                // begins.
                if (pulses < kPulses) {
                    phase = Growing;
                    startScale = 1.0f;
                    targetScale = kPeakScale;
                    speed = (kPeakScale - startScale) / (duration / kStep);
                } else {
                    phase = Fading;
                    elapsed = 0.0f;
                    duration = kFadeSeconds;
                    alpha = pieceAlpha;
                }
            }
            return Step::Scaled;
        case Fading:
            // The cut applies to what is left: at a quarter and then half of the time, 1 drops to
            // 0.75 and then 0.375. At full time it reaches exactly 0, which lets the end test
            // below succeed.
            alpha = std::clamp(alpha + (0.0f - alpha) * std::min(elapsed / kFadeSeconds, 1.0f), 0.0f, 1.0f);
            if (elapsed >= duration && alpha <= 0.0f) {
                phase = Idle;
                return Step::Ended;
            }
            return Step::Faded;
        default:
            break;
    }
    return Step::None;
}

}  // namespace kel
