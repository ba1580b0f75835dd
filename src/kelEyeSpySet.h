// One listed object of a search scene: its name and the pieces that make it up.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiControl.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelNode.h"

namespace kel {

class kelXMLExtension;

class kelEyeSpySet : public kelNode<xuiControl> {
public:
    kelEyeSpySet();

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // Every piece of the set has been found.
    bool isComplete() const;

protected:
    explicit kelEyeSpySet(std::int32_t type);  // a subclass passes its own id
};

}  // namespace kel
