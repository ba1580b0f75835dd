// The flags of a parent's children side by side, so that the walks can pass
// over children they would leave without touching them (a hidden screen's
// panels are spread over memory; their flags sit here in a line or two).
// Read again from the children on first use after any change.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace kel {

class xuiChildFlags {
public:
    void markStale() { stale_ = true; }

    // The flags of child i; 0 past the end or for a null entry.
    template <class Node>
    std::uint32_t at(const std::vector<std::unique_ptr<Node>>& children, std::int32_t i) const {
        if (stale_) {
            flags_.resize(children.size());
            for (std::size_t k = 0; k < children.size(); ++k) flags_[k] = children[k] ? children[k]->getFlags() : 0;
            stale_ = false;
        }
        return i >= 0 && static_cast<std::size_t>(i) < flags_.size() ? flags_[static_cast<std::size_t>(i)] : 0;
    }

private:
    mutable std::vector<std::uint32_t> flags_;
    mutable bool stale_ = true;
};

}  // namespace kel
