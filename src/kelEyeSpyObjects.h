// The container of a scene's object sets.
#pragma once

#include <cstdint>

#include "engine/xuiContainer.h"
#include "src/kelNode.h"

namespace kel {

class kelEyeSpyObjects : public kelNode<xuiContainer> {
public:
    kelEyeSpyObjects();
};

}  // namespace kel
