#include "engine/xuiUpdateTraversal.h"

#include "engine/xuiContainer.h"
#include "engine/xuiDocument.h"

namespace kel {

xuiUpdateTraversal::xuiUpdateTraversal(float dt) : dt_(dt) {}

void xuiUpdateTraversal::traverse(xuiNode* root) {
    if (root == nullptr) return;
    updateGate_ = true;
    renderGate_ = true;
    document_ = nullptr;
    visitNode(root);
}

void xuiUpdateTraversal::traverseIfPresent(xuiNode* root) {
    if (root != nullptr) traverse(root);
}

bool xuiUpdateTraversal::visitNode(xuiNode* node) {
    const bool updateGate = updateGate_;
    const bool renderGate = renderGate_;
    const std::uint32_t flags = node->getFlags();
    if ((flags & xuiNodeFlags::Update) == 0) updateGate_ = false;
    if ((flags & xuiNodeFlags::Render) == 0) renderGate_ = false;
    if ((flags & xuiNodeFlags::Traverse) != 0) {
        if (xuiContainer* container = xuiContainer::fromNode(node))
            visitContainer(container);
        else if (xuiControl* control = xuiControl::fromNode(node))
            visitControl(control);
        else if (xuiDocument* document = xuiDocument::fromNode(node))
            visitDocument(document);
        else if (xuiGroup* group = xuiGroup::fromNode(node))
            visitGroup(group);
    }
    updateGate_ = updateGate;
    renderGate_ = renderGate;
    return true;
}

bool xuiUpdateTraversal::visitContainer(xuiContainer* container) {
    // Children are counted once on arrival and fetched by index, and the
    // container is watched: an update may remove, add or delete nodes.
    xuiNodeGuard guard(container);
    const std::int32_t count = container->childCount();
    visitControl(container);
    for (std::int32_t i = 0; i < count && guard.alive(); ++i) {
        if (xuiControl* child = container->childAt(i)) visitNode(child);
    }
    return true;
}

bool xuiUpdateTraversal::visitControl(xuiControl* control) {
    if (updateGate_) control->update(dt_);
    return true;
}

bool xuiUpdateTraversal::visitDocument(xuiDocument* document) {
    if (document_ == nullptr) document_ = document;
    return visitGroup(document);
}

bool xuiUpdateTraversal::visitGroup(xuiGroup* group) {
    xuiNodeGuard guard(group);
    const std::int32_t count = group->childCount();
    for (std::int32_t i = 0; i < count && guard.alive(); ++i) {
        if (xuiNode* child = group->childAt(i)) visitNode(child);
    }
    return true;
}

}  // namespace kel
