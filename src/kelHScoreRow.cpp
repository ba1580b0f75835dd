#include "src/kelHScoreRow.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelHScoreRow::kelHScoreRow() : kelNode<xuiControl>(kelNodeType::HScoreRow) {}

void kelHScoreRow::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
