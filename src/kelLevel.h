// One level of a level list: its scenes, mini-game and time limit.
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

    std::u16string location;       // unlimited levels
    std::u16string minigame;       // the mini-game's level file
    std::u16string minigamescene;  // the scene the mini-game is entered from
    std::u16string spotDiffKey;    // the level key of a spot-the-difference mini-game
    std::vector<std::u16string> scenes;
    std::int32_t time = 0;  // seconds
    std::int32_t objects = 10;
    std::int32_t stdobjects = 10;
    std::int32_t sets = 0;
    std::int32_t clue = 0;
    std::int32_t mapbg = 1;
    bool miniGameFlag = false;

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);
};

}  // namespace kel
