// The common base of the pick-up item and the target of an interactive set.
#pragma once

#include <cstdint>

#include "src/kelEyeSpyImage.h"

namespace kel {

// The states of a pick-up item.
struct kelCarryState {
    enum : std::int32_t { Idle = 0, Carried = 2, Dropped = 3, Finished = 4, FlyingHome = 5 };
};

class kelInteractiveItem : public kelEyeSpyImage {
public:
    explicit kelInteractiveItem(std::int32_t type);

    bool onActiveDisplayOn = true;  // a target appears at the drop (false: it vanishes)
    std::int32_t itemState = kelCarryState::Idle;
};

}  // namespace kel
