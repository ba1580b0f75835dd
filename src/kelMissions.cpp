#include "src/kelMissions.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelMissions::kelMissions() : kelNode<xuiContainer>(kelNodeType::Missions) {}

void kelMissions::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
