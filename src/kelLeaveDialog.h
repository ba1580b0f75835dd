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

    void show() override { state = 1; }
    void hide() override { state = 0; }
    xuiControl* fadeControl() override { return overlay; }
    xuiControl* closedControl() override { return underlay; }

    xuiFrame* frame = nullptr;       // the veil
    xuiControl* underlay = nullptr;  // shown beneath the dialog while it is open
    xuiControl* overlay = nullptr;   // the panel
    xuiSFX* openSound = nullptr;
    xuiSFX* closeSound = nullptr;
    float timer = 0.0f;             // seconds since it was shown timed
    bool running = false;
    std::int32_t width = 1024;
    std::int32_t height = 768;
    bool centered = true;
    float time = 0.0f;
    xuiSFX* specialSounds[4] = {};  // "specialsfx1" to "specialsfx4"
    std::int32_t state = 0;  // 1 while open

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);
};

}  // namespace kel
