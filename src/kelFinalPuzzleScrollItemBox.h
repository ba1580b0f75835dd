// The finale's item strip: a ring of items scrolled left and right.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiContainer.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelNode.h"

namespace kel {

class kelXMLExtension;

class kelFinalPuzzleScrollItemBox : public kelNode<xuiContainer> {
public:
    kelFinalPuzzleScrollItemBox();

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);
    // Turning the ring of items comes with the finale's strip.
    void scrollLeft() {}
    void scrollRight() {}
};

}  // namespace kel
