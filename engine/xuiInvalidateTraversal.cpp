/*
 * Walks a node tree and adds each drawn control's non-empty paint region, in absolute coordinates,
 * to the dirty list of the first document met. traverse opens both gates and forgets the last
 * document, so one object can serve many walks. A control reached before any document adds
 * nothing.
 */
#include "engine/xuiInvalidateTraversal.h"

namespace kel {

xuiInvalidateTraversal::xuiInvalidateTraversal() = default;

xuiDocument* xuiInvalidateTraversal::document() const { return static_cast<xuiDocument*>(document_.get()); }

void xuiInvalidateTraversal::traverse(xuiNode* root) {
    if (root == nullptr) return;
    updateGate_ = true;
    renderGate_ = true;
    document_.watch(nullptr);
    visitNode(root);
}

bool xuiInvalidateTraversal::visitNode(xuiNode* node) { return dispatchGated(*this, node, updateGate_, renderGate_); }

bool xuiInvalidateTraversal::visitContainer(xuiContainer* container) {
    return visitSelfThenChildren(*this, container);
}

bool xuiInvalidateTraversal::visitControl(xuiControl* control) {
    // The region stays: the rendering walk paints and empties it.
    xuiDocument* doc = document();
    if (doc != nullptr && renderGate_ && !control->paintRegion().isEmpty())
        doc->addDirtyRects(control->toAbsoluteRegion(control->paintRegion()));
    return true;
}

bool xuiInvalidateTraversal::visitDocument(xuiDocument* document) {
    // A nested document does not take over while the first is alive, so its controls report to the
    // outer one.
    if (!document_.alive()) document_.watch(document);
    return visitGroup(document);
}

bool xuiInvalidateTraversal::visitGroup(xuiGroup* group) {
    visitChildren(*this, group);
    return true;
}

}  // namespace kel
