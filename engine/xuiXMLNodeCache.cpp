/*
 * Maps element ids to nodes with a linearly probed hash table whose keys are copied into character
 * blocks the cache owns. Adding grows the table before it probes, so a search is sure to meet a
 * free slot and stop. Nodes are held by plain pointer and not deleted here, so an entry is good
 * only as long as its node lives.
 */
#include "engine/xuiXMLNodeCache.h"

#include <algorithm>
#include <cstring>

#include "engine/xuiNode.h"

namespace kel {

std::uint64_t xuiXMLNodeCache::hashOf(std::u16string_view id) {
    // FNV-1a over the code units: ids are short.
    std::uint64_t h = 14695981039346656037ull;
    for (char16_t c : id) {
        h ^= static_cast<std::uint64_t>(c);
        h *= 1099511628211ull;
    }
    return h ^ (h >> 29);
}

// Gives the slot that holds id, or the free slot where it would go. The table must not be empty,
// and must have a free slot, or the search for an absent id would never end.
const xuiXMLNodeCache::Slot* xuiXMLNodeCache::slotOf(std::u16string_view id, std::uint64_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = static_cast<std::size_t>(hash) & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.id.empty() || (slot.hash == hash && slot.id == id)) return &slot;
    }
}

xuiNode* xuiXMLNodeCache::find(std::u16string_view id) const {
    if (id.empty() || size_ == 0) return nullptr;
    const Slot* slot = slotOf(id, hashOf(id));
    return slot->id.empty() ? nullptr : slot->node;
}

// Blocks are never resized, so views handed out earlier stay valid. An id longer than 4096 units
// gets a block of its own size.
std::u16string_view xuiXMLNodeCache::keep(std::u16string_view id) {
    if (id.size() > blockRoom_ - blockUsed_) {
        constexpr std::size_t kBlock = std::size_t(4) << 10;
        blockRoom_ = std::max(kBlock, id.size());
        blocks_.push_back(std::make_unique<char16_t[]>(blockRoom_));
        blockUsed_ = 0;
    }
    char16_t* at = blocks_.back().get() + blockUsed_;
    std::memcpy(at, id.data(), id.size() * sizeof(char16_t));
    blockUsed_ += id.size();
    return std::u16string_view(at, id.size());
}

void xuiXMLNodeCache::grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 256 : old.size() * 2, Slot{{}, nullptr, 0});
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.id.empty()) continue;
        std::size_t i = static_cast<std::size_t>(slot.hash) & mask;
        while (!slots_[i].id.empty()) i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

void xuiXMLNodeCache::add(std::u16string_view id, xuiNode* node) {
    if (id.empty()) return;
    // With 256 slots the 128th id still fits, and the 129th first doubles the table to 512.
    if ((size_ + 1) * 2 > slots_.size()) grow();
    const std::uint64_t hash = hashOf(id);
    auto* slot = const_cast<Slot*>(slotOf(id, hash));
    if (slot->id.empty()) {
        *slot = Slot{keep(id), node, hash};
        ++size_;
    } else {
        slot->node = node;
    }
}

xuiNode* xuiXMLNodeCache::findOfKind(std::u16string_view id, std::int32_t kind) const {
    xuiNode* node = find(id);
    return node && node->isA(kind) ? node : nullptr;
}

void xuiXMLNodeCache::clear() {
    slots_.clear();
    size_ = 0;
    blocks_.clear();
    blockUsed_ = blockRoom_ = 0;
}

}  // namespace kel
