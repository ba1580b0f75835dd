// One letter cell of the word-search grid.
#pragma once

#include <cstdint>

#include "engine/xuiControl.h"
#include "src/kelNode.h"

namespace kel {

class kelWordSearchGameTile : public kelNode<xuiControl> {
public:
    kelWordSearchGameTile();
};

}  // namespace kel
