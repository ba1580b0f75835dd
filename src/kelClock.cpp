#include "src/kelClock.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelClock::kelClock() : kelNode<xuiControl>(kelNodeType::Clock) {}

void kelClock::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
