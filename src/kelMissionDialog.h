// A click-to-close panel of the mission start and end: a left press inside
// swaps its two looks and tells the application.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiControl.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelApplicationLink.h"
#include "src/kelNode.h"

namespace kel {

class kelXMLExtension;

class kelMissionDialog : public kelNode<xuiControl>, public kelApplicationLink {
public:
    kelMissionDialog();

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    bool handleEvent(const xuiEvent& event) override;

    // "underlay", "overlay": any nodes of the document (not owned).
    xuiNode* underlay = nullptr;
    xuiNode* overlay = nullptr;
};

}  // namespace kel
