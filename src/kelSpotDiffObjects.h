// The layout of one spot-the-difference level: its two pictures and their differences.
#pragma once

#include <cstdint>

#include "engine/xuiContainer.h"
#include "src/kelNode.h"

namespace kel {

class kelSpotDiffObjects : public kelNode<xuiContainer> {
public:
    kelSpotDiffObjects();
};

}  // namespace kel
