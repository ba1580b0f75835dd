#include "src/kelMission.h"

#include "src/kelNodeTypes.h"

namespace kel {

kelMission::kelMission() : kelMissionLevels(kelNodeType::Mission) {}

}  // namespace kel
