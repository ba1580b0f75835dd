#include "src/kelTileGame.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelTileGame::kelTileGame() : kelNode<xuiContainer>(kelNodeType::TileGame) {}

void kelTileGame::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

void kelTileGame::releaseTiles() {}

}  // namespace kel
