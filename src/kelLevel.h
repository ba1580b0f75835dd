// One level of a level list: a stop of the campaign (its scenes, mini-game
// and time allowance) or a location of unlimited play (its sets).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/xmlParser.h"
#include "engine/xuiControl.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelNode.h"

namespace kel {

class kelXMLExtension;

class kelLevel : public kelNode<xuiControl> {
public:
    kelLevel();
    ~kelLevel() override;

    // The node as a level, or null.
    static kelLevel* fromNode(xuiNode* node);
    static const kelLevel* fromNode(const xuiNode* node);

    // Its own attributes, handed over by the factory in the reader's pass:
    // under an unlimited kelLevels location, sets and stdobjects; anywhere
    // else scenes, mapbg, clue, time, minigame and minigamescene.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    static constexpr std::int32_t kObjectsPerScene = 10;

    std::vector<std::u16string> scenes;
    std::u16string location;
    std::u16string miniGameKey;  // compared by findLevelByMiniGame; nothing sets it
    std::u16string minigame;
    std::u16string minigamescene;
    std::u16string spotDiffKey;  // the level key of a spot-the-difference mini-game
    std::int32_t time = 0;  // seconds
    std::int32_t objects = kObjectsPerScene;
    std::int32_t stdobjects = 10;
    std::int32_t sets = 0;  // an unlimited level's sets; a mission level's score
    std::int32_t clue = 0;
    std::int32_t mapbg = 1;
    bool miniGameFlag = false;  // tested by findLevelByMiniGame; nothing sets it
};

}  // namespace kel
