#include "src/kelTileRotGame.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelTileRotGame::kelTileRotGame() : kelNode<xuiContainer>(kelNodeType::TileRotGame) {}

void kelTileRotGame::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

void kelTileRotGame::releaseTiles() {}

}  // namespace kel
