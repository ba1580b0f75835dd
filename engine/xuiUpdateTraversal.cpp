/*
 * Passes dt to the controls reached while the update gate is open. traverse opens the gates, and
 * visitNode narrows them for a subtree and restores them afterwards.
 */
#include "engine/xuiUpdateTraversal.h"

namespace kel {

xuiUpdateTraversal::xuiUpdateTraversal(float dt) : dt_(dt) {}

void xuiUpdateTraversal::traverse(xuiNode* root) {
    if (root == nullptr) return;
    updateGate_ = true;
    renderGate_ = true;
    document_ = nullptr;
    visitNode(root);
}

bool xuiUpdateTraversal::visitNode(xuiNode* node) { return dispatchGated(*this, node, updateGate_, renderGate_); }

bool xuiUpdateTraversal::visitContainer(xuiContainer* container) { return visitSelfThenChildren(*this, container); }

bool xuiUpdateTraversal::visitControl(xuiControl* control) {
    if (updateGate_) control->update(dt_);
    return true;
}

bool xuiUpdateTraversal::visitDocument(xuiDocument* document) {
    // idle stays false until this is set, so a closed update gate alone does not stop the walk
    // before a first document.
    if (document_ == nullptr) document_ = document;
    return visitGroup(document);
}

bool xuiUpdateTraversal::visitGroup(xuiGroup* group) {
    visitChildren(*this, group);
    return true;
}

}  // namespace kel
