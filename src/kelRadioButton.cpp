#include "src/kelRadioButton.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelRadioButton::kelRadioButton() : kelNode<xuiContainer>(kelNodeType::RadioButton) {}

void kelRadioButton::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
