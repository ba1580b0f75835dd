#include "src/kelMissionLevels.h"

#include "src/kelLevel.h"
#include "src/kelNodeTypes.h"

namespace kel {

kelMissionLevels::kelMissionLevels(std::int32_t type) : kelNode<xuiContainer>(type) {}

kelLevel* kelMissionLevels::findLevelByLocation(const std::u16string& name) const {
    for (std::int32_t i = 0; i < childCount(); ++i) {
        xuiControl* child = childAt(i);
        if (child && child->isA(kelNodeType::Level) && static_cast<kelLevel*>(child)->location == name)
            return static_cast<kelLevel*>(child);
    }
    return nullptr;
}

std::u16string kelMissionLevels::locationAtShuffled(std::int32_t index) const {
    std::int32_t seen = 0;
    for (std::int32_t i = 0; i < childCount(); ++i) {
        xuiControl* child = childAt(i);
        if (!child || !child->isA(kelNodeType::Level)) continue;
        if (seen++ == index) return static_cast<kelLevel*>(child)->location;
    }
    return {};
}

xuiNode* kelMissionLevels::levelAt(std::int32_t index) const {
    return index >= 0 && index < childCount() ? childAt(index) : nullptr;
}

}  // namespace kel
