// This game's in-game panel: its own value formatting, counter choice and
// special-item-1 indicators (two per scene).
#pragma once

#include <cstdint>
#include <string>

#include "src/kelPda.h"

namespace kel {

class kelMirelunePda : public kelPda {
public:
    kelMirelunePda();

    void updateValueLabel(std::int32_t index) override;
    // Both scene indicators shown or hidden; the flag is not read.
    void showSpecialItem1Found(bool flag, bool visible) override;
    void onSpecialItem1Found(const std::u16string& sceneKey, std::int32_t volume, bool visible) override;
    void showItemCounters(bool totals, bool visible, bool unlimited) override;
    void showTotalCounters(bool show) override;
    xuiImage* findSpecialItem1Image(const std::u16string& sceneKey) override;
    // The profile's count of the scene's special items 1.
    std::int32_t specialItem1Pickups(const std::u16string& sceneKey) const override;
};

}  // namespace kel
