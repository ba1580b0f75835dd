/*
 * Keeps a node's flag word, parent and watchers consistent, and answers type questions from the
 * stored id. Flag changes go up to the parent, then to the node's own hook. Guards form a linked
 * list headed in the node, so its destructor can null them.
 */
#include "engine/xuiNode.h"

namespace kel {

xuiNode::xuiNode(std::int32_t type) : type_(type) {}

// Guards stay with the original, the object they watch; built_ and the cached kinds start again at
// 0.
xuiNode::xuiNode(const xuiNode& other) : type_(other.type_), parent_(other.parent_), flags_(other.flags_) {}

xuiNode& xuiNode::operator=(const xuiNode& other) {
    const std::uint32_t before = flags_;
    flags_ = other.flags_;
    if (flags_ != before && parent_ != nullptr) parent_->onChildFlagsChanged();
    return *this;
}

xuiNode::~xuiNode() {
    for (xuiNodeGuard* g = guards_; g != nullptr;) {
        xuiNodeGuard* next = g->next_;
        g->node_ = nullptr;
        g->next_ = nullptr;
        g = next;
    }
    guards_ = nullptr;
}

bool xuiNode::typeIsA(std::int32_t stored, std::int32_t type) {
    const std::uint32_t kinds = xuiNodeTypeKinds(stored);
    switch (type) {
        case xuiNodeType::Control:
            return (kinds & xuiKindControl) != 0;
        case xuiNodeType::Container:
            return (kinds & xuiKindContainer) != 0;
        case xuiNodeType::Group:
            return (kinds & xuiKindGroup) != 0;
        case xuiNodeType::Resource:
            return (kinds & xuiKindResource) != 0;
        default:
            // Container2 (6) lacks the self bit, so it answers to 5 but not to 6; ids outside the
            // table have no bits and fail.
            return stored == type && (xuiNodeTypeKinds(type) & xuiKindSelf) != 0;
    }
}

bool xuiNode::isA(std::int32_t type) const { return typeIsA(type_, type); }

// The tests of xuiContainer, xuiControl, xuiDocument and xuiGroup::fromNode.
std::uint8_t xuiNode::sortForWalks() const {
    // WalksKnown keeps the result nonzero even when no class takes the node, so it is sorted once.
    // Sorting before the constructors have set their built_ bits would keep too small an answer.
    std::uint8_t kinds = WalksKnown;
    if (builtAs(BuiltContainer) && isA(xuiNodeType::Container)) kinds |= WalksContainer;
    if (builtAs(BuiltControl) && isA(xuiNodeType::Control)) kinds |= WalksControl;
    if (builtAs(BuiltDocument) && isA(xuiNodeType::Document)) kinds |= WalksDocument;
    if (builtAs(BuiltGroup) && isA(xuiNodeType::Group)) kinds |= WalksGroup;
    walkKinds_ = kinds;
    return kinds;
}

void xuiNode::onParentChanged(xuiNode*) {}

void xuiNode::onFlagsChanged(std::uint32_t) {}

void xuiNode::onChildFlagsChanged() {}

void xuiNode::setParent(xuiNode* parent) {
    parent_ = parent;
    onParentChanged(parent);
}

void xuiNode::setFlags(std::uint32_t mask, bool on) {
    const std::uint32_t before = flags_;
    if (on)
        flags_ |= mask;
    else
        flags_ &= ~mask;
    // The parent hears only of a real change; the node's own hook runs regardless.
    if (flags_ != before && parent_ != nullptr) parent_->onChildFlagsChanged();
    onFlagsChanged(flags_);
}

void xuiNode::setFlagWord(std::uint32_t flags) {
    const std::uint32_t before = flags_;
    flags_ = flags;
    if (flags_ != before && parent_ != nullptr) parent_->onChildFlagsChanged();
    onFlagsChanged(flags_);
}

void xuiNodeGuard::watch(xuiNode* node) {
    if (node_ == node) return;
    if (node_ != nullptr) {
        // link addresses the pointer leading to this guard, so the head needs no special case.
        for (xuiNodeGuard** link = &node_->guards_; *link != nullptr; link = &(*link)->next_) {
            if (*link == this) {
                *link = next_;
                break;
            }
        }
    }
    next_ = nullptr;
    node_ = node;
    if (node_ != nullptr) {
        next_ = node_->guards_;
        node_->guards_ = this;
    }
}

}  // namespace kel
