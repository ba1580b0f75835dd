#include "src/kelMahjongGame.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelMahjongGame::kelMahjongGame(std::int32_t type) : kelNode<xuiContainer>(type) {}

void kelMahjongGame::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a, xuiXMLNodeCache&) {
    numBonusLevels = xuiGetIntAttribute(a, u"numbonuslevels");
}

}  // namespace kel
