// One mission of the campaign: its levels, and their scores.
#pragma once

#include <cstdint>
#include <string>

#include "src/kelMissionLevels.h"

namespace kel {

class kelMission : public kelMissionLevels {
public:
    kelMission();
    ~kelMission() override;

    // "name:score,..." gives each named level its score (the number after
    // the last ":"); empty pieces and names without a level are skipped.
    void parseLevelScores(const std::u16string& text) override;
    // The sum of the levels' scores.
    std::int32_t totalScore() const override;
};

}  // namespace kel
