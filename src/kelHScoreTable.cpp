#include "src/kelHScoreTable.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelHScoreTable::kelHScoreTable() : kelNode<xuiContainer>(kelNodeType::HScoreTable) {}

void kelHScoreTable::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
