// The picture a jigsaw piece is cut from, found by its id.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiResource.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelNode.h"

namespace kel {

class kelXMLExtension;

class kelJigSawImageInfo : public kelNode<xuiResource> {
public:
    kelJigSawImageInfo();

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);
};

}  // namespace kel
