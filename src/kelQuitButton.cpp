#include "src/kelQuitButton.h"

#include "engine/xuiCursor.h"
#include "src/kelApplication.h"
#include "src/kelNodeTypes.h"

namespace kel {

kelQuitButton::kelQuitButton() : kelNode<xuiButton>(kelNodeType::QuitButton) {}

bool kelQuitButton::updateCursor(xuiCursor* cursor) {
    if (cursor) cursor->setSystemCursor(u"hand");
    return true;
}

// The player is saved first, as when the window is closed.
void kelQuitButton::onClick() {
    kelApplication* app = getApplication();
    if (!app) return;
    app->saveCurrentPlayer(true);
    app->quit = true;
}

}  // namespace kel
