// An application that records what the game's widgets ask of it, on a
// millisecond clock the test sets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "src/kelApplication.h"

namespace kel::test {

class RecordingApplication : public kelApplication {
public:
    RecordingApplication() {
        tickSource = [this] { return ticks; };
    }
    void onButtonClicked(const std::u16string& value) override { clicks.push_back(value); }
    void unlockAchievement(std::int32_t index) override { achievements.push_back(index); }
    void onAllObjectsPicked() override { ++scenesCompleted; }
    void onSearchSetDone(kelEyeSpySet* set) override { doneSets.push_back(set); }

    std::uint32_t ticks = 1000;
    std::vector<std::u16string> clicks;
    std::vector<std::int32_t> achievements;
    int scenesCompleted = 0;
    std::vector<kelEyeSpySet*> doneSets;
};

}  // namespace kel::test
