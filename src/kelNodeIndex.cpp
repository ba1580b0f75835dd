// Node searches of the game over a tree, and the index that answers them from one walk.
#include "src/kelNodeIndex.h"

#include <algorithm>
#include <typeinfo>

#include "engine/xuiContainer.h"
#include "engine/xuiGroup.h"
#include "engine/xuiNode.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiXMLParser.h"
#include "src/kelLeaveDialog.h"

namespace kel {

xuiNode* kelFindNodeByType(std::int32_t type, xuiNode* root) {
    return xuiNodeSearchTraversal::findFirstOfTypeSafe(root, type);
}

xuiNode* kelFindNodeByNameAndType(const std::u16string& id, std::int32_t type, xuiNode* root) {
    // The tree is searched first, so a node in it wins over a kept resource with the same id and
    // type.
    if (xuiNode* found = xuiNodeSearchTraversal::findByIdSafe(root, type, id)) return found;
    // Resources read inside a container are kept by the document, not by the tree.
    if (auto* document = dynamic_cast<xuiXMLDocument*>(root)) {
        for (const auto& orphan : document->orphans())
            if (xuiNode* found = xuiNodeSearchTraversal::findByIdSafe(orphan.get(), type, id)) return found;
    }
    return nullptr;
}

void kelFindAllNodesOfType(std::int32_t type, xuiNode* root, std::vector<xuiNode*>& out) {
    xuiNodeSearchTraversal::findAllOfTypeSafe(out, root, type);
}

// One walk records each node's position in nodes_, the position just past its subtree in end_, and
// the positions of each kind in kinds_. For a root A with children B and D, and C under B, nodes_
// holds A B C D and end_ holds 4 3 3 4, so B's subtree is the range 1 to 3. Nodes added to the
// tree later are not picked up.
kelNodeIndex::kelNodeIndex(xuiNode* root) : root_(root) {
    // The search's own order: a node, then its container's or group's children as listed.
    struct KindKey {
        // Compared by address. Should one class have two such addresses, it merely forms two
        // kinds, and searches visit both.
        const std::type_info* type;
        std::int32_t id;
        bool operator==(const KindKey& o) const { return type == o.type && id == o.id; }
    };
    struct KindHash {
        std::size_t operator()(const KindKey& k) const {
            return std::hash<const void*>{}(k.type) ^ (std::size_t(std::uint32_t(k.id)) * 0x9e3779b97f4a7c15ull);
        }
    };
    std::unordered_map<KindKey, std::uint32_t, KindHash> kindOf;
    constexpr std::size_t kTypical = 2048;
    nodes_.reserve(kTypical);
    end_.reserve(kTypical);
    struct Open {
        xuiNode* node;
        std::uint32_t at;
        std::int32_t next;
        std::int32_t count;
    };
    // An explicit stack instead of recursion, so the depth of the tree does not use up the call
    // stack.
    std::vector<Open> stack;
    auto enter = [&](xuiNode* node) {
        const auto at = static_cast<std::uint32_t>(nodes_.size());
        nodes_.push_back(node);
        // Correct for a leaf; a node with children gets its real end when it leaves the stack.
        end_.push_back(at + 1);
        // A node's kinds follow from its class and its stored type id.
        auto [slot, added] = kindOf.try_emplace(KindKey{&typeid(*node), node->xuiNode::getType()},
                                                static_cast<std::uint32_t>(kinds_.size()));
        // The first node of a kind becomes its sample, which later answers isA for the whole kind.
        if (added) kinds_.push_back(Kind{node, {}});
        kinds_[slot->second].at.push_back(at);
        std::int32_t count = 0;
        if (xuiContainer* container = xuiContainer::fromNode(node)) count = container->childCount();
        else if (xuiGroup* group = xuiGroup::fromNode(node)) count = group->childCount();
        stack.push_back(Open{node, at, 0, count});
    };
    auto walk = [&](xuiNode* top) {
        if (!top) return;
        enter(top);
        while (!stack.empty()) {
            Open& open = stack.back();
            if (open.next >= open.count) {
                end_[open.at] = static_cast<std::uint32_t>(nodes_.size());
                stack.pop_back();
                continue;
            }
            // The child index is taken and advanced before enter is called, because enter pushes
            // onto the stack and may move the entry that open refers to.
            const std::int32_t i = open.next++;
            xuiNode* child = nullptr;
            if (xuiContainer* container = xuiContainer::fromNode(open.node)) child = container->childAt(i);
            else if (xuiGroup* group = xuiGroup::fromNode(open.node)) child = group->childAt(i);
            if (child) enter(child);
        }
    };
    walk(root);
    // Kept resources are walked after this mark, so a search of the tree alone stops here, while a
    // search by name from the root runs on to the end.
    treeEnd_ = static_cast<std::uint32_t>(nodes_.size());
    if (auto* document = dynamic_cast<xuiXMLDocument*>(root))
        for (const auto& orphan : document->orphans()) walk(orphan.get());
}

// Gives the half-open range of positions under a node. False means the index cannot answer, and
// the callers then search the live tree instead.
bool kelNodeIndex::rangeOf(const xuiNode* under, bool withKept, std::uint32_t& from, std::uint32_t& to) const {
    if (under && under == root_) {
        from = 0;
        to = withKept ? static_cast<std::uint32_t>(nodes_.size()) : treeEnd_;
        return true;
    }
    // A document's kept resources belong to its own searches; one not indexed as the root is searched live.
    if (!under || dynamic_cast<const xuiXMLDocument*>(under)) return false;
    const auto it = std::find(nodes_.begin(), nodes_.end(), under);
    if (it == nodes_.end()) return false;
    from = static_cast<std::uint32_t>(it - nodes_.begin());
    to = end_[from];
    return true;
}

// Drops a node and its subtree from the index. The entries are nulled rather than removed, so the
// positions and ends of the other nodes stay valid. It has to run before the next search if the
// nodes are deleted, since samples and entries are dereferenced there.
void kelNodeIndex::forget(const xuiNode* node) {
    const auto it = node ? std::find(nodes_.begin(), nodes_.end(), node) : nodes_.end();
    if (it == nodes_.end()) return;
    const auto from = static_cast<std::uint32_t>(it - nodes_.begin()), to = end_[from];
    std::fill(nodes_.begin() + from, nodes_.begin() + to, nullptr);
    for (Kind& kind : kinds_) {
        // Positions were added in walk order and so are ascending, which lets two binary searches
        // cut out the whole subtree.
        auto first = std::lower_bound(kind.at.begin(), kind.at.end(), from);
        auto last = std::lower_bound(first, kind.at.end(), to);
        if (first == last) continue;
        kind.at.erase(first, last);
        // The old sample may have been in the dropped subtree, so the first remaining node takes
        // over; a kind left empty gets null and is skipped by searches.
        kind.sample = kind.at.empty() ? nullptr : nodes_[kind.at.front()];
    }
}

// A visitor returning false ends only the current kind; the next one is still visited. Positions
// ascend within a kind but not from one kind to another, so callers have to take the minimum or
// sort.
template <class Visit>
void kelNodeIndex::forEachOfType(std::int32_t type, std::uint32_t from, std::uint32_t to, Visit&& visit) const {
    for (const Kind& kind : kinds_) {
        if (!kind.sample || !kind.sample->isA(type)) continue;
        for (auto at = std::lower_bound(kind.at.begin(), kind.at.end(), from); at != kind.at.end() && *at < to; ++at)
            if (!visit(*at)) break;
    }
}

xuiNode* kelNodeIndex::findByType(std::int32_t type, xuiNode* under) const {
    std::uint32_t from = 0, to = 0;
    if (!rangeOf(under, false, from, to)) return kelFindNodeByType(type, under);
    std::uint32_t first = to;
    forEachOfType(type, from, to, [&](std::uint32_t at) {
        // The first position of a kind is its lowest, so one visit per kind is enough, and the
        // smallest of them is the first match in walk order.
        first = std::min(first, at);
        return false;
    });
    return first < to ? nodes_[first] : nullptr;
}

xuiNode* kelNodeIndex::findByNameAndType(std::u16string_view id, std::int32_t type, xuiNode* under) const {
    std::uint32_t from = 0, to = 0;
    if (!rangeOf(under, true, from, to)) return kelFindNodeByNameAndType(std::u16string(id), type, under);
    std::uint32_t first = to;
    forEachOfType(type, from, to, [&](std::uint32_t at) {
        // Once a match is known, later positions cannot beat it: after a hit at 12, another kind
        // is left at its first position of 12 or more, without comparing ids.
        if (at >= first) return false;
        if (nodes_[at]->getId() != id) return true;
        first = at;
        return false;
    });
    return first < to ? nodes_[first] : nullptr;
}

void kelNodeIndex::findAllOfType(std::int32_t type, xuiNode* under, std::vector<xuiNode*>& out) const {
    std::uint32_t from = 0, to = 0;
    if (!rangeOf(under, false, from, to)) return kelFindAllNodesOfType(type, under, out);
    std::vector<std::uint32_t> found;
    forEachOfType(type, from, to, [&](std::uint32_t at) {
        found.push_back(at);
        return true;
    });
    // Matches arrive grouped by kind; sorting the positions restores walk order.
    std::sort(found.begin(), found.end());
    out.clear();
    for (std::uint32_t at : found) out.push_back(nodes_[at]);
}

}  // namespace kel
