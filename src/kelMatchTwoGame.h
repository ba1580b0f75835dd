// The pairs game: the container of the board that shows the level's picture.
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
class xuiImage;
class xuiLabel;

class kelMatchTwoGame : public kelNode<xuiContainer>, public kelApplicationLink, public kelMiniGameLevel {
public:
    kelMatchTwoGame();

    // The board does the work.
    void update(float) override {}

    // A new level, or none: the last level's picture goes while it is still here.
    void setLevelData(xuiNode* node) override;
    // The level's picture replaces the last one.
    void loadLevel(const std::u16string& levelName);

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    xuiLabel* congratulations = nullptr;  // read, not used by the game
    xuiImage* levelImage = nullptr;
};

}  // namespace kel
