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

void kelQuitButton::onClick() {
    if (getApplication()) getApplication()->quit = true;
}

}  // namespace kel
