// The game's own application: the base with this game's splash screens and
// its map cursor.
#pragma once

#include "src/kelApplication.h"

namespace kel {

class kelMirelune : public kelApplication {
public:
    kelMirelune();
    ~kelMirelune() override;

    void loadSplashScreens() override;
    void updateSceneCursor() override;

    bool achievementPanelShown = false;
};

// The one application of the process.
extern kelMirelune kelApplicationInstance;

}  // namespace kel
