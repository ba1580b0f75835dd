// The hint button: shows a hint and recharges.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiButton.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelApplicationLink.h"
#include "src/kelNode.h"

namespace kel {

class kelXMLExtension;

class kelHint : public kelNode<xuiButton>, public kelApplicationLink {
public:
    kelHint();

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // Refreshes the button's hint mode (every second find).
    void applyHintMode();
};

}  // namespace kel
