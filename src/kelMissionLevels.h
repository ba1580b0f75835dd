// A list of levels in document order, with its play order and totals.
#pragma once

#include <cstdint>
#include <string>

#include "engine/xuiContainer.h"
#include "src/kelNode.h"

namespace kel {

class kelLevel;

class kelMissionLevels : public kelNode<xuiContainer> {
public:
    explicit kelMissionLevels(std::int32_t type);

    // The level whose location is the name, or null.
    kelLevel* findLevelByLocation(const std::u16string& name) const;
    // The location of the level at that place of the play order (the list's
    // own order until it is shuffled); empty past the end.
    std::u16string locationAtShuffled(std::int32_t index) const;

    // The child at the index, or null.
    xuiNode* levelAt(std::int32_t index) const;
};

}  // namespace kel
