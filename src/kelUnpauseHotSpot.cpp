/*
 * A left press inside the control's rectangle thaws the underlay, hides the overlay and asks the
 * application's play events to resume the game. Both nodes come from attributes read beforehand.
 */
#include "src/kelUnpauseHotSpot.h"

#include "engine/xuiEvent.h"
#include "src/kelPlayEvents.h"
#include "src/kelNodeTypes.h"
#include "src/kelNodeVisibility.h"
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
    kelThawNode(underlay);
    kelHideNode(overlay);
    // When no play events object is found, the nodes have still changed and the press is still
    // consumed.
    if (kelPlayEvents* events = kelPlayEvents::of(getApplication())) events->resumeGame();
    return true;
}

}  // namespace kel
