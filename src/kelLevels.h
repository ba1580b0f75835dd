// A level list: the campaign's ("levels%d.xui") or unlimited play's ("unlimited.xui").
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/xmlParser.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelMissionLevels.h"

namespace kel {

class kelXMLExtension;

// A levels or missions list's "mode": exactly "unlimited" gives 1, anything
// else the campaign's 0.
std::int32_t kelParseLevelListMode(std::u16string_view text);

class kelLevels : public kelMissionLevels {
public:
    enum : std::int32_t { Campaign = 0, Unlimited = 1 };

    kelLevels();
    ~kelLevels() override;

    // The node as a level list, or null.
    static const kelLevels* fromNode(const xuiNode* node);

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    std::int32_t mode = Campaign;
};

}  // namespace kel
