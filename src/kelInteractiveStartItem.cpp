#include "src/kelInteractiveStartItem.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelInteractiveStartItem::kelInteractiveStartItem() : kelInteractiveItem(kelNodeType::InteractiveStartItem) {}

void kelInteractiveStartItem::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
