/*
 * Builds a node tree from the XML parser's element events, then reads the attributes a second time
 * over the finished tree. Starting an element makes its node, copies its attributes into pending
 * blocks and attaches it; ending one unwinds the two stacks. When the outermost document element
 * closes, the factories finish the first pass, the tree is walked for the second, and they finish
 * that too. The parser owns the root and every node outside a child list until the load succeeds,
 * so resetting it deletes an unfinished tree.
 */
#include "engine/xuiXMLParser.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <utility>

#include "engine/xuiContainer.h"
#include "engine/xuiControl.h"
#include "engine/xuiGroup.h"
#include "engine/xuiNodeType.h"

namespace kel {

xuiXMLDocument::xuiXMLDocument() = default;

// The orphans go first, while the tree they were read under still stands.
xuiXMLDocument::~xuiXMLDocument() { orphans_.clear(); }

void xuiXMLDocument::adoptOrphan(std::unique_ptr<xuiNode> node) {
    if (node) orphans_.push_back(std::move(node));
}

// Only the first colon counts: "a:b:c" gives "a" and "b:c". Both results are views into name and
// live no longer than it does.
void xuiSplitQualifiedName(std::u16string_view name, std::u16string_view& prefix, std::u16string_view& local) {
    const std::size_t colon = name.find(u':');
    if (colon == std::u16string_view::npos) {
        prefix = std::u16string_view();
        local = name;
    } else {
        prefix = name.substr(0, colon);
        local = name.substr(colon + 1);
    }
}

namespace {

// The toolkit class a node is built from, read from the marks its
// constructors set: what a dynamic_cast to it answers, without the search.
template <class T>
T* builtFrom(xuiNode* n, std::uint8_t bit) {
    // The cast is unchecked, so T and bit must be a matching pair; the mark is what proves the
    // node really is a T.
    return n != nullptr && n->builtAs(bit) ? static_cast<T*>(n) : nullptr;
}

bool isBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

struct FlagWord {
    std::u16string_view word;
    std::uint32_t bit;
};
constexpr FlagWord kFlagWords[] = {
    {u"traverse", xuiNodeFlags::Traverse},
    {u"update", xuiNodeFlags::Update},
    {u"render", xuiNodeFlags::Render},
    {u"events", xuiNodeFlags::Events},
};

}  // namespace

// Words are matched exactly, case included; one that is not in the table adds nothing, and blank
// text gives 0. For example "render events" gives 4 | 8 = 12.
std::uint32_t xuiParseNodeFlags(std::u16string_view text) {
    std::uint32_t flags = 0;
    std::size_t i = 0;
    for (;;) {
        while (i < text.size() && isBlank(text[i])) ++i;
        if (i >= text.size()) break;
        const std::size_t start = i;
        while (i < text.size() && !isBlank(text[i]) && i - start < 10) ++i;
        const std::u16string_view word = text.substr(start, i - start);
        for (const FlagWord& f : kFlagWords)
            if (word == f.word) flags |= f.bit;
        while (i < text.size() && (isBlank(text[i]) || text[i] == u',')) ++i;
    }
    return flags;
}

void xuiApplyContainerAttributes(xuiContainer& container, const xmlAttributeList& attributes) {
    // Without the attribute the container keeps the alpha it already has.
    if (attributes.hasAttribute(u"alpha")) container.setAlpha(xuiGetFloatAttribute(attributes, u"alpha"));
    static constexpr std::u16string_view kEdges[] = {u"x", u"y", u"w", u"h"};
    for (std::int32_t i = 0; i < 4; ++i) {
        const std::u16string_view* v = attributes.find(kEdges[i]);
        // The index follows kEdges: x="5" with w="" and no y or h passes 0 for index 0 and 1 for
        // indexes 1, 2 and 3.
        container.setAutoSize(i, (!v || v->empty()) ? 1 : 0);
    }
}

// The rectangle is set even when its attributes are absent, each missing one counting as 0,
// whereas a missing "clip" leaves the control's setting alone.
void xuiApplyControlAttributes(xuiControl& control, const xmlAttributeList& attributes) {
    control.setRect(xuiGetIntAttribute(attributes, u"x"), xuiGetIntAttribute(attributes, u"y"),
                    xuiGetIntAttribute(attributes, u"w"), xuiGetIntAttribute(attributes, u"h"), true);
    if (attributes.hasAttribute(u"clip")) control.setClip(xuiToBool(xmlGetAttributeView(u"", attributes, u"clip")));
}

xuiXMLParser::xuiXMLParser() = default;

xuiXMLParser::~xuiXMLParser() {
    // The nodes are deleted first, while the factories that made them still exist; known_ goes
    // before extensions_ because it points into that map.
    reset();
    known_.clear();
    extensions_.clear();
}

void xuiXMLParser::addExtension(std::unique_ptr<xuiXMLExtension> extension) {
    if (!extension) return;
    const std::u16string prefix = extension->getPrefix();
    basePrefixes_[prefix] = extension->getBasePrefix();
    extensions_[prefix] = std::move(extension);
    // The list is rebuilt whole: its prefixes are views of the map's keys, an entry may point to
    // the factory just replaced, and any cached chain may run through it.
    known_.clear();
    for (const auto& [name, e] : extensions_) known_.push_back(Known{name, e.get(), {}, false});
}

// The pointer is good only until the next addExtension. known_ is mutable so that a caller can
// store the chain in the entry found here.
xuiXMLParser::Known* xuiXMLParser::known(std::u16string_view prefix) const {
    for (Known& k : known_)
        if (k.prefix == prefix) return &k;
    return nullptr;
}

xuiXMLExtension* xuiXMLParser::findExtension(std::u16string_view prefix) const {
    const Known* k = known(prefix);
    return k ? k->extension : nullptr;
}

void xuiXMLParser::reset() {
    parents_.clear();
    open_.clear();
    clearPending();
    result_ = nullptr;
    // This is where nodes are deleted: a root or kept node takes its children with it. The raw
    // pointers in the stacks, the pending list and result_ are dropped beforehand.
    loose_.clear();
    cache_.clear();
}

template <class Parse>
std::unique_ptr<xuiDocument> xuiXMLParser::load(Parse&& parse) {
    reset();
    pending_.reserve(1024);
    bool ok = false;
    try {
        ok = parse();
    } catch (...) {
        reset();
        throw;
    }
    std::unique_ptr<xuiDocument> document;
    // A document element may have closed and the parse still fail afterwards; ok is then false,
    // and the reset below deletes the tree.
    if (ok && result_) document = takeResult();
    reset();
    return document;
}

std::unique_ptr<xuiDocument> xuiXMLParser::loadDocument(const std::u16string& path) {
    if (path.empty()) return nullptr;
    return load([&] { return xmlParseFile(path, this, 0); });
}

std::unique_ptr<xuiDocument> xuiXMLParser::loadDocumentFromMemory(const void* data, std::size_t size) {
    return load([&] { return xmlParseBuffer(data, size, this, 0); });
}

std::unique_ptr<xuiDocument> xuiXMLParser::takeResult() {
    std::unique_ptr<xuiDocument> document;
    for (auto& node : loose_) {
        if (node.get() == result_) {
            // Releasing leaves a null entry in loose_, which the loops below have to skip. The
            // static cast holds because result_ was set from a successful dynamic_cast.
            document.reset(static_cast<xuiDocument*>(node.release()));
            break;
        }
    }
    if (!document) return nullptr;
    auto* owner = dynamic_cast<xuiXMLDocument*>(document.get());
    // Decide every node's place before any link is dropped: a kept node may
    // stand under another kept node (a texture in a container in a group).
    std::vector<bool> belongs(loose_.size(), false);
    for (std::size_t i = 0; i < loose_.size(); ++i) {
        if (!loose_[i]) continue;
        xuiNode* top = loose_[i]->getParent();
        // A node without a parent is another root, not part of this document; it stays in loose_
        // and is deleted by the reset that follows in load.
        if (!top) continue;
        while (top->getParent()) top = top->getParent();
        belongs[i] = top == document.get();
    }
    std::unique_ptr<xuiGroup> holder;
    for (std::size_t i = 0; i < loose_.size(); ++i) {
        if (!belongs[i]) continue;
        std::unique_ptr<xuiNode>& node = loose_[i];
        // Its container keeps no link to it; a parent link that could
        // outlive that container is dropped.
        node->setParent(nullptr);
        // Only an xuiXMLDocument has an orphan list. For another kind of document the kept nodes
        // go into one group with no flags set, made at the first of them, so that they still die
        // with the document.
        if (owner) {
            owner->adoptOrphan(std::move(node));
        } else {
            if (!holder) {
                holder = std::make_unique<xuiGroup>();
                holder->setFlagWord(0);
            }
            holder->addChild(std::move(node));
        }
    }
    if (holder) document->addChild(std::move(holder));
    return document;
}

void xuiXMLParser::startElement(std::u16string_view name, const xmlAttributeList& attributes) {
    xuiNode* parent = parents_.empty() ? nullptr : parents_.back();
    std::u16string_view prefix, local;
    xuiSplitQualifiedName(name, prefix, local);
    std::unique_ptr<xuiNode> node = createNode(prefix, local);
    if (!node) {
        // The empty record keeps open_ in step with the end tags. parents_ is untouched, so
        // elements inside an unknown one attach to the nearest enclosing parent.
        open_.push_back(OpenElement{nullptr, false});
        return;
    }
    xuiNode* raw = node.get();
    // Done before attaching, while the node is still in hand; raw stays usable after the ownership
    // moves on.
    keepPending(raw, findExtension(prefix), attributes);
    // Everything in a new document is to be drawn: its parts' own
    // invalidations then each fall inside that and cost nothing.
    if (!parent) {
        if (xuiDocument* document = xuiDocument::fromNode(raw)) document->invalidateAll();
    }
    const std::size_t depth = parents_.size();
    open_.push_back(OpenElement{raw, false});
    const std::size_t slot = open_.size() - 1;
    attachNode(prefix, parent, std::move(node), attributes);
    // attachNode decides by itself whether to push, so the stack depth before and after tells. The
    // entry is reached by index because a reference would dangle if open_ were regrown meanwhile.
    if (slot < open_.size()) open_[slot].pushed = parents_.size() > depth;
}

void xuiXMLParser::endElement(std::u16string_view) {
    if (open_.empty()) return;
    const OpenElement element = open_.back();
    open_.pop_back();
    if (!element.node) return;
    // Popped only if this element was pushed; otherwise a leaf's end tag would remove its parent
    // from the stack.
    if (element.pushed && !parents_.empty()) parents_.pop_back();
    // Only the outermost document element ends the document; one written
    // inside another element is read like a group.
    if (element.node->isA(xuiNodeType::Document) && !element.node->getParent()) {
        auto* document = dynamic_cast<xuiDocument*>(element.node);
        if (!document) return;
        result_ = document;
        for (const auto& [prefix, extension] : extensions_) extension->finishFirstPass();
        // Should finishSecondPass raise an error inside the handler, that error leaves in place of
        // the caught one; otherwise the caught one goes on.
        try {
            resolveTree(document);
        } catch (...) {
            // The readers before the failing one started what they read;
            // an error of theirs comes first, as it would have at once.
            finishSecondPass();
            throw;
        }
        finishSecondPass();
        // The texts can go only now, since pass 1 reads names and values as views into these
        // blocks.
        clearPending();
    }
}

void xuiXMLParser::clearPending() {
    pending_.clear();
    pendingBlocks_.clear();
    // Both must return to 0 with the blocks, so that keepRoom makes a new block instead of asking
    // an empty vector for its last one.
    blockUsed_ = blockRoom_ = 0;
    resolving_.clear();
    pendingByNode_.clear();
    latestAtAddress_.clear();
    nextPending_ = 0;
}

char16_t* xuiXMLParser::keepRoom(std::size_t length) {
    if (length == 0) return nullptr;
    // A run is never split, so the tail of a block may stay unused: after 5000 units only 3192 of
    // 8192 are left, and a run of 4000 opens a new block. A run of 10000 gets a block of just that
    // size.
    if (length > blockRoom_ - blockUsed_) {
        constexpr std::size_t kBlock = std::size_t(8) << 10;
        blockRoom_ = std::max(kBlock, length);
        pendingBlocks_.push_back(std::make_unique_for_overwrite<char16_t[]>(blockRoom_));  // filled as used
        blockUsed_ = 0;
    }
    char16_t* at = pendingBlocks_.back().get() + blockUsed_;
    blockUsed_ += length;
    return at;
}

namespace {

// A pending run's lengths: each in two code units, read and written bytewise.
constexpr std::size_t kLengthUnits = sizeof(std::uint32_t) / sizeof(char16_t);

// Copied bytewise because char16_t storage need not be aligned for a 32-bit integer and may not be
// read as one.
std::uint32_t runLength(const char16_t* at) {
    std::uint32_t n;
    std::memcpy(&n, at, sizeof n);
    return n;
}

}  // namespace

void xuiXMLParser::keepPending(const xuiNode* node, xuiXMLExtension* extension, const xmlAttributeList& attributes) {
    const std::size_t count = attributes.size();
    // The element's run is taken at once.
    std::size_t length = 2 * kLengthUnits * count;
    // For the single pair x="10" this gives 4 + 1 + 2 = 7 units: the lengths 1 and 2 in units 0 to
    // 3, "x" in unit 4 and "10" in units 5 and 6.
    for (std::size_t i = 0; i < count; ++i) length += attributes.name(i).size() + attributes.value(i).size();
    // Within this limit each part's length fits its 32 bits, and so does the pair count, as every
    // pair takes at least four units.
    if (length > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("attributes too long");
    char16_t* const run = keepRoom(length);
    // The string table is kept by pointer, not copied, so it has to last until pass 1 has read the
    // element.
    pending_.push_back(xuiXMLPendingElement{node, extension, attributes.stringTable(), run,
                                            static_cast<std::uint32_t>(count)});
    char16_t* lengths = run;
    char16_t* text = run + 2 * kLengthUnits * count;
    // Two cursors move through the run, one over the lengths and one over the texts. resolveNode
    // reads in the same order, name before value, so the two must change together.
    auto keep = [&](std::u16string_view part) {
        const auto n = static_cast<std::uint32_t>(part.size());
        std::memcpy(lengths, &n, sizeof n);
        lengths += kLengthUnits;
        text = std::copy(part.begin(), part.end(), text);
    };
    for (std::size_t i = 0; i < count; ++i) {
        keep(attributes.name(i));
        keep(attributes.value(i));
    }
}

void xuiXMLParser::finishSecondPass() {
    std::exception_ptr first;
    for (const auto& [prefix, extension] : extensions_) {
        try {
            extension->finishSecondPass();
        } catch (...) {
            // Later errors are dropped. First means first in the map's order of prefixes, not in
            // the order of registration.
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

std::unique_ptr<xuiNode> xuiXMLParser::createNode(std::u16string_view prefix, std::u16string_view localName) {
    xuiXMLExtension* extension = findExtension(prefix);
    return extension ? extension->createNode(localName) : nullptr;
}

// 0 covers both a prefix without a factory and a name its factory does not know.
std::int32_t xuiXMLParser::typeId(std::u16string_view prefix, std::u16string_view localName) {
    xuiXMLExtension* extension = findExtension(prefix);
    return extension ? extension->typeId(prefix, localName) : 0;
}

void xuiXMLParser::attachNode(std::u16string_view prefix, xuiNode* parent, std::unique_ptr<xuiNode> node,
                              const xmlAttributeList& attributes) {
    xuiNode* n = node.get();
    if (!n) return;
    if (parent) {
        // Set even if no child list takes the node: takeResult climbs these links to tell which
        // kept nodes belong to the document.
        n->setParent(parent);
        auto* container =
            parent->isA(xuiNodeType::Container) ? builtFrom<xuiContainer>(parent, xuiNode::BuiltContainer) : nullptr;
        auto* control = builtFrom<xuiControl>(n, xuiNode::BuiltControl);
        if (container && control && (n->isA(xuiNodeType::Control) || n->isA(xuiNodeType::Container))) {
            // Ownership passes from node to a pointer of the control type for the same object.
            // This also leaves node null, so it is not kept in loose_ as well.
            node.release();
            container->addChild(std::unique_ptr<xuiControl>(control));
        } else if (!container && parent->isA(xuiNodeType::Group)) {
            // If the group accepts the node, node becomes null; if the parent was not built as a
            // group, it stays set and goes to loose_.
            if (auto* group = builtFrom<xuiGroup>(parent, xuiNode::BuiltGroup)) group->addChild(std::move(node));
        }
    }
    // Nodes with no place in a child list stay with the parser until the
    // document takes them.
    if (node) loose_.push_back(std::move(node));

    const std::u16string_view id = xmlGetAttributeView(u"", attributes, u"id");
    n->setId(std::u16string(id));
    // Entered before pass 0, so the element's own readers can already find it. With a repeated id
    // the latest element wins, for pass 1 as well.
    cache_.add(id, n);
    // An absent attribute keeps the node's own flags, while an empty one sets them to 0.
    if (attributes.hasAttribute(u"flags"))
        n->setFlagWord(xuiParseNodeFlags(xmlGetAttributeView(u"", attributes, u"flags")));

    if (n->isA(xuiNodeType::Container)) {
        if (auto* container = builtFrom<xuiContainer>(n, xuiNode::BuiltContainer))
            xuiApplyContainerAttributes(*container, attributes);
        // From here until its end tag, this node is the parent of the elements read.
        parents_.push_back(n);
    }
    if (n->isA(xuiNodeType::Control)) {
        if (auto* control = builtFrom<xuiControl>(n, xuiNode::BuiltControl)) xuiApplyControlAttributes(*control, attributes);
    } else if (n->isA(xuiNodeType::Group)) {
        parents_.push_back(n);
    }
    // Last, so that the readers see the node in place with its id, flags and rectangle set, and
    // can override any of them.
    runReadAttributes(findExtension(prefix), parent, n, attributes, 0);
}

void xuiXMLParser::runReadAttributes(xuiXMLExtension* extension, xuiNode* parent, xuiNode* node,
                                     const xmlAttributeList& attributes, std::int32_t phase) {
    if (!extension) return;
    // A copy of the chain: nothing a reader does can change the one read.
    Chain chain;
    Known* k = known(extension->getPrefix());
    // The cached chain is used only for the factory registered under its prefix; any other gets a
    // chain made afresh. addExtension discards the cached ones.
    if (k && k->extension == extension) {
        if (!k->chained) {
            k->chain = chainOf(extension);
            k->chained = true;
        }
        chain = k->chain;
    } else {
        chain = chainOf(extension);
    }
    // A base reads before what builds on it, so the more specific reader has the last word on an
    // attribute both handle.
    for (std::size_t i = 0; i < chain.length; ++i) chain.links[i]->readAttributes(parent, node, attributes, cache_, phase);
}

xuiXMLParser::Chain xuiXMLParser::chainOf(xuiXMLExtension* extension) const {
    // The chain of bases, stopped at the toolkit's factory (empty prefix and
    // base), at a missing base and at a base already in the chain; the base
    // reads first.
    Chain chain;
    xuiXMLExtension** const links = chain.links;
    std::size_t& length = chain.length;
    // The array also limits the climb to 16 factories. With "b" based on "a" and "a" on the empty
    // prefix, the links are "b", "a", "" and, after the reversal, "", "a", "b".
    for (xuiXMLExtension* e = extension; e && length < std::size(chain.links);) {
        if (std::find(links, links + length, e) != links + length) break;
        links[length++] = e;
        if (e->getPrefix().empty() && e->getBasePrefix().empty()) break;
        e = findExtension(e->getBasePrefix());
    }
    std::reverse(links, links + length);
    return chain;
}

void xuiXMLParser::resolveNode(xuiNode* node) {
    // A node the document did not make is read with no attributes by the unprefixed factory.
    static const xmlAttributeList kNone;
    const xmlAttributeList* attributes = &kNone;
    xuiXMLExtension* extension = nullptr;
    // The latest element that made a node at this address. The walk meets
    // the nodes mostly in document order, so the element after the last one
    // found is tried before the search.
    std::size_t at = pending_.size();
    // The address alone is not enough: a node deleted during parsing may have left its address to
    // a later one, so an entry that was superseded is refused here.
    if (nextPending_ < pending_.size() && pending_[nextPending_].node == node && latestAtAddress_[nextPending_]) {
        at = nextPending_;
    } else {
        auto byNode = [this](std::uint32_t i, const xuiNode* n) { return std::less<>{}(pending_[i].node, n); };
        // Finds the first position in the address order whose node is not below this one;
        // std::less orders even unrelated pointers.
        auto it = std::lower_bound(pendingByNode_.begin(), pendingByNode_.end(), node, byNode);
        // Equal addresses lie in document order, so the last of them is the latest: if elements 3
        // and 7 share an address, at becomes 7.
        if (it != pendingByNode_.end() && pending_[*it].node == node) {
            while (it + 1 != pendingByNode_.end() && pending_[*(it + 1)].node == node) ++it;
            at = *it;
        }
    }
    if (at < pending_.size()) {
        nextPending_ = at + 1;
        const xuiXMLPendingElement& element = pending_[at];
        // One list serves all elements in turn, so it is valid only during this node's readers. It
        // gets the element's own string table, so values resolve as they did in pass 0.
        resolving_.clear();
        resolving_.setStringTable(element.table);
        resolving_.reserve(element.pairCount);
        const char16_t* lengths = element.run;
        // The texts begin after all the lengths, four units per pair.
        const char16_t* text = element.run + 2 * kLengthUnits * element.pairCount;
        for (std::uint32_t i = 0; i < element.pairCount; ++i, lengths += 2 * kLengthUnits) {
            const std::u16string_view name(text, runLength(lengths));
            text += name.size();
            const std::u16string_view value(text, runLength(lengths + kLengthUnits));
            text += value.size();
            resolving_.addView(name, value);
        }
        attributes = &resolving_;
        extension = element.extension;
    } else {
        extension = findExtension(u"");
    }
    // The parent is asked for anew, since the tree may have changed since the element was parsed.
    if (extension) runReadAttributes(extension, node->getParent(), node, *attributes, 1);
}

void xuiXMLParser::resolveTree(xuiNode* root) {
    // Pre-order, each child list walked up to the length it had when its
    // node was reached; kept on the heap so deep documents cannot exhaust
    // the stack.
    struct Frame {
        xuiNode* node;
        std::int32_t index;
        std::int32_t count;
    };
    auto childrenOf = [](xuiNode* n, std::int32_t& count) -> bool {
        if (n->isA(xuiNodeType::Container)) {
            if (auto* c = builtFrom<xuiContainer>(n, xuiNode::BuiltContainer)) {
                count = c->childCount();
                return true;
            }
        } else if (n->isA(xuiNodeType::Group)) {
            if (auto* g = builtFrom<xuiGroup>(n, xuiNode::BuiltGroup)) {
                count = g->childCount();
                return true;
            }
        }
        return false;
    };
    // Called only for nodes childrenOf accepted, and asks for the container before the group just
    // as that does.
    auto childAt = [](xuiNode* n, std::int32_t i) -> xuiNode* {
        if (auto* c = builtFrom<xuiContainer>(n, xuiNode::BuiltContainer)) return c->childAt(i);
        if (auto* g = builtFrom<xuiGroup>(n, xuiNode::BuiltGroup)) return g->childAt(i);
        return nullptr;
    };
    pendingByNode_.resize(pending_.size());
    for (std::uint32_t i = 0; i < pendingByNode_.size(); ++i) pendingByNode_[i] = i;
    // The sort must be stable: positions start in document order, and resolveNode relies on equal
    // addresses keeping it.
    std::stable_sort(pendingByNode_.begin(), pendingByNode_.end(), [this](std::uint32_t a, std::uint32_t b) {
        return std::less<>{}(pending_[a].node, pending_[b].node);
    });
    latestAtAddress_.assign(pending_.size(), 1);
    // Each entry followed by one with the same address is marked as superseded: for positions 3
    // and 7 the mark of 3 becomes 0. Writing k + 1 on the left keeps an empty list from wrapping
    // below zero.
    for (std::size_t k = 0; k + 1 < pendingByNode_.size(); ++k)
        if (pending_[pendingByNode_[k]].node == pending_[pendingByNode_[k + 1]].node) latestAtAddress_[pendingByNode_[k]] = 0;
    nextPending_ = 0;
    std::vector<Frame> stack;
    // The children are counted after the node's readers have run, so those that the readers add to
    // it are walked too. A child without a pending element is then read by the unprefixed factory.
    auto visit = [&](xuiNode* n) {
        resolveNode(n);
        std::int32_t count = 0;
        if (childrenOf(n, count) && count > 0) stack.push_back(Frame{n, 0, count});
    };
    if (!root) return;
    visit(root);
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.index >= top.count) {
            stack.pop_back();
            continue;
        }
        // The index moves on before the visit, because visiting may push a frame and regrow the
        // stack, after which top must not be used.
        xuiNode* child = childAt(top.node, top.index++);
        if (child) visit(child);
    }
}

}  // namespace kel
