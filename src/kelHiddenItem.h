// A hidden item of a search scene.
#pragma once

#include <cstdint>

#include "src/kelSpecialItem1.h"

namespace kel {

class kelHiddenItem : public kelSpecialItem1 {
public:
    kelHiddenItem();
};

}  // namespace kel
