#include "src/kelWinContainer.h"

#include "src/kelXMLExtension.h"

namespace kel {

kelWinContainer::kelWinContainer(std::int32_t type) : kelNode<xuiContainer>(type) {}

void kelWinContainer::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
