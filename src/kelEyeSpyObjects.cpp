/*
 * Constructs a plain xuiContainer tagged with the EyeSpyObjects node type.
 */
#include "src/kelEyeSpyObjects.h"

#include "src/kelNodeTypes.h"

namespace kel {

kelEyeSpyObjects::kelEyeSpyObjects() : kelNode<xuiContainer>(kelNodeType::EyeSpyObjects) {}

}  // namespace kel
