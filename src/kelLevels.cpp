/*
 * Builds level-list nodes and narrows plain nodes back to them: fromNode tests the type tag before
 * it casts, and readAttributes overwrites mode on each call, with the campaign as the fallback for
 * other texts.
 */
#include "src/kelLevels.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

std::int32_t kelParseLevelListMode(std::u16string_view text) {
    return text == u"unlimited" ? kelLevels::Unlimited : kelLevels::Campaign;
}

kelLevels::kelLevels() : kelMissionLevels(kelNodeType::Levels) {}
kelLevels::~kelLevels() = default;

const kelLevels* kelLevels::fromNode(const xuiNode* node) {
    return node && node->isA(kelNodeType::Levels) ? dynamic_cast<const kelLevels*>(node) : nullptr;
}

void kelLevels::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& attributes, xuiXMLNodeCache&) {
    mode = kelParseLevelListMode(xuiGetTextAttribute(attributes, u"mode"));
}

}  // namespace kel
