// The board of one match-three level: its cells and items.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiContainer.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelNode.h"

namespace kel {

class kelXMLExtension;

class kelMatchThreeGameBoard : public kelNode<xuiContainer> {
public:
    kelMatchThreeGameBoard();

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // Removes the level's cells and items.
    void clear();
};

}  // namespace kel
