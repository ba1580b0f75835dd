#include "src/kelPlaceGame.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelPlaceGame::kelPlaceGame() : kelNode<xuiContainer>(kelNodeType::PlaceGame) {}

void kelPlaceGame::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

void kelPlaceGame::bindAnimations() {}

void kelPlaceGame::releaseObjects() {}

}  // namespace kel
