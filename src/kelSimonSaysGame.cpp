#include "src/kelSimonSaysGame.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelSimonSaysGame::kelSimonSaysGame() : kelNode<xuiContainer>(kelNodeType::SimonSaysGame) {}

void kelSimonSaysGame::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
