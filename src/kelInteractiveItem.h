// The common base of the pick-up item and the target of an interactive set.
#pragma once

#include <cstdint>

#include "engine/xuiImage.h"
#include "src/kelNode.h"

namespace kel {

class kelInteractiveItem : public kelNode<xuiImage> {
public:
    explicit kelInteractiveItem(std::int32_t type);
};

}  // namespace kel
