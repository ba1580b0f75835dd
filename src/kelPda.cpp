#include "src/kelPda.h"

#include "src/kelXMLExtension.h"

namespace kel {

kelPda::kelPda(std::int32_t type) : kelNode<xuiContainer>(type) {}

void kelPda::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
