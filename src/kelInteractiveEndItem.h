// The target of an interactive set.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelInteractiveItem.h"

namespace kel {

class kelXMLExtension;

class kelInteractiveEndItem : public kelInteractiveItem {
public:
    kelInteractiveEndItem();

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);
};

}  // namespace kel
