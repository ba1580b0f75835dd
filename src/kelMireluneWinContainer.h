// This game's summary panel.
#pragma once

#include <cstdint>

#include "src/kelWinContainer.h"

namespace kel {

class kelMireluneWinContainer : public kelWinContainer {
public:
    kelMireluneWinContainer();
};

}  // namespace kel
