#include "src/kelFinalJigSawGame.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelFinalJigSawGame::kelFinalJigSawGame() : kelJigSawGame(kelNodeType::FinalJigSawGame) {}

void kelFinalJigSawGame::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
