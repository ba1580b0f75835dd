#include "src/kelMatchThreeGame.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelMatchThreeGame::kelMatchThreeGame() : kelNode<xuiContainer>(kelNodeType::MatchThreeGame) {}

void kelMatchThreeGame::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

void kelMatchThreeGame::loadTuning(const std::u16string& fileName) {
    if (fileName.empty()) return;
    xmlConfigParser config;
    if (!config.load(fileName)) return;
    struct Key {
        const char16_t* name;
        float kelMatchThreeGame::*value;
    };
    static constexpr Key kKeys[] = {
        {u"kDropInVel", &kelMatchThreeGame::kDropInVel},
        {u"kDropDownVel", &kelMatchThreeGame::kDropDownVel},
        {u"kDropVelIncr", &kelMatchThreeGame::kDropVelIncr},
        {u"kDropVelCascadeIncr", &kelMatchThreeGame::kDropVelCascadeIncr},
        {u"kClearIconScaleOutStep", &kelMatchThreeGame::kClearIconScaleOutStep},
        {u"kClearIconScaleOutStepIncr", &kelMatchThreeGame::kClearIconScaleOutStepIncr},
        {u"kPowerUpFrameDuration", &kelMatchThreeGame::kPowerUpFrameDuration},
        {u"kBombAnimFrameDuration", &kelMatchThreeGame::kBombAnimFrameDuration},
    };
    for (const Key& key : kKeys)
        config.getFloat(key.name, this->*key.value);
}

}  // namespace kel
