// The level of the memory sequence game: its buttons in the container
// "objects" and the pictures that finished rounds reveal.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/xmlParser.h"
#include "engine/xuiContainer.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelNode.h"

namespace kel {

class kelSimonSaysGameObject;
class kelXMLExtension;

class kelSimonSaysGameObjects : public kelNode<xuiContainer> {
public:
    kelSimonSaysGameObjects();

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // The buttons of the container "objects", in child order.
    std::vector<kelSimonSaysGameObject*> buttons() const;
    // A level the game can play: throws a clear error for a missing level
    // node or one with fewer than two buttons.
    static void checkLevel(const xuiNode* level);

    std::int32_t startingSequenceLength = 2;
};

}  // namespace kel
