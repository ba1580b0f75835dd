// The board of the pairs game: its cards laid out in a grid.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiContainer.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelApplicationLink.h"
#include "src/kelNode.h"

namespace kel {

class kelXMLExtension;
class xuiTexture;

class kelMatchTwoGameBoard : public kelNode<xuiContainer>, public kelApplicationLink {
public:
    kelMatchTwoGameBoard();

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    std::int32_t pairsCount = 0;
    std::int32_t matchType = 0;  // 0 identical, 1 same colour, 2 same type, 3 used together
    xuiTexture* tileBack = nullptr;
    xuiTexture* highlight = nullptr;
    xuiTexture* select = nullptr;

    void reset();
    void shuffleTiles();
    void layoutTiles();
};

}  // namespace kel
