// A volume slider of the options dialog.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiSlider.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelNode.h"

namespace kel {

class kelXMLExtension;

class kelSlider : public kelNode<xuiSlider> {
public:
    kelSlider();

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);
};

}  // namespace kel
