#include "src/kelLevel.h"

#include "engine/xuiXMLExtension.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelLevel::kelLevel() : kelNode<xuiControl>(kelNodeType::Level) {}

void kelLevel::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& attributes, xuiXMLNodeCache&) {
    location = xuiGetTextAttribute(attributes, u"location");
    minigame = xuiGetTextAttribute(attributes, u"minigame");
    minigamescene = xuiGetTextAttribute(attributes, u"minigamescene");
}

}  // namespace kel
