#include "src/kelInteractiveEndItem.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelInteractiveEndItem::kelInteractiveEndItem() : kelInteractiveItem(kelNodeType::InteractiveEndItem) {}

void kelInteractiveEndItem::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
