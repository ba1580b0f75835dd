// One saved player of the player list.
#pragma once

#include <cstdint>
#include <string>

#include "engine/xmlParser.h"
#include "engine/xuiControl.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelNode.h"

namespace kel {

class kelXMLExtension;

class kelPlayerOnList : public kelNode<xuiControl> {
public:
    kelPlayerOnList();

    std::u16string name;
    std::u16string file;  // "save" + number + ".vke"
    bool isDefault = false;
    std::int32_t gender = 0;  // 0 generic, 1 male, 2 female

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);
};

}  // namespace kel
