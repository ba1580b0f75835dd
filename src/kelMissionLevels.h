// A list of levels in document order, with its play order and totals. The
// children are normally kelLevel nodes; any other child is skipped wherever
// a level is needed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/xuiContainer.h"
#include "src/kelNode.h"

namespace kel {

class kelLevel;

class kelMissionLevels : public kelNode<xuiContainer> {
public:
    explicit kelMissionLevels(std::int32_t type);
    ~kelMissionLevels() override;

    // The child at the index, whatever its class; null outside 0..n-1.
    virtual xuiNode* levelAt(std::int32_t index) const;
    // The sum of the levels' time allowances, in seconds.
    virtual float totalTime() const;
    // Whether a child follows the index.
    virtual bool hasNext(std::int32_t index) const;
    virtual void parseLevelScores(const std::u16string& text) {}
    virtual std::int32_t totalScore() const { return 0; }
    // The first level whose location is exactly the text, or null.
    virtual kelLevel* findLevelByLocation(const std::u16string& location) const;
    virtual kelLevel* findLevelByMiniGame(const std::u16string& key) const;
    // A new random play order of every child, drawn from the C generator
    // as it stands (not reseeded here).
    virtual void shuffleOrder();
    // The location of the level at a play-order position; the position is
    // taken as unsigned and wraps around the order. False for an empty order
    // or an entry that is no level.
    virtual bool locationAtShuffled(std::int32_t position, std::u16string& out) const;
    // The same as a text, empty when there is none.
    std::u16string locationAtShuffled(std::int32_t position) const;

    const std::vector<std::int32_t>& playOrder() const { return order_; }

private:
    std::vector<std::int32_t> order_;  // child indexes
};

}  // namespace kel
