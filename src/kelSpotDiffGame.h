// The spot-the-difference game.
#pragma once

#include <cstdint>
#include <string>

#include "engine/xmlParser.h"
#include "engine/xuiContainer.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelApplicationLink.h"
#include "src/kelMiniGameLevel.h"
#include "src/kelNode.h"
#include "src/kelSpotDiffObjects.h"

namespace kel {

class kelXMLExtension;

class kelSpotDiffGame : public kelNode<xuiContainer>,
                        public kelApplicationLink,
                        public kelMiniGameLevel<kelSpotDiffObjects> {
public:
    kelSpotDiffGame();

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // The key the profile keeps the game's progress under.
    std::u16string levelKey;

    // Looks up the crosshairs and the feedback animations below the first child.
    void bindAnimations();
    // The level key: "unlimited_" + name in unlimited play, else the name.
    void setLevelKey(const std::u16string& name, bool unlimited);
    // Removes the objects of the current round.
    void clearObjects();
};

}  // namespace kel
