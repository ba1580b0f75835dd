// The base of every node of a document tree: type id, parent, flags, id text.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/xuiNodeType.h"

namespace kel {

class xuiNodeGuard;

class xuiNode {
public:
    // Parent null, flags 15, empty id.
    explicit xuiNode(std::int32_t type);
    // Takes type, parent and flags; the id stays empty.
    xuiNode(const xuiNode& other);
    // Takes the flags only: type and id stay, and so does the parent, which
    // must remain the list that owns this node.
    xuiNode& operator=(const xuiNode& other);
    virtual ~xuiNode();

    // The toolkit's kind test from the stored id alone; game classes answer
    // their own id and kinds and pass the rest here.
    virtual bool isA(std::int32_t type) const;
    virtual void onParentChanged(xuiNode* parent);
    virtual void onFlagsChanged(std::uint32_t flags);
    // A child's flags changed (parents keep a copy of them for the walks).
    virtual void onChildFlagsChanged();

    // The toolkit's answer for a stored id.
    static bool typeIsA(std::int32_t stored, std::int32_t type);

    std::int32_t getType() const { return type_; }

    xuiNode* getParent() const { return parent_; }
    // Stores the parent and calls onParentChanged with it.
    void setParent(xuiNode* parent);

    std::uint32_t getFlags() const { return flags_; }
    bool hasFlags(std::uint32_t mask) const { return (flags_ & mask) == mask; }
    // ORs the mask in (on) or clears it (off), then onFlagsChanged.
    void setFlags(std::uint32_t mask, bool on);
    // Replaces the whole word, then onFlagsChanged (the document reader).
    void setFlagWord(std::uint32_t flags);

    const std::u16string& getId() const { return id_; }
    void setId(std::u16string id) { id_ = std::move(id); }

    // The toolkit base classes the object is built from, set by their
    // constructors: the walks reach a node's class without a dynamic_cast.
    // BorrowedRect: getRect answers another node's rectangle (a use's).
    // DrawsOverlay: a container whose class draws over its children.
    enum : std::uint8_t {
        BuiltControl = 1,
        BuiltContainer = 2,
        BuiltGroup = 4,
        BuiltDocument = 8,
        BorrowedRect = 16,
        DrawsOverlay = 32
    };
    bool builtAs(std::uint8_t bits) const { return (built_ & bits) == bits; }

    // The picking walk's sorting of the node among its hit tests, worked out
    // once from the node's class and type id (neither changes once the node
    // is built); 0 until then.
    std::uint8_t pickKind() const { return pickKind_; }
    void setPickKind(std::uint8_t kind) const { pickKind_ = kind; }

    // Which of the toolkit classes' fromNode take the node, as the walks
    // send it on: asked of its class once, then kept like the pick kind.
    enum : std::uint8_t { WalksKnown = 1, WalksContainer = 2, WalksControl = 4, WalksDocument = 8, WalksGroup = 16 };
    std::uint8_t walkKinds() const { return walkKinds_ != 0 ? walkKinds_ : sortForWalks(); }

protected:
    std::uint8_t built_ = 0;

private:
    friend class xuiNodeGuard;

    std::uint8_t sortForWalks() const;

    mutable std::uint8_t pickKind_ = 0;
    mutable std::uint8_t walkKinds_ = 0;
    std::int32_t type_;
    xuiNode* parent_ = nullptr;
    std::uint32_t flags_ = xuiNodeFlags::Default;
    std::u16string id_;
    xuiNodeGuard* guards_ = nullptr;  // watchers told when this node is destroyed
};

// A non-owning reference that becomes null when its node is destroyed. The
// walks hold one on each node they are inside of, so code that deletes part
// of the tree from an update or event handler never leaves them dangling.
class xuiNodeGuard {
public:
    xuiNodeGuard() = default;
    explicit xuiNodeGuard(xuiNode* node) { watch(node); }
    xuiNodeGuard(const xuiNodeGuard&) = delete;
    xuiNodeGuard& operator=(const xuiNodeGuard&) = delete;
    ~xuiNodeGuard() { watch(nullptr); }

    void watch(xuiNode* node);
    xuiNode* get() const { return node_; }
    bool alive() const { return node_ != nullptr; }

private:
    friend class xuiNode;

    xuiNode* node_ = nullptr;
    xuiNodeGuard* next_ = nullptr;
};

}  // namespace kel
