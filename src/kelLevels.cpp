#include "src/kelLevels.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelLevels::kelLevels() : kelMissionLevels(kelNodeType::Levels) {}

void kelLevels::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
