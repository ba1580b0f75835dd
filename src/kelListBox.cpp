#include "src/kelListBox.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelListBox::kelListBox() : kelNode<xuiControl>(kelNodeType::ListBox) {}

void kelListBox::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
