// This game's player profile: adds the special-item pickups and the achievements.
#pragma once

#include <cstdint>
#include <string>

#include "src/kelPlayerProfile.h"

namespace kel {

class kelMirelunePlayerProfile : public kelPlayerProfile {
public:
    kelMirelunePlayerProfile();

    // Whether the item (kind 0 special item 1, 1 special item 2, 2 hidden
    // item) of the scene has been collected.
    bool isSpecialItemPicked(std::int32_t kind, const std::u16string& scene, const std::u16string& item) const;
};

}  // namespace kel
