#include "src/kelMatchThreeGameBoard.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelMatchThreeGameBoard::kelMatchThreeGameBoard() : kelNode<xuiContainer>(kelNodeType::MatchThreeGameBoard) {}

void kelMatchThreeGameBoard::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

void kelMatchThreeGameBoard::clear() {}

}  // namespace kel
