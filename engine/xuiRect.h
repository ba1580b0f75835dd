// Integer rectangles and points, and the rectangle list every dirty list and
// paint region is made of. Lists grown with add() stay disjoint.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace kel {

// The toolkit draws into a fixed screen; dirty lists are clipped to it.
inline constexpr std::int32_t xuiScreenWidth = 1024;
inline constexpr std::int32_t xuiScreenHeight = 768;

struct xuiRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t w = 0;
    std::int32_t h = 0;

    constexpr xuiRect() = default;
    constexpr xuiRect(std::int32_t x_, std::int32_t y_, std::int32_t w_, std::int32_t h_)
        : x(x_), y(y_), w(w_), h(h_) {}

    constexpr bool isEmpty() const { return w <= 0 || h <= 0; }

    // Whether (px, py) lies inside: left and top edges in, right and bottom
    // out. Computed wide, so no edge can overflow.
    constexpr bool contains(std::int32_t px, std::int32_t py) const {
        const long long dx = static_cast<long long>(px) - x;
        const long long dy = static_cast<long long>(py) - y;
        return dx >= 0 && dy >= 0 && dx < w && dy < h;
    }

    // Becomes the overlap with other; an empty other gives 0, 0, 0, 0, and two
    // rectangles that miss give an empty rectangle at the larger x and y.
    // Inline: the walks intersect every dirty rectangle with every control they pass.
    constexpr void intersect(const xuiRect& other) {
        if (other.isEmpty()) {
            *this = xuiRect();
            return;
        }
        // Edges in 64 bits: rectangles near the integer limits must not overflow.
        const long long ownRight = static_cast<long long>(x) + w, otherRight = static_cast<long long>(other.x) + other.w;
        const long long ownBottom = static_cast<long long>(y) + h, otherBottom = static_cast<long long>(other.y) + other.h;
        const long long right = ownRight < otherRight ? ownRight : otherRight;
        const long long bottom = ownBottom < otherBottom ? ownBottom : otherBottom;
        x = x > other.x ? x : other.x;
        y = y > other.y ? y : other.y;
        w = right - x > 0 ? static_cast<std::int32_t>(right - x) : 0;
        h = bottom - y > 0 ? static_cast<std::int32_t>(bottom - y) : 0;
    }
    static constexpr xuiRect intersection(const xuiRect& a, const xuiRect& b) {
        xuiRect r = a;
        r.intersect(b);
        return r;
    }
    // Grows to cover other too; an empty other changes nothing.
    void unite(const xuiRect& other);

    friend constexpr bool operator==(const xuiRect& a, const xuiRect& b) {
        return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
    }
    friend constexpr bool operator!=(const xuiRect& a, const xuiRect& b) { return !(a == b); }
};

// A point, or a size (x as w, y as h).
struct xuiPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;

    constexpr xuiPoint() = default;
    constexpr xuiPoint(std::int32_t x_, std::int32_t y_) : x(x_), y(y_) {}

    // Truncates toward zero.
    static xuiPoint fromFloat(float fx, float fy);

    friend constexpr bool operator==(const xuiPoint& a, const xuiPoint& b) { return a.x == b.x && a.y == b.y; }
    friend constexpr bool operator!=(const xuiPoint& a, const xuiPoint& b) { return !(a == b); }
};

// Large lists keep a grid of where their rectangles lie, so an insertion
// looks only at its neighbours; their rectangles leave by being marked gone
// and the list closes up the gaps the next time it is read in order. That
// makes the read accessors settle the list: a list is not for concurrent
// readers.
class xuiRectList {
public:
    xuiRectList();
    xuiRectList(const xuiRectList& other);
    xuiRectList(xuiRectList&& other) noexcept;
    xuiRectList& operator=(const xuiRectList& other);
    xuiRectList& operator=(xuiRectList&& other) noexcept;
    ~xuiRectList();

    // Exactly that rectangle, even an empty one.
    static xuiRectList fromRect(const xuiRect& r);

    bool isEmpty() const { return live_ == 0; }
    // Empties the list; its room stays for what is added next.
    void clear();
    void swap(xuiRectList& other) noexcept;
    std::size_t size() const { return live_; }
    const xuiRect& operator[](std::size_t i) const { return rects()[i]; }
    const std::vector<xuiRect>& rects() const {
        if (live_ != rects_.size()) settle();
        return rects_;
    }
    std::vector<xuiRect>::const_iterator begin() const { return rects().begin(); }
    std::vector<xuiRect>::const_iterator end() const { return rects().end(); }

    // Inserts r keeping the list disjoint: merged into a rectangle it lines up
    // with, or appended after cutting it out of the rectangles it overlaps.
    void add(const xuiRect& r);
    static void addAll(const xuiRectList& source, xuiRectList& destination);
    // True when r needs no insertion (empty, or already covered) or was merged.
    bool tryMerge(const xuiRect& r);
    // A new list: list with r cut out of it.
    static xuiRectList subtract(const xuiRectList& list, const xuiRect& r);

    void offset(std::int32_t dx, std::int32_t dy);
    void clipToScreen();
    // Every rectangle intersected with r; empty results dropped, no merging.
    void clipTo(const xuiRect& r);
    static xuiRectList clippedCopy(const xuiRectList& list, const xuiRect& r);
    // Every non-empty overlap of other's rectangles (outer) with this list's (inner).
    void intersectWithList(const xuiRectList& other);

    friend bool operator==(const xuiRectList& a, const xuiRectList& b) { return a.rects() == b.rects(); }

    // The steps insertions took, counted where the list is built with
    // XUI_COUNT_STEPS (the benchmarks'); zero elsewhere.
    struct Steps {
        std::uint64_t searches = 0;  // looks for a rectangle covering, merging with or touching another
        std::uint64_t cuts = 0;      // pieces cut out of overlapped rectangles
        std::uint64_t merges = 0;
        std::uint64_t removals = 0;
        std::uint64_t looks = 0;  // blocks of eight filed rectangles tested by the grid (not a step)
        std::uint64_t total() const { return searches + cuts + merges + removals; }
    };
    const Steps& steps() const { return steps_; }

private:
    struct Grid;
    enum class Fit { None, Inside, Merged };
    static constexpr std::uint32_t kNoSlot = 0xffffffffu;
    // A rectangle found by a search: its slot, and where the grid holds it in
    // one of its cells (a hint for its removal, kNoPlace when there is none).
    static constexpr std::uint32_t kNoPlace = 0xffffffffu;
    struct Found {
        std::uint32_t slot = kNoSlot;
        std::uint32_t place = kNoPlace;
    };

    // The first rectangle in order that covers r or merges with it (and the
    // merged result); those overlapping r go to overlapping.
    Fit findFit(const xuiRect& r, xuiRect& merged, Found& found, std::vector<Found>* overlapping) const;
    // The first rectangle in order that lines up with and touches r, when r
    // overlaps nothing in a disjoint list: only the four rectangles holding
    // the pixels just outside r's corners can.
    bool findNeighbour(const xuiRect& r, xuiRect& merged, Found& found) const;
    // Replaces the rectangles in hits_ from first on (all overlapping r) by
    // their parts outside r.
    void cutOut(const xuiRect& r, std::size_t first);
    // Inserts a rectangle that overlaps nothing in the list.
    void addApart(const xuiRect& r);
    void addOne(const xuiRect& r);
    void append(const xuiRect& r);
    void remove(Found found);
    void settle() const;
    void ensureGrid();
    void replaceAll(std::vector<xuiRect> rects, bool disjoint);
    template <class Visit>
    void forEachNear(const xuiRect& r, Visit&& visit) const;

    bool gone(std::uint32_t slot) const { return !gone_.empty() && gone_[slot] != 0; }

    // In order; once the grid is built, with gaps where gone_ is set until
    // the list is settled (gone_ stays empty, no allocation, until then).
    mutable std::vector<xuiRect> rects_;
    mutable std::vector<std::uint8_t> gone_;
    std::size_t live_ = 0;
    // Every rectangle is non-empty and on the screen: clipping to it changes nothing.
    bool onScreen_ = true;
    // No two rectangles share a pixel, none is empty and every edge and the
    // pixel beyond it fit in 32 bits: a piece cut out of one overlaps nothing.
    bool disjoint_ = true;
    mutable std::unique_ptr<Grid> grid_;  // built once the list grows large
    // Working room for insertions, kept so they allocate nothing; used as
    // stacks, since an insertion can start others.
    std::vector<Found> hits_;
    std::vector<xuiRect> pieces_;
    mutable Steps steps_;
};

}  // namespace kel
