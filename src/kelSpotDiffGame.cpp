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

void kelSpotDiffGame::newRound(std::int32_t pairs, std::int32_t) {
    differencesLeft_ = pairs;
    recordSetUp(levelKey);
}

void kelSpotDiffGame::restoreRound(std::int32_t, const std::vector<std::u16string>& found) {
    differencesLeft_ = 0;
    for (const std::u16string& entry : found)
        if (entry.empty() || entry.back() != u'1') ++differencesLeft_;
    recordSetUp(levelKey);
}

void kelSpotDiffGame::setLevelKey(const std::u16string& name) {
    const kelApplication* app = getApplication();
    const bool unlimited = app && app->profile && app->profile->playingUnlimited;
    levelKey = (unlimited ? u"unlimited_" : u"") + name;
}

}  // namespace kel
