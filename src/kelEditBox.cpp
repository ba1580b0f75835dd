#include "src/kelEditBox.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelEditBox::kelEditBox() : kelNode<xuiControl>(kelNodeType::EditBox) {}

void kelEditBox::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
