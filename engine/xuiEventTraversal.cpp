#include "engine/xuiEventTraversal.h"

#include <cstdint>

namespace kel {

namespace {
// Positions wrap at 16 bits, so the sums are taken modulo 2^32: only their
// low bits count, and a container placed anywhere cannot overflow them.
std::int32_t wrapped(std::int64_t sum) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(sum)); }
std::uint16_t moved(std::uint16_t at, std::int32_t by) {
    return static_cast<std::uint16_t>(at + static_cast<std::uint32_t>(by));
}
}  // namespace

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
        local.motion.x = moved(local.motion.x, offset_.x);
        local.motion.y = moved(local.motion.y, offset_.y);
    } else if (local.type == xuiEventType::MouseButtonDown || local.type == xuiEventType::MouseButtonUp) {
        local.button.x = moved(local.button.x, offset_.x);
        local.button.y = moved(local.button.y, offset_.y);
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
    offset_.x = wrapped(std::int64_t{offset_.x} - r.x);
    offset_.y = wrapped(std::int64_t{offset_.y} - r.y);
    const bool goOn = visitChildren(*this, container, count, guard, Order::LastToFirst);
    offset_ = offsets_.back();
    offsets_.pop_back();
    return goOn;
}

bool xuiEventTraversal::visitGroup(xuiGroup* group) { return visitChildren(*this, group, Order::LastToFirst); }

}  // namespace kel
