// The ids of the document being read, for the element readers' references.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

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

    void clear() { map_.clear(); }
    std::size_t size() const { return map_.size(); }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::u16string_view s) const { return std::hash<std::u16string_view>{}(s); }
    };
    std::unordered_map<std::u16string, xuiNode*, Hash, std::equal_to<>> map_;  // not owning
};

}  // namespace kel

#include "engine/xuiNode.h"

namespace kel {

template <class T>
T* xuiXMLNodeCache::findAs(std::u16string_view id, std::int32_t kind) const {
    return dynamic_cast<T*>(findOfKind(id, kind));
}

}  // namespace kel
