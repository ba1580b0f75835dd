#include "src/kelFloatingPoints.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelFloatingPoints::kelFloatingPoints() : kelNode<xuiControl>(kelNodeType::FloatingPoints) {}

void kelFloatingPoints::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
