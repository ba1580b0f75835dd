/*
 * Waits for one left press inside the panel, then lets the underlay take updates and events, hides
 * the overlay and reports the close to the application's play events.
 */
#include "src/kelMissionDialog.h"

#include "engine/xuiEvent.h"
#include "src/kelPlayEvents.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

namespace {

// A null node is skipped, so either look may be absent. Only controls can be invalidated; other
// nodes just change their flags.
void setLook(xuiNode* node, std::uint32_t flags, bool on) {
    if (!node) return;
    node->setFlags(flags, on);
    if (xuiControl* control = xuiControl::fromNode(node)) control->invalidate();
}

}  // namespace

kelMissionDialog::kelMissionDialog() : kelNode<xuiControl>(kelNodeType::MissionDialog) {}

void kelMissionDialog::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a, xuiXMLNodeCache& cache) {
    underlay = kelGetNodeAttribute(a, u"underlay", cache);
    overlay = kelGetNodeAttribute(a, u"overlay", cache);
}

bool kelMissionDialog::handleEvent(const xuiEvent& event) {
    if (event.type != xuiEventType::MouseButtonDown || event.button.button != 1 ||
        !rect_.contains(event.button.x, event.button.y))
        return false;
    setLook(underlay, xuiNodeFlags::Update | xuiNodeFlags::Events, true);
    setLook(overlay, xuiNodeFlags::Visible, false);
    // Without play events the looks still change and the press still counts as handled.
    if (kelPlayEvents* events = kelPlayEvents::of(getApplication())) events->closeMissionDialog();
    return true;
}

}  // namespace kel
