// One item lying on the match-three board.
#pragma once

#include <cstdint>

#include "engine/xuiImage.h"
#include "src/kelNode.h"

namespace kel {

class kelMatchThreeGameItem : public kelNode<xuiImage> {
public:
    kelMatchThreeGameItem();
};

}  // namespace kel
