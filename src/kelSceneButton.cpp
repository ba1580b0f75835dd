#include "src/kelSceneButton.h"

#include "src/kelXMLExtension.h"

namespace kel {

kelSceneButton::kelSceneButton(std::int32_t type) : kelNode<xuiButton>(type) {}

void kelSceneButton::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
