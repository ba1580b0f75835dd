// This game's map: adds the achievement popups and icons.
#pragma once

#include <cstdint>

#include "src/kelMap.h"

namespace kel {

class kelMireluneMap : public kelMap {
public:
    kelMireluneMap();
};

}  // namespace kel
