// The area that resumes the paused game when clicked.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiControl.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelApplicationLink.h"
#include "src/kelNode.h"

namespace kel {

class kelXMLExtension;

class kelUnpauseHotSpot : public kelNode<xuiControl>, public kelApplicationLink {
public:
    kelUnpauseHotSpot();

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // A left press inside resumes the game; consumed.
    bool handleEvent(const xuiEvent& event) override;

    // Given back its flags on resume, and hidden (not owned, any kind).
    xuiNode* underlay = nullptr;
    xuiNode* overlay = nullptr;
};

}  // namespace kel
