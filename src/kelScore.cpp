#include "src/kelScore.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelScore::kelScore() : kelNode<xuiControl>(kelNodeType::Score) {}

void kelScore::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
