#include "src/kelFinalBlockPuzzleGame.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelFinalBlockPuzzleGame::kelFinalBlockPuzzleGame() : kelBlockPuzzleGame(kelNodeType::FinalBlockPuzzleGame) {}

void kelFinalBlockPuzzleGame::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
