#include "src/kelLevel.h"

#include "engine/nblPath.h"
#include "engine/xuiXMLExtension.h"
#include "src/kelLevels.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelLevel::kelLevel() : kelNode<xuiControl>(kelNodeType::Level) {}

// An unlimited level (under a list of mode 1) names a location; any other
// level its scenes and mini-game. The list is read before its levels.
void kelLevel::readAttributes(kelXMLExtension&, xuiNode* parent, const xmlAttributeList& a, xuiXMLNodeCache&) {
    const auto* list = dynamic_cast<const kelLevels*>(parent);
    if (list && list->mode == 1) {
        location = xmlGetAttribute(u"", a, u"location");
        sets = xuiGetIntAttribute(a, u"sets");
        stdobjects = xuiGetIntAttribute(a, u"stdobjects");
        return;
    }
    scenes.clear();
    const std::u16string text = xmlGetAttribute(u"", a, u"scenes");
    if (!text.empty()) splitOnComma(text, scenes);
    mapbg = xuiGetIntAttribute(a, u"mapbg");
    clue = xuiGetIntAttribute(a, u"clue");
    time = xuiGetIntAttribute(a, u"time");
    minigame = xmlGetAttribute(u"", a, u"minigame");
    minigamescene = xmlGetAttribute(u"", a, u"minigamescene");
    objects = 10 * static_cast<std::int32_t>(scenes.size());
}

}  // namespace kel
