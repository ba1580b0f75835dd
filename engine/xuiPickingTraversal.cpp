/*
 * Turns a point into the control drawn there by descending from a root, trying later siblings
 * first and returning the first hit. visitNode filters by flags and depth, then sends the node to
 * the handler for its class, which may call back into visitNode. The depth limit and the path of
 * open uses are members shared by the whole descent.
 */
#include "engine/xuiPickingTraversal.h"

#include <algorithm>

#include "engine/xuiContainer.h"
#include "engine/xuiGroup.h"
#include "engine/xuiUse.h"

namespace kel {

xuiPickingTraversal::xuiPickingTraversal(std::int32_t depthLimit) : depthLimit_(depthLimit) {}

xuiPickingTraversal::~xuiPickingTraversal() = default;

xuiControl* xuiPickingTraversal::pick(std::int32_t depthLimit, xuiNode* root, std::int32_t x, std::int32_t y) {
    depthLimit_ = depthLimit;
    if (root == nullptr) return nullptr;
    return visitNode(root, x, y, -1);
}

xuiControl* xuiPickingTraversal::pickSafe(std::int32_t depthLimit, xuiNode* root, std::int32_t x, std::int32_t y) {
    return pick(depthLimit, root, x, y);
}

xuiControl* xuiPickingTraversal::visitNode(xuiNode* node, std::int32_t x, std::int32_t y, std::int32_t depth) {
    // Failing here skips the whole subtree. With limit 0 the root passes (-1 < 0) but its
    // children, at depth 0, do not.
    if (node == nullptr || !node->hasFlags(xuiNodeFlags::Traverse | xuiNodeFlags::Render) || !withinDepth(depth))
        return nullptr;
    // Use and container ids also answer to Control, so both are tried before the plain control
    // test, which would end the descent at their own rectangle.
    if (node->isA(xuiNodeType::Use)) {
        if (auto* use = dynamic_cast<xuiUse*>(node)) return visitUse(use, x, y, depth);
    }
    if (xuiContainer* container = xuiContainer::fromNode(node)) return visitContainer(container, x, y, depth);
    if (xuiControl* control = xuiControl::fromNode(node)) return hitControl(control, x, y);
    if (xuiGroup* group = xuiGroup::fromNode(node)) return visitGroup(group, x, y, depth);
    return nullptr;
}

xuiControl* xuiPickingTraversal::visitContainer(xuiContainer* container, std::int32_t x, std::int32_t y,
                                                std::int32_t depth) {
    // For a container at (100, 50), the point (110, 60) becomes (10, 10) for its children. The
    // rectangle only shifts the point, so a child reaching outside it can still be hit.
    const xuiRect r = container->getRect(false);
    const std::int32_t count = container->childCount();
    for (std::int32_t i = container->lastDrawnChild(count - 1); i >= 0; i = container->lastDrawnChild(i - 1)) {
        if (xuiControl* found = visitNode(container->childAt(i), x - r.x, y - r.y, depth + 1)) return found;
    }
    return nullptr;
}

xuiControl* xuiPickingTraversal::hitControl(xuiControl* control, std::int32_t x, std::int32_t y) {
    return control->getRect(false).contains(x, y) ? control : nullptr;
}

xuiControl* xuiPickingTraversal::visitGroup(xuiGroup* group, std::int32_t x, std::int32_t y, std::int32_t depth) {
    const std::int32_t count = group->childCount();
    for (std::int32_t i = group->lastDrawnChild(count - 1); i >= 0; i = group->lastDrawnChild(i - 1)) {
        // A group adds a depth level but no offset.
        if (xuiControl* found = visitNode(group->childAt(i), x, y, depth + 1)) return found;
    }
    return nullptr;
}

xuiControl* xuiPickingTraversal::visitUse(xuiUse* use, std::int32_t x, std::int32_t y, std::int32_t depth) {
    xuiControl* control = use->getControl();
    if (control == nullptr) return nullptr;
    // A use met again below itself shows its own ancestor: stop there.
    if (std::find(usePath_.begin(), usePath_.end(), use) != usePath_.end()) return nullptr;
    // Bounds the recursion for long chains of different uses, which the test above lets through.
    if (usePath_.size() >= static_cast<std::size_t>(xuiMaxNestedUses)) return nullptr;
    usePath_.push_back(use);
    // Same point and depth: going through a use costs no level, and the result is the referenced
    // control or one below it.
    xuiControl* found = visitNode(control, x, y, depth);
    usePath_.pop_back();
    return found;
}

}  // namespace kel
