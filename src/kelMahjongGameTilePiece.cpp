#include "src/kelMahjongGameTilePiece.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelMahjongGameTilePiece::kelMahjongGameTilePiece() : kelNode<xuiControl>(kelNodeType::MahjongGameTilePiece) {}

void kelMahjongGameTilePiece::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
