// One piece of a search scene: a picture the player finds.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiImage.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelNode.h"

namespace kel {

class kelXMLExtension;

class kelEyeSpyImage : public kelNode<xuiImage> {
public:
    kelEyeSpyImage();

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // Back from the search area into the container it was read in.
    void returnToHomeContainer();

protected:
    explicit kelEyeSpyImage(std::int32_t type);  // a subclass passes its own id
};

}  // namespace kel
