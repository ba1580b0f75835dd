#include "src/kelSpotDiffGame.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelSpotDiffGame::kelSpotDiffGame() : kelNode<xuiContainer>(kelNodeType::SpotDiffGame) {}

void kelSpotDiffGame::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

void kelSpotDiffGame::bindAnimations() {}

void kelSpotDiffGame::setLevelKey(const std::u16string& name, bool unlimited) {
    levelKey = unlimited ? u"unlimited_" + name : name;
}

void kelSpotDiffGame::clearObjects() {}

}  // namespace kel
