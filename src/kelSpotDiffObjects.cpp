#include "src/kelSpotDiffObjects.h"

#include "src/kelNodeTypes.h"

namespace kel {

kelSpotDiffObjects::kelSpotDiffObjects() : kelNode<xuiContainer>(kelNodeType::SpotDiffObjects) {}

}  // namespace kel
