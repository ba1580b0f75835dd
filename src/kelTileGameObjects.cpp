#include "src/kelTileGameObjects.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelTileGameObjects::kelTileGameObjects() : kelNode<xuiContainer>(kelNodeType::TileGameObjects) {}

void kelTileGameObjects::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
