#include "src/kelMatchThreeGameItemType.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelMatchThreeGameItemType::kelMatchThreeGameItemType() : kelNode<xuiControl>(kelNodeType::MatchThreeGameItemType) {}

void kelMatchThreeGameItemType::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
