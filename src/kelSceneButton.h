// A button of the map that enters one location and shows how many objects are left there.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiButton.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelApplicationLink.h"
#include "src/kelNode.h"

namespace kel {

class kelXMLExtension;

class kelSceneButton : public kelNode<xuiButton>, public kelApplicationLink {
public:
    explicit kelSceneButton(std::int32_t type);

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);
};

}  // namespace kel
