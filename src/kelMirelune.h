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
    void bindDialogs(const kelNodeIndex& nodes) override;
    void loadSplashScreens() override;
    // This game's bonus game is the mahjong series.
    void setPdaLevelLabels(kelSceneId scene, bool bonus) override { showLevelLabels(scene == 16 && bonus); }

    // Achievements, the level, the map and the modes.
    void unlockAchievement(std::int32_t index) override;
    void showAchievementPanel(bool show) override;
    void onSpecialItem1Collected() override;
    void selectCurrentLevel(bool resume) override;
    void afterStartMissionDialog() override;
    void showCurrentLevelOnMap() override;
    void enterMap() override;
    void enterSearchScene() override;
    void loadLevels(bool select) override;
    // This game's bonus series is mahjong.
    void loadBonusLevel(std::int32_t number) override;
    kelScreenId bonusGameState() const override { return Screen::Mahjong; }
    void beginLevel(bool flag) override;

    // Completion.
    void onAllObjectsPicked() override;
    void onSearchSetDone(kelEyeSpySet* set) override;
    void onSpecialItemTarget(std::int32_t x, std::int32_t y, xuiNode* item) override;
    void onSpecialItemFound(std::int32_t animationEnded, xuiNode* item) override;
    void completeAdventure() override;

    bool achievementPanelShown = false;
};

// The one application of the process.
extern kelMirelune kelApplicationInstance;

}  // namespace kel
