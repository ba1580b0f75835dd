#include "engine/xuiEventTraversal.h"

#include "engine/xuiContainer.h"
#include "engine/xuiGroup.h"

namespace kel {

xuiEventTraversal::xuiEventTraversal(const xuiEvent& event) { event_.assign(event); }

void xuiEventTraversal::traverse(xuiNode* root) {
    if (root == nullptr || event_.type == xuiEventType::None) return;
    visitNode(root);
}

void xuiEventTraversal::traverseIfPresent(xuiNode* root) {
    if (root != nullptr) traverse(root);
}

bool xuiEventTraversal::visitNode(xuiNode* node) {
    if (!node->hasFlags(xuiNodeFlags::Traverse | xuiNodeFlags::Events)) return true;
    if (xuiContainer* container = xuiContainer::fromNode(node))
        return visitContainer(container);
    if (xuiControl* control = xuiControl::fromNode(node)) return visitControl(control);
    if (xuiGroup* group = xuiGroup::fromNode(node)) return visitGroup(group);
    return true;
}

bool xuiEventTraversal::visitControl(xuiControl* control) {
    xuiEvent local;
    local.assign(event_);
    // Positions are 16-bit and wrap: a point left of or above a container
    // reaches its children far outside every normal rectangle.
    if (local.type == xuiEventType::MouseMotion) {
        local.motion.x = static_cast<std::uint16_t>(local.motion.x + offset_.x);
        local.motion.y = static_cast<std::uint16_t>(local.motion.y + offset_.y);
    } else if (local.type == xuiEventType::MouseButtonDown || local.type == xuiEventType::MouseButtonUp) {
        local.button.x = static_cast<std::uint16_t>(local.button.x + offset_.x);
        local.button.y = static_cast<std::uint16_t>(local.button.y + offset_.y);
    }
    return !control->handleEvent(local);
}

bool xuiEventTraversal::visitContainer(xuiContainer* container) {
    xuiNodeGuard guard(container);
    const std::int32_t count = container->childCount();
    if (!visitControl(container)) return false;
    if (!guard.alive()) return true;

    const xuiRect r = container->getRect(false);
    offsets_.push_back(offset_);
    offset_.x -= r.x;
    offset_.y -= r.y;
    bool goOn = true;
    for (std::int32_t i = count - 1; i >= 0 && guard.alive(); --i) {
        xuiControl* child = container->childAt(i);
        if (child != nullptr && !visitNode(child)) {
            goOn = false;
            break;
        }
    }
    offset_ = offsets_.back();
    offsets_.pop_back();
    return goOn;
}

bool xuiEventTraversal::visitGroup(xuiGroup* group) {
    xuiNodeGuard guard(group);
    const std::int32_t count = group->childCount();
    for (std::int32_t i = count - 1; i >= 0 && guard.alive(); --i) {
        xuiNode* child = group->childAt(i);
        if (child != nullptr && !visitNode(child)) return false;
    }
    return true;
}

}  // namespace kel
