// A list of levels in document order, with its play order and totals.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/xuiContainer.h"
#include "src/kelNode.h"

namespace kel {

class kelLevel;
class xuiNode;
class kelMissionLevels : public kelNode<xuiContainer> {
public:
    explicit kelMissionLevels(std::int32_t type);

    // The child at the index, or null.
    xuiNode* levelAt(std::int32_t index) const;
    // The first level child whose location is the text, or null.
    kelLevel* findLevelByLocation(std::u16string_view location) const;
};

}  // namespace kel
