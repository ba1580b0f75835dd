// The ids of the document being read, for the element readers' references.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace kel {

class xuiNode;

class xuiXMLNodeCache {
public:
    xuiXMLNodeCache() = default;
    xuiXMLNodeCache(const xuiXMLNodeCache&) = delete;
    xuiXMLNodeCache& operator=(const xuiXMLNodeCache&) = delete;
    virtual ~xuiXMLNodeCache() = default;

    // The node registered under id, or null (the empty id gives null).
    xuiNode* find(std::u16string_view id) const;
    // Enters node under id, replacing an earlier entry; an empty id adds nothing.
    void add(std::u16string_view id, xuiNode* node);
    // find, then null unless the node answers isA(kind).
    xuiNode* findOfKind(std::u16string_view id, std::int32_t kind) const;
    // find, then null unless the node is a T answering isA(kind).
    template <class T>
    T* findAs(std::u16string_view id, std::int32_t kind) const;

    void clear();
    std::size_t size() const { return size_; }

private:
    // Every element of a document with an id enters here: an open table with
    // the ids' texts kept in blocks of the cache's own, so that an entry costs
    // no allocation of its own.
    struct Slot {
        std::u16string_view id;  // empty: a free slot
        xuiNode* node;
        std::uint64_t hash;
    };
    static std::uint64_t hashOf(std::u16string_view id);
    const Slot* slotOf(std::u16string_view id, std::uint64_t hash) const;
    std::u16string_view keep(std::u16string_view id);
    void grow();

    std::vector<Slot> slots_;  // a power of two long, at most half full
    std::size_t size_ = 0;
    std::vector<std::unique_ptr<char16_t[]>> blocks_;
    std::size_t blockUsed_ = 0;
    std::size_t blockRoom_ = 0;
};

}  // namespace kel

#include "engine/xuiNode.h"

namespace kel {

template <class T>
T* xuiXMLNodeCache::findAs(std::u16string_view id, std::int32_t kind) const {
    return dynamic_cast<T*>(findOfKind(id, kind));
}

}  // namespace kel
