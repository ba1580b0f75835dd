#include "src/kelMahjongGameBoard.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelMahjongGameBoard::kelMahjongGameBoard() : kelNode<xuiContainer>(kelNodeType::MahjongGameBoard) {}

void kelMahjongGameBoard::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
