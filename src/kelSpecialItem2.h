// A special item of the second kind: collected like the first, it tells the
// application through the second kind's hooks.
#pragma once

#include <cstdint>

#include "src/kelSpecialItem1.h"

namespace kel {

class kelSpecialItem2 : public kelSpecialItem1 {
public:
    kelSpecialItem2();

    void onCollected() override;

protected:
    void onClicked(std::int32_t x, std::int32_t y) override;
};

}  // namespace kel
