// The base of the update, invalidation, rendering and event walks, and the
// steps they share: sending a node to the visit for its kind, and going
// through a parent's children while the visits may change the tree.
#pragma once

#include <cstdint>

#include "engine/xuiContainer.h"
#include "engine/xuiDocument.h"

namespace kel {

class xuiTraversal {
public:
    virtual ~xuiTraversal();
    virtual void traverse(xuiNode* root);
    // traverse when root is not null.
    virtual void traverseIfPresent(xuiNode* root);

protected:
    enum class Order { FirstToLast, LastToFirst };

    // A container to visitContainer, else a control to visitControl, else a
    // document to visitDocument (to visitGroup in a walk without one), else a
    // group to visitGroup; any other node is left and answers true.
    template <class Walk>
    static bool dispatch(Walk& walk, xuiNode* node);

    // Dispatches a node that has every flag of mask; any other node is left,
    // its subtree too, and answers true.
    template <class Walk>
    static bool dispatchIfFlags(Walk& walk, xuiNode* node, std::uint32_t mask);

    // The gated visitNode of the update and invalidation walks: a node lacking
    // "update" or "render" closes that gate for itself and all below it, and
    // only a node with "traverse" is dispatched. A subtree in which the walk
    // would do nothing (walk.idle() once the gates are set) is left whole:
    // hidden screens cost nothing a frame. Always true.
    template <class Walk>
    static bool dispatchGated(Walk& walk, xuiNode* node, bool& updateGate, bool& renderGate);

    // visitNode of each of the parent's first count children, fetched by index
    // while the guard on the parent holds; a null entry is skipped, and so is
    // a child whose visit would do nothing by its flags alone (a walk with
    // leaves(flags) says which), without touching it. The count is the one
    // taken on arrival: an update or event may remove, add or delete nodes.
    // False as soon as a visit answers false.
    template <class Walk, class Parent>
    static bool visitChildren(Walk& walk, Parent* parent, std::int32_t count, const xuiNodeGuard& guard,
                              Order order = Order::FirstToLast);
    // The same, counting and watching the parent on the way in.
    template <class Walk, class Parent>
    static bool visitChildren(Walk& walk, Parent* parent, Order order = Order::FirstToLast);

    // visitControl of the container itself, then its children (counted before
    // it), first to last. Always true.
    template <class Walk>
    static bool visitSelfThenChildren(Walk& walk, xuiContainer* container);
};

template <class Walk>
bool xuiTraversal::dispatch(Walk& walk, xuiNode* node) {
    if (node == nullptr) return true;
    // the fromNode tests, answered once per node
    const std::uint8_t kinds = node->walkKinds();
    if (kinds & xuiNode::WalksContainer) return walk.visitContainer(static_cast<xuiContainer*>(node));
    if (kinds & xuiNode::WalksControl) return walk.visitControl(static_cast<xuiControl*>(node));
    if constexpr (requires(Walk& w, xuiDocument* d) { w.visitDocument(d); }) {
        if (kinds & xuiNode::WalksDocument) return walk.visitDocument(static_cast<xuiDocument*>(node));
    }
    if (kinds & xuiNode::WalksGroup) return walk.visitGroup(static_cast<xuiGroup*>(node));
    return true;
}

template <class Walk>
bool xuiTraversal::dispatchIfFlags(Walk& walk, xuiNode* node, std::uint32_t mask) {
    return !node->hasFlags(mask) || dispatch(walk, node);
}

template <class Walk>
bool xuiTraversal::dispatchGated(Walk& walk, xuiNode* node, bool& updateGate, bool& renderGate) {
    const bool savedUpdate = updateGate;
    const bool savedRender = renderGate;
    if (!node->hasFlags(xuiNodeFlags::Update)) updateGate = false;
    if (!node->hasFlags(xuiNodeFlags::Render)) renderGate = false;
    if (node->hasFlags(xuiNodeFlags::Traverse) && !walk.idle()) dispatch(walk, node);
    updateGate = savedUpdate;
    renderGate = savedRender;
    return true;
}

template <class Walk, class Parent>
bool xuiTraversal::visitChildren(Walk& walk, Parent* parent, std::int32_t count, const xuiNodeGuard& guard,
                                 Order order) {
    for (std::int32_t n = 0; n < count && guard.alive(); ++n) {
        const std::int32_t i = order == Order::FirstToLast ? n : count - 1 - n;
        if constexpr (requires(const Walk& w) { w.leaves(0u); }) {
            if (walk.leaves(parent->childFlags(i))) {
                // a walk that leaves every hidden child goes past a run of them at once
                if (order == Order::FirstToLast && walk.leaves(xuiNodeFlags::Traverse | xuiNodeFlags::Events))
                    n = parent->nextShownChild(i) - 1;
                continue;
            }
        }
        xuiNode* child = parent->childAt(i);
        if (child != nullptr && !walk.visitNode(child)) return false;
    }
    return true;
}

template <class Walk, class Parent>
bool xuiTraversal::visitChildren(Walk& walk, Parent* parent, Order order) {
    const xuiNodeGuard guard(parent);
    return visitChildren(walk, parent, parent->childCount(), guard, order);
}

template <class Walk>
bool xuiTraversal::visitSelfThenChildren(Walk& walk, xuiContainer* container) {
    const xuiNodeGuard guard(container);
    const std::int32_t count = container->childCount();
    walk.visitControl(container);
    visitChildren(walk, container, count, guard);
    return true;
}

}  // namespace kel
