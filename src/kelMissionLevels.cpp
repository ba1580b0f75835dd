#include "src/kelMissionLevels.h"

namespace kel {

kelMissionLevels::kelMissionLevels(std::int32_t type) : kelNode<xuiContainer>(type) {}

}  // namespace kel
