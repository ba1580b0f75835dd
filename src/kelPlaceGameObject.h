// One object of the object-placement game and its place.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiImage.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelNode.h"

namespace kel {

class kelXMLExtension;

class kelPlaceGameObject : public kelNode<xuiImage> {
public:
    kelPlaceGameObject();

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);
};

}  // namespace kel
