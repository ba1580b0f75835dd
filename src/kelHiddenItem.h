// A hidden item of a search scene: collected like a special item, it is
// scored at the click and counted when its flight ends.
#pragma once

#include <cstdint>

#include "src/kelSpecialItem1.h"

namespace kel {

class kelHiddenItem : public kelSpecialItem1 {
public:
    kelHiddenItem();

    void onCollected() override;

protected:
    void onClicked(std::int32_t x, std::int32_t y) override;
};

}  // namespace kel
