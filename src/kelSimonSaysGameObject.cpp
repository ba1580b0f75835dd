#include "src/kelSimonSaysGameObject.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelSimonSaysGameObject::kelSimonSaysGameObject() : kelNode<xuiImage>(kelNodeType::SimonSaysGameObject) {}

void kelSimonSaysGameObject::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
