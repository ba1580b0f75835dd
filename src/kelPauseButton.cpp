/*
 * Reads the two nodes a pause button works on and, on a click, freezes one, shows the other and
 * then asks the application's play events to pause the game.
 */
#include "src/kelPauseButton.h"

#include "engine/xuiCursor.h"
#include "src/kelPlayEvents.h"
#include "src/kelNodeTypes.h"
#include "src/kelNodeVisibility.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelPauseButton::kelPauseButton() : kelNode<xuiButton>(kelNodeType::PauseButton) {}

void kelPauseButton::readAttributes(kelXMLExtension& factory, xuiNode*, const xmlAttributeList& attributes,
                                    xuiXMLNodeCache& cache) {
    underlay = kelGetNodeAttribute(attributes, u"underlay", cache);
    overlay = kelGetNodeAttribute(attributes, u"overlay", cache);
    factory.setLastPauseButton(this);
}

bool kelPauseButton::updateCursor(xuiCursor* cursor) {
    // A disabled button leaves the cursor untouched; otherwise the answer is true even without a
    // cursor to set.
    if (state == xuiButtonState::Disabled) return false;
    if (cursor) cursor->setSystemCursor(u"hand");
    return true;
}

void kelPauseButton::onClick() {
    kelFreezeNode(underlay);
    kelShowNode(overlay);
    setState(xuiButtonState::Normal);
    if (kelPlayEvents* events = kelPlayEvents::of(getApplication())) events->pauseGame();
}

}  // namespace kel
