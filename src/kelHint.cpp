#include "src/kelHint.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelHint::kelHint() : kelNode<xuiButton>(kelNodeType::Hint) {}

void kelHint::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

void kelHint::applyHintMode() {}

}  // namespace kel
