/*
 * Fills a level from its XML attributes, with the parent node deciding which set is read. A parent
 * list in unlimited mode selects the location attributes; any other parent, or none, selects the
 * campaign ones.
 */
#include "src/kelLevel.h"

#include "engine/nblPath.h"
#include "src/kelLevels.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelLevel::kelLevel() : kelNode<xuiControl>(kelNodeType::Level) {}
kelLevel::~kelLevel() = default;

kelLevel* kelLevel::fromNode(xuiNode* node) {
    // The type test comes before the cast, and a null node gives null.
    return node && node->isA(kelNodeType::Level) ? dynamic_cast<kelLevel*>(node) : nullptr;
}

const kelLevel* kelLevel::fromNode(const xuiNode* node) { return fromNode(const_cast<xuiNode*>(node)); }

void kelLevel::readAttributes(kelXMLExtension&, xuiNode* parent, const xmlAttributeList& attributes,
                              xuiXMLNodeCache&) {
    const kelLevels* list = kelLevels::fromNode(parent);
    if (list && list->mode == kelLevels::Unlimited) {
        location = xuiGetTextAttribute(attributes, u"location");
        sets = xuiGetIntAttribute(attributes, u"sets");
        stdobjects = xuiGetIntAttribute(attributes, u"stdobjects");
        // Leaves early, so objects and the campaign fields keep the values they had.
        return;
    }
    scenes.clear();
    splitOnComma(xuiGetTextAttribute(attributes, u"scenes"), scenes);
    mapbg = xuiGetIntAttribute(attributes, u"mapbg");
    clue = xuiGetIntAttribute(attributes, u"clue");
    time = xuiGetIntAttribute(attributes, u"time");
    minigame = xuiGetTextAttribute(attributes, u"minigame");
    minigamescene = xuiGetTextAttribute(attributes, u"minigamescene");
    // Needs the split list above: three scenes give 30 objects, and an empty list gives 0.
    objects = kObjectsPerScene * static_cast<std::int32_t>(scenes.size());
}

}  // namespace kel
