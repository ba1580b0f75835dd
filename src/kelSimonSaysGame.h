// The memory sequence game: it shows a sequence of its level's buttons and
// the player repeats it, round after round. The rounds themselves are kept
// by kelSimonSaysRounds; this node shows them and tells the application.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/xmlParser.h"
#include "engine/xuiContainer.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelApplicationLink.h"
#include "src/kelMiniGameLevel.h"
#include "src/kelNode.h"
#include "src/kelSimonSaysRounds.h"

namespace kel {

class kelSimonSaysGameObject;
class kelSimonSaysGameObjects;
class kelXMLExtension;
class xuiImage;
class xuiSFX;

class kelSimonSaysGame : public kelNode<xuiContainer>,
                         public kelApplicationLink,
                         public kelMiniGameLevel,
                         private kelSimonSaysRounds::Stage {
public:
    kelSimonSaysGame();
    ~kelSimonSaysGame() override;

    void update(float dt) override;
    // The buttons take the events.
    bool handleEvent(const xuiEvent&) override { return false; }

    // A new level node, or none: the last level's buttons and picture are let go.
    void setLevelData(xuiNode* node) override;
    // Sets up the level the application linked; nothing without one.
    void loadLevel(const std::u16string& levelName);
    // Ends the game, won or skipped; a level ends once.
    void complete();
    // The buttons stop (or go on) taking time and clicks.
    void setPaused(bool paused) override;
    // A button's completed click.
    void onObjectPressed(kelSimonSaysGameObject* button);

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    const kelSimonSaysRounds& rounds() const { return rounds_; }
    kelSimonSaysRounds& rounds() { return rounds_; }
    const std::vector<kelSimonSaysGameObject*>& buttons() const { return buttons_; }
    // How long a step's highlight fades in (and then holds).
    float highlightSeconds() const;

    xuiSFX* stepSound = nullptr;
    xuiSFX* completedSound = nullptr;

private:
    kelSimonSaysGameObjects* level() const;

    // kelSimonSaysRounds::Stage
    void setButtonsActive(bool active) override;
    void startStep(std::int32_t button) override;
    void endStep(std::int32_t button) override;
    void roundFinished(std::int32_t roundsDone) override;
    bool canReport() const override;
    void completeGame() override;
    void levelComplete() override;

    kelSimonSaysRounds rounds_;
    std::vector<kelSimonSaysGameObject*> buttons_;
    xuiImage* levelImage_ = nullptr;
    float levelImageAlpha_ = 1.0f;
};

}  // namespace kel
