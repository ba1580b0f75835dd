// The pairs game.
#pragma once

#include <cstdint>
#include <string>

#include "engine/xmlParser.h"
#include "engine/xuiContainer.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelApplicationLink.h"
#include "src/kelNode.h"

namespace kel {

class kelXMLExtension;

class kelMatchTwoGame : public kelNode<xuiContainer>, public kelApplicationLink {
public:
    kelMatchTwoGame();

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // The level name of the last load.
    std::u16string levelName;

    // Shows the level's picture.
    void loadLevel(const std::u16string& name);
};

}  // namespace kel
