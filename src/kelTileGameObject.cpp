#include "src/kelTileGameObject.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelTileGameObject::kelTileGameObject() : kelNode<xuiImage>(kelNodeType::TileGameObject) {}

void kelTileGameObject::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
