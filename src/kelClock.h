// The level clock of the PDA: counts the level's time up or down and shows it.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiControl.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelApplicationLink.h"
#include "src/kelNode.h"

namespace kel {

class kelXMLExtension;

class kelClock : public kelNode<xuiControl>, public kelApplicationLink {
public:
    kelClock();

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // Seconds since the clock started.
    float elapsed = 0.0f;
};

}  // namespace kel
