// A special item of a search scene, collected by clicking it.
#pragma once

#include <cstdint>

#include "engine/xuiRect.h"
#include "src/kelApplicationLink.h"
#include "src/kelSpecialItem.h"

namespace kel {

class kelSpecialItem1 : public kelSpecialItem, public kelApplicationLink {
public:
    kelSpecialItem1();

    // Where a collected item flies to, in its parent's coordinates.
    xuiRect collectTarget;
    // Set once a press has started its collect animation.
    bool collecting = false;
protected:
    explicit kelSpecialItem1(std::int32_t type);  // a subclass passes its own id
};

}  // namespace kel
