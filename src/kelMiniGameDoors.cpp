#include "src/kelMiniGameDoors.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelMiniGameDoors::kelMiniGameDoors() : kelNode<xuiContainer>(kelNodeType::MiniGameDoors) {}

void kelMiniGameDoors::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
