// A dialog of the main document: a veil, a panel shown while it is open and
// a control shown while it is closed, with sounds, and a timed showing that
// closes the dialog by itself.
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

struct kelDialogOpenState {
    enum : std::int32_t { NeverShown = 0, Open = 1, Closed = 2 };
};

class kelLeaveDialog : public kelNode<xuiDialog> {
public:
    kelLeaveDialog();

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // The application's show and hide hooks.
    void show() override { open(); }
    void hide() override { close(); }
    // The panel that fades with the dialog, and the control shown while it is closed.
    xuiControl* fadeControl() override;
    xuiControl* closedControl() override;
    // While a timed showing runs, closes the dialog once its time has passed.
    void update(float dt) override;

    // Veil and panel shown, the underlay still drawn but inert; the open sound.
    void open();
    // The same over another open dialog's panel: a dialog without an underlay
    // of its own takes that panel as its underlay until it closes, so only
    // the dialog opened last takes input.
    void openAbove(kelLeaveDialog* below);
    // The underlay back, veil and panel hidden; the close sound.
    void close();
    // Opens the dialog for its time, restarting the count when it is open already.
    void showTimed();

    xuiFrame* frame = nullptr;  // the veil
    xuiNode* underlay = nullptr;  // any node; shown while the dialog is closed
    xuiNode* overlay = nullptr;   // any node; the panel, shown while it is open
    xuiSFX* openSound = nullptr;
    xuiSFX* closeSound = nullptr;
    xuiSFX* specialSounds[4] = {};  // for the application
    float time = 0.0f;              // seconds it stays open when shown timed
    float timer = 0.0f;             // seconds since it was shown timed
    std::int32_t width = 1024;
    std::int32_t height = 768;
    bool running = false;
    bool centered = true;
    std::int32_t state = kelDialogOpenState::NeverShown;

private:
    kelLeaveDialog* borrowedFrom_ = nullptr;  // the dialog whose panel is the underlay
};

}  // namespace kel
