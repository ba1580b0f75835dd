// The button that ends the program, saving the current player first as the
// window's own close does.
#pragma once

#include <cstdint>

#include "engine/xuiButton.h"
#include "src/kelApplicationLink.h"
#include "src/kelNode.h"

namespace kel {

class kelQuitButton : public kelNode<xuiButton>, public kelApplicationLink {
public:
    kelQuitButton();

    // Always the hand.
    bool updateCursor(xuiCursor* cursor) override;
    void onClick() override;
};

}  // namespace kel
