#include "src/kelInteractiveSet.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelInteractiveSet::kelInteractiveSet() : kelEyeSpySet(kelNodeType::InteractiveSet) {}

void kelInteractiveSet::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
