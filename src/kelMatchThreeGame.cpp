#include "src/kelMatchThreeGame.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelMatchThreeGame::kelMatchThreeGame() : kelNode<xuiContainer>(kelNodeType::MatchThreeGame) {}

void kelMatchThreeGame::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
