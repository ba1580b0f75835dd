#include "src/kelMissions.h"

#include "src/kelLevels.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelMissions::kelMissions() : kelNode<xuiContainer>(kelNodeType::Missions) {}

void kelMissions::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a, xuiXMLNodeCache&) {
    mode = kelParseLevelListMode(xmlGetAttribute(u"", a, u"mode"));
}

}  // namespace kel
