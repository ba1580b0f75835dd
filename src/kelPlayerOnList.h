// One saved player of the player list.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiControl.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelNode.h"

namespace kel {

class kelXMLExtension;

class kelPlayerOnList : public kelNode<xuiControl> {
public:
    kelPlayerOnList();

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);
};

}  // namespace kel
