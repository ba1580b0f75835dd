// The doors that open onto a mini-game.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiContainer.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelApplicationLink.h"
#include "src/kelNode.h"

namespace kel {

class kelXMLExtension;

class kelMiniGameDoors : public kelNode<xuiContainer>, public kelApplicationLink {
public:
    kelMiniGameDoors();

    std::int32_t state = 0;  // 3 open
    // Shown closed, then opening over that many seconds.
    void open(float seconds) { openSeconds = seconds; }
    float openSeconds = 0.0f;

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);
};

}  // namespace kel
