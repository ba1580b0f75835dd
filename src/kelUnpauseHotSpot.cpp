#include "src/kelUnpauseHotSpot.h"

#include "engine/xuiEvent.h"
#include "src/kelApplication.h"
#include "src/kelNodeSwitch.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelUnpauseHotSpot::kelUnpauseHotSpot() : kelNode<xuiControl>(kelNodeType::UnpauseHotSpot) {}

void kelUnpauseHotSpot::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& attributes,
                                       xuiXMLNodeCache& cache) {
    underlay = kelGetNodeAttribute(attributes, u"underlay", cache);
    overlay = kelGetNodeAttribute(attributes, u"overlay", cache);
}

bool kelUnpauseHotSpot::handleEvent(const xuiEvent& event) {
    if (event.type != xuiEventType::MouseButtonDown || event.button.button != 1) return false;
    if (!getRect(false).contains(event.button.x, event.button.y)) return false;
    kelSwitchNode(underlay, kelFrozenFlags, true);
    kelSwitchNode(overlay, xuiNodeFlags::Visible, false);
    if (kelApplication* app = getApplication()) app->resumeGame();
    return true;
}

}  // namespace kel
