#include "src/kelFinalMahjongGame.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelFinalMahjongGame::kelFinalMahjongGame() : kelMahjongGame(kelNodeType::FinalMahjongGame) {}

void kelFinalMahjongGame::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
