#include "src/kelBlockPuzzleGame.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelBlockPuzzleGame::kelBlockPuzzleGame(std::int32_t type) : kelNode<xuiContainer>(type) {}

void kelBlockPuzzleGame::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
