#include "src/kelMissionLevels.h"
#include "src/kelLevel.h"

namespace kel {

kelMissionLevels::kelMissionLevels(std::int32_t type) : kelNode<xuiContainer>(type) {}

xuiNode* kelMissionLevels::levelAt(std::int32_t index) const {
    return index >= 0 && index < childCount() ? childAt(index) : nullptr;
}

kelLevel* kelMissionLevels::findLevelByLocation(std::u16string_view location) const {
    for (std::int32_t i = 0; i < childCount(); ++i) {
        auto* level = dynamic_cast<kelLevel*>(childAt(i));
        if (level && level->location == location) return level;
    }
    return nullptr;
}

}  // namespace kel
