#include "src/kelTileRotGameObject.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelTileRotGameObject::kelTileRotGameObject() : kelNode<xuiImage>(kelNodeType::TileRotGameObject) {}

void kelTileRotGameObject::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
