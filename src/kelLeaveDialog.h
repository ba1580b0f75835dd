// A dialog of the main document: its veil, panel and the control shown while it is open.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiDialog.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelNode.h"

namespace kel {

class kelXMLExtension;
class xuiFrame;
class xuiSFX;

class kelLeaveDialog : public kelNode<xuiDialog> {
public:
    kelLeaveDialog();

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // The panel that fades with the dialog, and the control shown while it is closed.
    xuiControl* fadeControl() override;
    xuiControl* closedControl() override;

    xuiFrame* frame = nullptr;  // the veil
    xuiNode* underlay = nullptr;
    xuiNode* overlay = nullptr;
    xuiSFX* openSound = nullptr;
    xuiSFX* closeSound = nullptr;
    xuiSFX* specialSounds[4] = {};
    float time = 0.0f;  // seconds it stays open when shown timed
    float timer = 0.0f;
    std::int32_t width = 1024;
    std::int32_t height = 768;
    bool running = false;
    bool centered = true;
    std::int32_t state = 0;  // 0 never shown, 1 open, 2 closed
};

}  // namespace kel
