// A listed object found by carrying an item to its target.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelEyeSpySet.h"

namespace kel {

class kelXMLExtension;

class kelInteractiveSet : public kelEyeSpySet {
public:
    kelInteractiveSet();

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);
};

}  // namespace kel
