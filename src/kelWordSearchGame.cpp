#include "src/kelWordSearchGame.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelWordSearchGame::kelWordSearchGame() : kelNode<xuiContainer>(kelNodeType::WordSearchGame) {}

void kelWordSearchGame::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

void kelWordSearchGame::setUpLevel(const std::u16string& name) { levelName = name; }

void kelWordSearchGame::clearLevel() {}

}  // namespace kel
