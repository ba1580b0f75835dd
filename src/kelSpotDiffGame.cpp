#include "src/kelSpotDiffGame.h"

#include "src/kelApplication.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelSpotDiffGame::kelSpotDiffGame() : kelNode<xuiContainer>(kelNodeType::SpotDiffGame) {}

void kelSpotDiffGame::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

void kelSpotDiffGame::bindAnimations() {}

void kelSpotDiffGame::clearObjects() {}

void kelSpotDiffGame::setLevelKey(const std::u16string& name) {
    const kelApplication* app = getApplication();
    const bool unlimited = app && app->profile && app->profile->playingUnlimited;
    levelKey = (unlimited ? u"unlimited_" : u"") + name;
}

}  // namespace kel
