// The campaign's missions: a list of kelMission children.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiContainer.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelNode.h"

namespace kel {

class kelXMLExtension;

class kelMissions : public kelNode<xuiContainer> {
public:
    kelMissions();
    ~kelMissions() override;

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // The child at a zero-based index; null for a missing list or an index outside it.
    static xuiNode* missionAt(const kelMissions* missions, std::int32_t index);

    std::int32_t mode = 0;  // 0 campaign, 1 unlimited
};

}  // namespace kel
