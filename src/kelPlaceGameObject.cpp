#include "src/kelPlaceGameObject.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelPlaceGameObject::kelPlaceGameObject() : kelNode<xuiImage>(kelNodeType::PlaceGameObject) {}

void kelPlaceGameObject::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
