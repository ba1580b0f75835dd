#include "src/kelFinalPuzzle.h"

#include "src/kelFinalMahjongGame.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelFinalPuzzle::kelFinalPuzzle(std::int32_t type) : kelNode<xuiContainer>(type) {}

void kelFinalPuzzle::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

void kelFinalPuzzle::bindSuccessAnimation() {}

void kelFinalPuzzle::resetStage3() {}

void kelFinalPuzzle::showHint() {
    if (finalMahjong) finalMahjong->showHint();
}

}  // namespace kel
