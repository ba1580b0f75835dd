// Node searches of the game over a tree, and an index of a tree that
// answers them from one walk.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kel {

class xuiNode;

// Node searches of the game over a tree: depth-first, a node before its
// children; nothing for a null root.
xuiNode* kelFindNodeByType(std::int32_t type, xuiNode* root);
xuiNode* kelFindNodeByNameAndType(const std::u16string& id, std::int32_t type, xuiNode* root);
void kelFindAllNodesOfType(std::int32_t type, xuiNode* root, std::vector<xuiNode*>& out);

// A tree and, for a loaded document, its kept resources, gathered in one
// walk in search order, for many searches of a tree whose child lists do not
// change meanwhile. Each answers what the search it is named after would;
// a subtree root the walk did not meet is searched live.
class kelNodeIndex {
public:
    explicit kelNodeIndex(xuiNode* root);
    xuiNode* findByType(std::int32_t type, xuiNode* under) const;                              // kelFindNodeByType
    xuiNode* findByNameAndType(std::u16string_view id, std::int32_t type, xuiNode* under) const;  // kelFindNodeByNameAndType
    void findAllOfType(std::int32_t type, xuiNode* under, std::vector<xuiNode*>& out) const;    // kelFindAllNodesOfType
    // The node and what stands under it have left the tree (and may be
    // deleted): the searches pass over them from now on.
    void forget(const xuiNode* node);

private:
    // The nodes of one class and stored type id, which all answer isA alike.
    struct Kind {
        const xuiNode* sample;          // one of at, asked for them all
        std::vector<std::uint32_t> at;  // positions, ascending
    };
    // Where under's subtree lies (its search's range); false when under was not met.
    bool rangeOf(const xuiNode* under, bool withKept, std::uint32_t& from, std::uint32_t& to) const;
    template <class Visit>
    void forEachOfType(std::int32_t type, std::uint32_t from, std::uint32_t to, Visit&& visit) const;

    xuiNode* root_;
    std::vector<xuiNode*> nodes_;     // search order: the tree, then each kept resource's subtree
    std::vector<std::uint32_t> end_;  // one past each node's subtree
    std::uint32_t treeEnd_ = 0;
    std::vector<Kind> kinds_;
};

}  // namespace kel
