// The button that ends the program.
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
    // Ends the program through the application's quit flag.
    void onClick() override;
};

}  // namespace kel
