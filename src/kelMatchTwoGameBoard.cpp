#include "src/kelMatchTwoGameBoard.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelMatchTwoGameBoard::kelMatchTwoGameBoard() : kelNode<xuiContainer>(kelNodeType::MatchTwoGameBoard) {}

void kelMatchTwoGameBoard::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
