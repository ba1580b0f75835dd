// The target of an interactive set: drawn and updated as a plain piece, it
// appears (or vanishes) when its item is dropped on it.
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

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // Shown (or hidden) as the drop leaves it; faded over the seconds when given.
    void applyDrop(float fadeSeconds);
};

}  // namespace kel
