// This game's scene button of the map.
#pragma once

#include <cstdint>

#include "src/kelSceneButton.h"

namespace kel {

class kelMireluneSceneButton : public kelSceneButton {
public:
    kelMireluneSceneButton();
};

}  // namespace kel
