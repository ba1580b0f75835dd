#include "src/kelTileRotGameObjects.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelTileRotGameObjects::kelTileRotGameObjects() : kelNode<xuiContainer>(kelNodeType::TileRotGameObjects) {}

void kelTileRotGameObjects::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
