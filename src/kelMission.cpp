/*
 * Spreads a text of scores over the mission's levels, keeping each in the level's sets field, and
 * sums them again on request.
 */
#include "src/kelMission.h"

#include "engine/nblPath.h"
#include "src/kelLevel.h"
#include "src/kelNodeTypes.h"
#include "src/kelTextPieces.h"

namespace kel {

kelMission::kelMission() : kelMissionLevels(kelNodeType::Mission) {}
kelMission::~kelMission() = default;

void kelMission::parseLevelScores(const std::u16string& text) {
    kelForEachPiece(text, [&](std::u16string_view piece) {
        // The piece "a:b:120" looks up the location "a" and stores 120; the middle is ignored.
        if (kelLevel* level = findLevelByLocation(std::u16string(kelTextBeforeFirstColon(piece))))
            level->sets = crtWtoi(kelTextAfterLastColon(piece));
    });
}

std::int32_t kelMission::totalScore() const {
    std::int32_t sum = 0;
    for (std::int32_t i = 0; i < childCount(); ++i)
        if (const kelLevel* level = kelLevel::fromNode(childAt(i))) sum += level->sets;
    return sum;
}

}  // namespace kel
