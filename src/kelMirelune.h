// The game's own application: the base with this game's splash screens and
// its map cursor.
#pragma once

#include "src/kelApplication.h"

namespace kel {

class kelMirelune : public kelApplication {
public:
    kelMirelune();
    ~kelMirelune() override;

    kelLevel* findLevelByName(const std::u16string& location) override;
    void releaseLevelList() override;
    void createPlayer() override;
    void updateSceneCursor() override;
    void bindDialogs() override;
    void loadSplashScreens() override;
    // This game's bonus game is the mahjong series.
    void setPdaLevelLabels(kelSceneId scene, bool bonus) override { showLevelLabels(scene == 16 && bonus); }

    bool achievementPanelShown = false;
};

// The one application of the process.
extern kelMirelune kelApplicationInstance;

}  // namespace kel
