#include "src/kelSpotDiffGame.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelSpotDiffGame::kelSpotDiffGame() : kelNode<xuiContainer>(kelNodeType::SpotDiffGame) {}

void kelSpotDiffGame::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

void kelSpotDiffGame::bindAnimations() {}

void kelSpotDiffGame::clearObjects() {}

}  // namespace kel
