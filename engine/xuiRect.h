// Integer rectangles and points, and the rectangle list every dirty list and
// paint region is made of. Lists grown with add() stay disjoint.
#pragma once

#include <cstddef>
#include <cstdint>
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
    void intersect(const xuiRect& other);
    static xuiRect intersection(const xuiRect& a, const xuiRect& b);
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

class xuiRectList {
public:
    xuiRectList() = default;

    // Exactly that rectangle, even an empty one.
    static xuiRectList fromRect(const xuiRect& r);

    bool isEmpty() const { return rects_.empty(); }
    void clear() { rects_.clear(); }
    std::size_t size() const { return rects_.size(); }
    const xuiRect& operator[](std::size_t i) const { return rects_[i]; }
    const std::vector<xuiRect>& rects() const { return rects_; }
    std::vector<xuiRect>::const_iterator begin() const { return rects_.begin(); }
    std::vector<xuiRect>::const_iterator end() const { return rects_.end(); }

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

    friend bool operator==(const xuiRectList& a, const xuiRectList& b) { return a.rects_ == b.rects_; }

private:
    enum class Fit { None, Inside, Merged };
    Fit findFit(const xuiRect& r, xuiRect& merged, std::size_t& index) const;

    std::vector<xuiRect> rects_;
};

}  // namespace kel
