// The layout of one object-placement level.
#pragma once

#include <cstdint>

#include "engine/xuiContainer.h"
#include "src/kelNode.h"

namespace kel {

class kelPlaceGameObjects : public kelNode<xuiContainer> {
public:
    kelPlaceGameObjects();
};

}  // namespace kel
