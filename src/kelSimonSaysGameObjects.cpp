#include "src/kelSimonSaysGameObjects.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelSimonSaysGameObjects::kelSimonSaysGameObjects() : kelNode<xuiContainer>(kelNodeType::SimonSaysGameObjects) {}

void kelSimonSaysGameObjects::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
