/*
 * Reads the list's mode from its attributes and hands out missions by index.
 */
#include "src/kelMissions.h"

#include "src/kelLevels.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelMissions::kelMissions() : kelNode<xuiContainer>(kelNodeType::Missions) {}
kelMissions::~kelMissions() = default;

void kelMissions::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& attributes, xuiXMLNodeCache&) {
    mode = kelParseLevelListMode(xuiGetTextAttribute(attributes, u"mode"));
}

// Static, so that a caller can pass a null list and get null back without checking first.
xuiNode* kelMissions::missionAt(const kelMissions* missions, std::int32_t index) {
    return missions ? missions->childAt(index) : nullptr;
}

}  // namespace kel
