// The base of the game's dialogs: a container with the hooks the application
// calls when it shows and hides one.
#pragma once

#include <cstdint>

#include "engine/xuiContainer.h"

namespace kel {

class xuiDialog : public xuiContainer {
public:
    xuiDialog();  // type 185
    explicit xuiDialog(std::int32_t type);
    ~xuiDialog() override;

    // Before the dialog fades in / out; empty here.
    virtual void show();
    virtual void hide();
    // The control the application fades, or null.
    virtual xuiControl* fadeControl();
    // The control shown once the dialog is closed, or null.
    virtual xuiControl* closedControl();
};

}  // namespace kel
