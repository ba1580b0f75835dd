// The common base of the special and hidden items of a scene.
#pragma once

#include <cstdint>

#include "engine/xuiImage.h"
#include "src/kelNode.h"

namespace kel {

class kelSpecialItem : public kelNode<xuiImage> {
public:
    explicit kelSpecialItem(std::int32_t type);
};

}  // namespace kel
