// A level list: the campaign's or unlimited play's.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/xmlParser.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelMissionLevels.h"

namespace kel {

class kelXMLExtension;

// A level list's "mode": exactly "unlimited" 1, anything else 0 (campaign).
std::int32_t kelParseLevelListMode(std::u16string_view text);

class kelLevels : public kelMissionLevels {
public:
    kelLevels();

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // 0 campaign ("seekfind", the default), 1 unlimited ("unlimited").
    std::int32_t mode = 0;
};

}  // namespace kel
