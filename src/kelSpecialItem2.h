// A special item of the second kind.
#pragma once

#include <cstdint>

#include "src/kelSpecialItem1.h"

namespace kel {

class kelSpecialItem2 : public kelSpecialItem1 {
public:
    kelSpecialItem2();
};

}  // namespace kel
