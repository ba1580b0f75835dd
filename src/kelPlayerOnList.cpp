#include "src/kelPlayerOnList.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelPlayerOnList::kelPlayerOnList() : kelNode<xuiControl>(kelNodeType::PlayerOnList) {}

void kelPlayerOnList::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
