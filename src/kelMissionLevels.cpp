/*
 * Answers lookups, totals and play order from the child nodes. shuffleOrder fills order_ with
 * child indexes and locationAtShuffled reads through it, so positions yield nothing before the
 * first shuffle, and the order has to be drawn again after the children change.
 */
#include "src/kelMissionLevels.h"

#include <utility>

#include "engine/nblPath.h"
#include "src/kelLevel.h"

namespace kel {

kelMissionLevels::kelMissionLevels(std::int32_t type) : kelNode<xuiContainer>(type) {}
kelMissionLevels::~kelMissionLevels() = default;

xuiNode* kelMissionLevels::levelAt(std::int32_t index) const { return childAt(index); }

float kelMissionLevels::totalTime() const {
    float sum = 0.0f;
    for (std::int32_t i = 0; i < childCount(); ++i)
        if (const kelLevel* level = kelLevel::fromNode(childAt(i))) sum += static_cast<float>(level->time);
    return sum;
}

bool kelMissionLevels::hasNext(std::int32_t index) const {
    // Widened so that the largest index does not overflow; -1 asks whether there is a first child.
    return static_cast<std::int64_t>(index) + 1 < childCount();
}

kelLevel* kelMissionLevels::findLevelByLocation(const std::u16string& location) const {
    for (std::int32_t i = 0; i < childCount(); ++i) {
        kelLevel* level = kelLevel::fromNode(childAt(i));
        if (level && level->location == location) return level;
    }
    return nullptr;
}

kelLevel* kelMissionLevels::findLevelByMiniGame(const std::u16string& key) const {
    for (std::int32_t i = 0; i < childCount(); ++i) {
        kelLevel* level = kelLevel::fromNode(childAt(i));
        // A matching key counts only while the level's mini-game flag is set.
        if (level && level->miniGameFlag && level->miniGameKey == key) return level;
    }
    return nullptr;
}

void kelMissionLevels::shuffleOrder() {
    const std::int32_t n = childCount();
    order_.clear();
    for (std::int32_t i = 0; i < n; ++i) order_.push_back(i);
    for (std::int32_t i = 0; i + 1 < n; ++i) {
        // Draws from the places not yet settled: with 5 children and i at 2, j is 2, 3 or 4.
        const std::int32_t j = i + crtRand() % (n - i);
        if (j != i) std::swap(order_[i], order_[j]);
    }
}

bool kelMissionLevels::locationAtShuffled(std::int32_t position, std::u16string& out) const {
    if (order_.empty()) return false;
    // With 4 entries, position 5 reads entry 1 and -1 reads entry 3. The empty check above keeps
    // the divisor from being zero.
    const std::int32_t index = order_[static_cast<std::uint32_t>(position) % order_.size()];
    const kelLevel* level = kelLevel::fromNode(childAt(index));
    if (!level) return false;
    out = level->location;
    return true;
}

std::u16string kelMissionLevels::locationAtShuffled(std::int32_t position) const {
    std::u16string location;
    locationAtShuffled(position, location);
    return location;
}

}  // namespace kel
