#include "src/kelWordSearchGame.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelWordSearchGame::kelWordSearchGame() : kelNode<xuiContainer>(kelNodeType::WordSearchGame) {}

void kelWordSearchGame::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

void kelWordSearchGame::clearLevel() {}

}  // namespace kel
