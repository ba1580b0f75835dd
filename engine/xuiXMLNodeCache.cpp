#include "engine/xuiXMLNodeCache.h"

#include "engine/xuiNode.h"

namespace kel {

xuiNode* xuiXMLNodeCache::find(std::u16string_view id) const {
    if (id.empty()) return nullptr;
    auto it = map_.find(id);
    return it == map_.end() ? nullptr : it->second;
}

void xuiXMLNodeCache::add(std::u16string_view id, xuiNode* node) {
    if (id.empty()) return;
    map_.insert_or_assign(std::u16string(id), node);
}

xuiNode* xuiXMLNodeCache::findOfKind(std::u16string_view id, std::int32_t kind) const {
    xuiNode* node = find(id);
    return node && node->isA(kind) ? node : nullptr;
}

}  // namespace kel
