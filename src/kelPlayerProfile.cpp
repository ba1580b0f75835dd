#include "src/kelPlayerProfile.h"

#include "src/kelXMLExtension.h"

namespace kel {

kelPlayerProfile::kelPlayerProfile(std::int32_t type) : kelNode<xuiControl>(type) {}

void kelPlayerProfile::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
