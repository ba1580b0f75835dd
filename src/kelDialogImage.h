// A dialog frame drawn from nine edge and corner pictures around a stretched middle.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiControl.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelNode.h"

namespace kel {

class kelXMLExtension;

class kelDialogImage : public kelNode<xuiControl> {
public:
    kelDialogImage();

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);
};

}  // namespace kel
