#include "engine/xuiEventTraversal.h"

namespace kel {

xuiEventTraversal::xuiEventTraversal(const xuiEvent& event) { event_.assign(event); }

void xuiEventTraversal::traverse(xuiNode* root) {
    if (root == nullptr || event_.type == xuiEventType::None) return;
    visitNode(root);
}

bool xuiEventTraversal::visitNode(xuiNode* node) {
    return dispatchIfFlags(*this, node, xuiNodeFlags::Traverse | xuiNodeFlags::Events);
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
    const bool goOn = visitChildren(*this, container, count, guard, Order::LastToFirst);
    offset_ = offsets_.back();
    offsets_.pop_back();
    return goOn;
}

bool xuiEventTraversal::visitGroup(xuiGroup* group) { return visitChildren(*this, group, Order::LastToFirst); }

}  // namespace kel
