// A game button: sends its "value" text to the application's click handler and shows or hides the nodes it names.
#pragma once

#include <cstdint>
#include <string>

#include "engine/xmlParser.h"
#include "engine/xuiButton.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelApplicationLink.h"
#include "src/kelNode.h"

namespace kel {

class kelXMLExtension;

class kelAllButton : public kelNode<xuiButton>, public kelApplicationLink {
public:
    kelAllButton();

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // Runs the alpha fade, then a click that is ready.
    void update(float dt) override;
    // The hand unless disabled.
    bool updateCursor(xuiCursor* cursor) override;
    // Hides the underlay, shows the overlays, sends the value.
    void onClick() override;

    // Horizontally centred in the parent; y stays.
    void centerInParent();

    // Hidden by a click, and shown by it (not owned, any kind).
    xuiNode* underlay = nullptr;
    xuiNode* overlay = nullptr;
    xuiNode* overlay2 = nullptr;
    // Sent to the application's click handler.
    std::u16string value;
};

}  // namespace kel
