#include "src/kelBlockPuzzleGameBlock.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelBlockPuzzleGameBlock::kelBlockPuzzleGameBlock() : kelNode<xuiControl>(kelNodeType::BlockPuzzleGameBlock) {}

void kelBlockPuzzleGameBlock::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
