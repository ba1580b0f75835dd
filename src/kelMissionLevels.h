// A list of levels in document order, with its play order and totals.
#pragma once

#include <cstdint>

#include "engine/xuiContainer.h"
#include "src/kelNode.h"

namespace kel {

class kelMissionLevels : public kelNode<xuiContainer> {
public:
    explicit kelMissionLevels(std::int32_t type);
};

}  // namespace kel
