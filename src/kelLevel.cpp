#include "src/kelLevel.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelLevel::kelLevel() : kelNode<xuiControl>(kelNodeType::Level) {}

void kelLevel::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
