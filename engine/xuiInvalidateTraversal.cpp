#include "engine/xuiInvalidateTraversal.h"

#include "engine/xuiContainer.h"
#include "engine/xuiDocument.h"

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

void xuiInvalidateTraversal::traverseIfPresent(xuiNode* root) {
    if (root != nullptr) traverse(root);
}

bool xuiInvalidateTraversal::visitNode(xuiNode* node) {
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

bool xuiInvalidateTraversal::visitContainer(xuiContainer* container) {
    xuiNodeGuard guard(container);
    const std::int32_t count = container->childCount();
    visitControl(container);
    for (std::int32_t i = 0; i < count && guard.alive(); ++i) {
        if (xuiControl* child = container->childAt(i)) visitNode(child);
    }
    return true;
}

bool xuiInvalidateTraversal::visitControl(xuiControl* control) {
    // The region stays: the rendering walk paints and empties it.
    xuiDocument* doc = document();
    if (doc != nullptr && renderGate_ && !control->paintRegion().isEmpty())
        doc->addDirtyRects(control->toAbsoluteRegion(control->paintRegion()));
    return true;
}

bool xuiInvalidateTraversal::visitDocument(xuiDocument* document) {
    if (!document_.alive()) document_.watch(document);
    return visitGroup(document);
}

bool xuiInvalidateTraversal::visitGroup(xuiGroup* group) {
    xuiNodeGuard guard(group);
    const std::int32_t count = group->childCount();
    for (std::int32_t i = 0; i < count && guard.alive(); ++i) {
        if (xuiNode* child = group->childAt(i)) visitNode(child);
    }
    return true;
}

}  // namespace kel
