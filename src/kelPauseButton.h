// The button that pauses the running game and shows its overlay.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiButton.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelApplicationLink.h"
#include "src/kelNode.h"

namespace kel {

class kelXMLExtension;

class kelPauseButton : public kelNode<xuiButton>, public kelApplicationLink {
public:
    kelPauseButton();

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // The hand unless disabled.
    bool updateCursor(xuiCursor* cursor) override;
    // Freezes the underlay, shows the overlay and pauses the game.
    void onClick() override;

    // Frozen while paused, and shown over it (not owned, any kind).
    xuiNode* underlay = nullptr;
    xuiNode* overlay = nullptr;
};

}  // namespace kel
