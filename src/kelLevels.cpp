#include "src/kelLevels.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelLevels::kelLevels() : kelMissionLevels(kelNodeType::Levels) {}

void kelLevels::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a, xuiXMLNodeCache&) {
    mode = xmlGetAttribute(u"", a, u"mode") == u"unlimited" ? 1 : 0;
}

}  // namespace kel
