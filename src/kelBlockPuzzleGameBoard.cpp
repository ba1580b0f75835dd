#include "src/kelBlockPuzzleGameBoard.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelBlockPuzzleGameBoard::kelBlockPuzzleGameBoard() : kelNode<xuiContainer>(kelNodeType::BlockPuzzleGameBoard) {}

void kelBlockPuzzleGameBoard::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
