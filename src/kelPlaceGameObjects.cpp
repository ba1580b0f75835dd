/*
 * Gives a level's layout container its own node type.
 */
#include "src/kelPlaceGameObjects.h"

#include "src/kelNodeTypes.h"

namespace kel {

kelPlaceGameObjects::kelPlaceGameObjects() : kelNode<xuiContainer>(kelNodeType::PlaceGameObjects) {}

}  // namespace kel
