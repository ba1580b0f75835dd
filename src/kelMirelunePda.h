// This game's in-game panel.
#pragma once

#include <cstdint>

#include "src/kelPda.h"

namespace kel {

class kelMirelunePda : public kelPda {
public:
    kelMirelunePda();
};

}  // namespace kel
