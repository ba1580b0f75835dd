// The flags of a parent's children side by side, so that the walks can pass
// over children they would leave without touching them (a hidden screen's
// panels are spread over memory; their flags sit here in a line or two).
// Read again from the children on first use after any change.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/xuiNodeType.h"

namespace kel {

class xuiChildFlags {
public:
    void markStale() { stale_ = true; }

    // The flags of child i; 0 past the end or for a null entry.
    template <class Node>
    std::uint32_t at(const std::vector<std::unique_ptr<Node>>& children, std::int32_t i) const {
        if (stale_) refresh(children);
        return i >= 0 && static_cast<std::size_t>(i) < flags_.size() ? flags_[static_cast<std::size_t>(i)] : 0;
    }

    // The first index after i whose child is walked and updated or drawn
    // (past the end when none is): every child in between is hidden.
    template <class Node>
    std::int32_t nextShown(const std::vector<std::unique_ptr<Node>>& children, std::int32_t i) const {
        if (stale_) refresh(children);
        if (i < 0 || static_cast<std::size_t>(i) + 1 >= next_.size()) return i + 1;
        return next_[static_cast<std::size_t>(i) + 1];
    }

    // The last index at or before i whose child is walked and drawn (-1 when
    // none is): the pick goes past the hidden ones at the end of a list at once.
    template <class Node>
    std::int32_t lastDrawn(const std::vector<std::unique_ptr<Node>>& children, std::int32_t i) const {
        if (stale_) refresh(children);
        if (i < 0) return -1;
        if (static_cast<std::size_t>(i) >= prev_.size()) return i;
        return prev_[static_cast<std::size_t>(i)];
    }

private:
    template <class Node>
    void refresh(const std::vector<std::unique_ptr<Node>>& children) const {
        const std::size_t n = children.size();
        flags_.resize(n);
        next_.resize(n);
        prev_.resize(n);
        std::int32_t drawn = -1;
        for (std::size_t k = 0; k < n; ++k) {
            const std::uint32_t f = children[k] ? children[k]->getFlags() : 0;
            if ((f & (xuiNodeFlags::Traverse | xuiNodeFlags::Render)) == (xuiNodeFlags::Traverse | xuiNodeFlags::Render))
                drawn = static_cast<std::int32_t>(k);
            prev_[k] = drawn;
        }
        std::int32_t shown = static_cast<std::int32_t>(n);
        for (std::size_t k = n; k-- > 0;) {
            const std::uint32_t f = children[k] ? children[k]->getFlags() : 0;
            flags_[k] = f;
            if ((f & xuiNodeFlags::Traverse) != 0 && (f & (xuiNodeFlags::Update | xuiNodeFlags::Render)) != 0)
                shown = static_cast<std::int32_t>(k);
            next_[k] = shown;
        }
        stale_ = false;
    }

    mutable std::vector<std::uint32_t> flags_;
    mutable std::vector<std::int32_t> next_;  // the first shown index at or after each
    mutable std::vector<std::int32_t> prev_;  // the last drawn index at or before each
    mutable bool stale_ = true;
};

}  // namespace kel
