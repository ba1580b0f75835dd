// This game's player profile: adds the special-item pickups and the achievements.
#pragma once

#include <cstdint>

#include "src/kelPlayerProfile.h"

namespace kel {

class kelMirelunePlayerProfile : public kelPlayerProfile {
public:
    kelMirelunePlayerProfile();
};

}  // namespace kel
