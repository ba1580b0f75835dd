#include "src/kelMatchTwoGame.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelMatchTwoGame::kelMatchTwoGame() : kelNode<xuiContainer>(kelNodeType::MatchTwoGame) {}

void kelMatchTwoGame::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
