// The tile-rotation game.
#pragma once

#include <cstdint>
#include <string>

#include "engine/xmlParser.h"
#include "engine/xuiContainer.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelApplicationLink.h"
#include "src/kelMiniGameLevel.h"
#include "src/kelNode.h"
#include "src/kelTileRotGameObjects.h"

namespace kel {

class kelXMLExtension;

class kelTileRotGame : public kelNode<xuiContainer>,
                       public kelApplicationLink,
                       public kelMiniGameLevel<kelTileRotGameObjects> {
public:
    kelTileRotGame();

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // Builds the tile level of that name.
    void setUp(const std::u16string& name);
    // Removes and deletes the tiles.
    void releaseTiles();
};

}  // namespace kel
