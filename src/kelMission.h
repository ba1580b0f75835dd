// One mission of the campaign: its levels.
#pragma once

#include <cstdint>

#include "src/kelMissionLevels.h"

namespace kel {

class kelMission : public kelMissionLevels {
public:
    kelMission();
};

}  // namespace kel
