#include "src/kelJigSawGame.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelJigSawGame::kelJigSawGame() : kelNode<xuiContainer>(kelNodeType::JigSawGame) {}

kelJigSawGame::kelJigSawGame(std::int32_t type) : kelNode<xuiContainer>(type) {}

void kelJigSawGame::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

void kelJigSawGame::releasePieces() {}

void kelJigSawGame::resetPieces() {}

}  // namespace kel
