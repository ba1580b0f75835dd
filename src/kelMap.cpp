#include "src/kelMap.h"

#include "src/kelXMLExtension.h"

namespace kel {

kelMap::kelMap(std::int32_t type) : kelNode<xuiContainer>(type) {}

void kelMap::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
