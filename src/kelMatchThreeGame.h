// The match-three game.
#pragma once

#include <cstdint>
#include <string>

#include "engine/xmlParser.h"
#include "engine/xuiContainer.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelApplicationLink.h"
#include "src/kelMiniGameLevel.h"
#include "src/kelNode.h"

namespace kel {

class kelXMLExtension;

class kelMatchThreeGame : public kelNode<xuiContainer>, public kelApplicationLink, public kelMiniGameLevel {
public:
    kelMatchThreeGame();

    void loadLevel(const std::u16string& levelName, bool, bool) { recordSetUp(levelName); }
    // Ends the game as won or skipped.
    void complete() { recordFinish(); }

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // Reads the tuning values from the named configuration file; an absent
    // key or a file that does not parse keeps the current value.
    void loadTuning(const std::u16string& fileName);

    // The tuning values, by their keys.
    float kDropInVel = 0.0f;
    float kDropDownVel = 0.0f;
    float kDropVelIncr = 0.0f;
    float kDropVelCascadeIncr = 0.0f;
    float kClearIconScaleOutStep = 0.0f;
    float kClearIconScaleOutStepIncr = 0.0f;
    float kPowerUpFrameDuration = 0.0f;
    float kBombAnimFrameDuration = 0.0f;

    // The play of the board comes with the game: the button handling already
    // reshuffles it and goes on after the help bubbles through these.
    void shuffle() {}
    void continueAfterHelp() {}
};

}  // namespace kel
