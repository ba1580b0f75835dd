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

// Quitting is marked before the player's save, as when the window is
// closed, so the save knows a finale left midway starts again at its jigsaw.
void kelQuitButton::onClick() {
    kelApplication* app = getApplication();
    if (!app) return;
    app->quit = true;
    app->saveCurrentPlayer(true);
}

}  // namespace kel
