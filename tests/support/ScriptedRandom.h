// A picture game's generator that deals what the test lists: the next
// numbers and unit draws in turn, then the last one again (0 when none).
#pragma once

#include <cstddef>
#include <vector>

#include "src/kelSpotDiffRules.h"

namespace kel::test {

struct ScriptedRandom {
    std::vector<int> numbers;
    std::vector<float> units;
    std::size_t numbersDrawn = 0;
    std::size_t unitsDrawn = 0;

    kelPictureRandom source() {
        kelPictureRandom r;
        r.next = [this] { return pick(numbers, numbersDrawn, 0); };
        r.unit = [this] { return pick(units, unitsDrawn, 0.0f); };
        return r;
    }

private:
    template <class T>
    static T pick(const std::vector<T>& list, std::size_t& drawn, T none) {
        const std::size_t i = drawn++;
        if (list.empty()) return none;
        return list[i < list.size() ? i : list.size() - 1];
    }
};

}  // namespace kel::test
