/*
 * Owns an ordered list of child nodes and keeps their parent links and the cached child flags in
 * step with it. Changes to the list mark the cache stale, and the flag queries in the header read
 * through it. Adding takes ownership from the caller, and removing detaches the child and hands
 * ownership back.
 */
#include "engine/xuiGroup.h"

#include <utility>

namespace kel {

xuiGroup::xuiGroup() : xuiGroup(xuiNodeType::Group) {}

// fromNode tests this bit before its static_cast, so a type number alone does not make a node a
// group.
xuiGroup::xuiGroup(std::int32_t type) : xuiNode(type) { built_ |= BuiltGroup; }

xuiGroup::~xuiGroup() {
    // Reset one by one because std::vector does not promise an order for destroying its elements.
    for (auto& child : children_) child.reset();
    children_.clear();
}

void xuiGroup::onChildFlagsChanged() { childFlags_.markStale(); }

void xuiGroup::addChild(std::unique_ptr<xuiNode> child) {
    if (!child) return;
    xuiNode* raw = child.get();
    children_.push_back(std::move(child));
    childFlags_.markStale();
    // Runs last, so that setParent finds the child listed and the flags already stale.
    raw->setParent(this);
}

bool xuiGroup::insertChild(std::int32_t index, std::unique_ptr<xuiNode>&& child) {
    if (!child || index < 0 || index > childCount()) return false;
    xuiNode* raw = child.get();
    children_.insert(children_.begin() + index, std::move(child));
    childFlags_.markStale();
    raw->setParent(this);
    return true;
}

std::unique_ptr<xuiNode> xuiGroup::removeChild(xuiNode* child) {
    const std::int32_t at = indexOfChild(child);
    if (at < 0) return nullptr;
    std::unique_ptr<xuiNode> owned = std::move(children_[static_cast<std::size_t>(at)]);
    children_.erase(children_.begin() + at);
    childFlags_.markStale();
    // child is still valid here, since owned holds the node after the erase.
    child->setParent(nullptr);
    return owned;
}

std::vector<std::unique_ptr<xuiNode>> xuiGroup::removeAllChildren() {
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (xuiNode* child = children_[i].get()) child->setParent(nullptr);
    }
    std::vector<std::unique_ptr<xuiNode>> removed = std::move(children_);
    children_.clear();
    childFlags_.markStale();
    return removed;
}

void xuiGroup::swapChildren(std::int32_t a, std::int32_t b) {
    if (childAt(a) == nullptr || childAt(b) == nullptr) return;
    std::swap(children_[static_cast<std::size_t>(a)], children_[static_cast<std::size_t>(b)]);
    childFlags_.markStale();
}

std::int32_t xuiGroup::indexOfChild(const xuiNode* child) const {
    if (child == nullptr) return -1;
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) return static_cast<std::int32_t>(i);
    }
    return -1;
}

xuiNode* xuiGroup::childAt(std::int32_t index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)].get();
}

}  // namespace kel
