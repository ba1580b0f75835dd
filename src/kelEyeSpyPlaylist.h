// The object list of a search scene: the ten places that show the names still to find.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiContainer.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelNode.h"

namespace kel {

class kelEyeSpyArea;
class kelXMLExtension;

class kelEyeSpyPlaylist : public kelNode<xuiContainer> {
public:
    kelEyeSpyPlaylist();

    kelEyeSpyArea* searchArea = nullptr;  // the area it lists the sets of (not owned)

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);
};

}  // namespace kel
