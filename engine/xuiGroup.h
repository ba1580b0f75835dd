// A node without a rectangle that owns an ordered list of nodes of any kind.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/xuiChildFlags.h"
#include "engine/xuiNode.h"

namespace kel {

class xuiGroup : public xuiNode {
public:
    xuiGroup();  // type 14
    xuiGroup(const xuiGroup&) = delete;
    xuiGroup& operator=(const xuiGroup&) = delete;
    // Deletes the children in list order.
    ~xuiGroup() override;

    // The node as a group when it answers isA(14) and is one; else null.
    static xuiGroup* fromNode(xuiNode* node) {
        return node != nullptr && node->builtAs(BuiltGroup) && node->isA(xuiNodeType::Group)
                   ? static_cast<xuiGroup*>(node)
                   : nullptr;
    }

    void addChild(std::unique_ptr<xuiNode> child);  // null does nothing
    // Inserts before the entry at index (0 to the count). Any other index, or a
    // null child, inserts nothing and leaves child with the caller.
    bool insertChild(std::int32_t index, std::unique_ptr<xuiNode>&& child);
    // Gives the child back detached; null when it was not here.
    [[nodiscard]] std::unique_ptr<xuiNode> removeChild(xuiNode* child);
    [[nodiscard]] std::vector<std::unique_ptr<xuiNode>> removeAllChildren();
    void swapChildren(std::int32_t a, std::int32_t b);  // nothing when either is out of range

    std::int32_t indexOfChild(const xuiNode* child) const;
    xuiNode* childAt(std::int32_t index) const;  // null when out of range
    std::int32_t childCount() const { return static_cast<std::int32_t>(children_.size()); }
    // The flags of the child at index, read without touching it; 0 out of range.
    std::uint32_t childFlags(std::int32_t index) const { return childFlags_.at(children_, index); }
    std::int32_t nextShownChild(std::int32_t index) const { return childFlags_.nextShown(children_, index); }
    // The last child at or before index that is walked and drawn; -1 when none is.
    std::int32_t lastDrawnChild(std::int32_t index) const { return childFlags_.lastDrawn(children_, index); }
    void onChildFlagsChanged() override;

protected:
    explicit xuiGroup(std::int32_t type);  // the document's

    std::vector<std::unique_ptr<xuiNode>> children_;
    xuiChildFlags childFlags_;  // marked stale by every change of children_
};

}  // namespace kel
