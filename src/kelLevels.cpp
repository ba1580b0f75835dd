#include "src/kelLevels.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelLevels::kelLevels() : kelMissionLevels(kelNodeType::Levels) {}

std::int32_t kelParseLevelListMode(std::u16string_view text) { return text == u"unlimited" ? 1 : 0; }

void kelLevels::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a, xuiXMLNodeCache&) {
    mode = kelParseLevelListMode(xmlGetAttribute(u"", a, u"mode"));
}

}  // namespace kel
