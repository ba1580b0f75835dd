#include "engine/xuiRect.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kel {

void xuiRect::intersect(const xuiRect& other) {
    if (other.isEmpty()) {
        *this = xuiRect();
        return;
    }
    // Edges in 64 bits: rectangles near the integer limits must not overflow.
    const std::int64_t right = std::min<std::int64_t>(std::int64_t(x) + w, std::int64_t(other.x) + other.w);
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t(y) + h, std::int64_t(other.y) + other.h);
    x = std::max(x, other.x);
    y = std::max(y, other.y);
    w = static_cast<std::int32_t>(std::max<std::int64_t>(right - x, 0));
    h = static_cast<std::int32_t>(std::max<std::int64_t>(bottom - y, 0));
}

xuiRect xuiRect::intersection(const xuiRect& a, const xuiRect& b) {
    xuiRect r = a;
    r.intersect(b);
    return r;
}

void xuiRect::unite(const xuiRect& other) {
    if (other.isEmpty()) return;
    if (isEmpty()) {
        *this = other;
        return;
    }
    const std::int32_t right = std::max(x + w, other.x + other.w);
    const std::int32_t bottom = std::max(y + h, other.y + other.h);
    x = std::min(x, other.x);
    y = std::min(y, other.y);
    w = right - x;
    h = bottom - y;
}

xuiPoint xuiPoint::fromFloat(float fx, float fy) {
    return xuiPoint(static_cast<std::int32_t>(fx), static_cast<std::int32_t>(fy));
}

namespace {

// The grid covers the screen in 64-pixel cells; anything beyond it is filed
// in the border cells, so every rectangle is still found, only less quickly.
constexpr int kCellShift = 6;
constexpr int kGridCols = xuiScreenWidth >> kCellShift;
constexpr int kGridRows = xuiScreenHeight >> kCellShift;
// Rectangles spanning more cells than this are looked at by every search.
constexpr std::int64_t kWideCells = 48;
// Shorter lists are searched straight through.
constexpr std::size_t kGridFrom = 24;
// Gaps left by removed rectangles are closed once they outnumber the rest.
constexpr std::size_t kSlack = 64;

struct CellSpan {
    int c0, c1, r0, r1;
};

int cellOf(std::int64_t v, int count) { return int(std::clamp<std::int64_t>(v >> kCellShift, 0, count - 1)); }

// Cells under the pixels x0..x1, y0..y1 (inclusive).
CellSpan cellsUnder(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
    return {cellOf(x0, kGridCols), cellOf(x1, kGridCols), cellOf(y0, kGridRows), cellOf(y1, kGridRows)};
}

// Where e is filed: false for the wide ones (empty, over many cells, or with
// edges past the integer range).
bool filedIn(const xuiRect& e, CellSpan& span) {
    if (e.isEmpty() || std::int64_t(e.x) + e.w > INT32_MAX || std::int64_t(e.y) + e.h > INT32_MAX) return false;
    span = cellsUnder(e.x, e.y, std::int64_t(e.x) + e.w - 1, std::int64_t(e.y) + e.h - 1);
    return std::int64_t(span.c1 - span.c0 + 1) * (span.r1 - span.r0 + 1) <= kWideCells;
}

// Share at least one pixel.
bool overlap(const xuiRect& a, const xuiRect& b) {
    return !a.isEmpty() && !b.isEmpty() && a.x < std::int64_t(b.x) + b.w && b.x < std::int64_t(a.x) + a.w &&
           a.y < std::int64_t(b.y) + b.h && b.y < std::int64_t(a.y) + a.h;
}

bool onScreen(const xuiRect& r) {
    return !r.isEmpty() && r.x >= 0 && r.y >= 0 && std::int64_t(r.x) + r.w <= xuiScreenWidth &&
           std::int64_t(r.y) + r.h <= xuiScreenHeight;
}

void dropSlot(std::vector<std::uint32_t>& slots, std::uint32_t slot) {
    const auto it = std::find(slots.begin(), slots.end(), slot);
    if (it == slots.end()) return;
    *it = slots.back();
    slots.pop_back();
}

// The rectangles filed in one cell, four to a block, each edge in its own
// run so a search tests four at once. Unused places hold an edge no search
// reaches.
class Cell {
public:
    void insert(const xuiRect& e, std::uint32_t slot) {
        if (count_ % 4 == 0) blocks_.push_back(kUnused);
        Block& b = blocks_[count_ / 4];
        const std::uint32_t i = count_ % 4;
        b.left[i] = e.x;
        b.top[i] = e.y;
        b.right[i] = e.x + e.w;
        b.bottom[i] = e.y + e.h;
        b.slot[i] = slot;
        ++count_;
    }

    void erase(std::uint32_t slot) {
        for (Block& b : blocks_) {
            std::uint32_t i = 0;
            while (i < 4 && b.slot[i] != slot) ++i;
            if (i == 4 || b.left[i] == INT32_MAX) continue;
            --count_;
            Block& last = blocks_[count_ / 4];
            const std::uint32_t j = count_ % 4;
            b.left[i] = last.left[j], b.top[i] = last.top[j], b.right[i] = last.right[j];
            b.bottom[i] = last.bottom[j], b.slot[i] = last.slot[j];
            last.left[j] = kUnused.left[j];
            if (j == 0) blocks_.pop_back();
            return;
        }
    }

    void renumber(const std::vector<std::uint32_t>& to) {
        for (std::uint32_t k = 0; k < count_; ++k) blocks_[k / 4].slot[k % 4] = to[blocks_[k / 4].slot[k % 4]];
    }

    // Calls visit(slot, rectangle) for those reaching into left..right, top..bottom (inclusive).
    template <class Visit>
    void forEachIn(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom, Visit&& visit) const {
        for (const Block& b : blocks_) {
            unsigned hits = 0;
#if defined(__SSE2__)
            // left <= right' as right' + 1 > left; right > left' - 1 (the caller keeps both in range)
            const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b.left));
            const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b.top));
            const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b.right));
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b.bottom));
            const __m128i in = _mm_and_si128(
                _mm_and_si128(_mm_cmpgt_epi32(_mm_set1_epi32(right + 1), l), _mm_cmpgt_epi32(r, _mm_set1_epi32(left))),
                _mm_and_si128(_mm_cmpgt_epi32(_mm_set1_epi32(bottom + 1), t), _mm_cmpgt_epi32(d, _mm_set1_epi32(top))));
            hits = unsigned(_mm_movemask_ps(_mm_castsi128_ps(in)));
#else
            for (unsigned i = 0; i < 4; ++i)
                hits |= unsigned(b.left[i] <= right && b.right[i] > left && b.top[i] <= bottom && b.bottom[i] > top) << i;
#endif
            for (unsigned i = 0; hits != 0; ++i, hits >>= 1)
                if (hits & 1u)
                    visit(b.slot[i], xuiRect(b.left[i], b.top[i], b.right[i] - b.left[i], b.bottom[i] - b.top[i]));
        }
    }

private:
    struct Block {
        std::int32_t left[4], top[4], right[4], bottom[4];
        std::uint32_t slot[4];
    };
    static constexpr Block kUnused{{INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX}, {}, {}, {}, {}};

    std::vector<Block> blocks_;
    std::uint32_t count_ = 0;
};

}  // namespace

struct xuiRectList::Grid {
    Cell cells[kGridCols * kGridRows];
    std::vector<std::uint32_t> wide;

    void insert(std::uint32_t slot, const xuiRect& e) {
        CellSpan s;
        if (!filedIn(e, s)) {
            wide.push_back(slot);
            return;
        }
        for (int row = s.r0; row <= s.r1; ++row)
            for (int col = s.c0; col <= s.c1; ++col) cells[row * kGridCols + col].insert(e, slot);
    }

    void erase(std::uint32_t slot, const xuiRect& e) {
        CellSpan s;
        if (!filedIn(e, s)) {
            dropSlot(wide, slot);
            return;
        }
        for (int row = s.r0; row <= s.r1; ++row)
            for (int col = s.c0; col <= s.c1; ++col) cells[row * kGridCols + col].erase(slot);
    }

    void renumber(const std::vector<std::uint32_t>& to) {
        for (Cell& cell : cells) cell.renumber(to);
        for (std::uint32_t& slot : wide) slot = to[slot];
    }
};

xuiRectList::xuiRectList(const xuiRectList& other)
    : rects_(other.rects()), live_(rects_.size()), onScreen_(other.onScreen_) {}

xuiRectList::xuiRectList(xuiRectList&& other) noexcept
    : rects_(std::move(other.rects_)), gone_(std::move(other.gone_)), live_(other.live_),
      onScreen_(other.onScreen_), grid_(std::move(other.grid_)) {
    other.clear();
}

xuiRectList& xuiRectList::operator=(const xuiRectList& other) {
    if (this != &other) replaceAll(other.rects());
    return *this;
}

xuiRectList& xuiRectList::operator=(xuiRectList&& other) noexcept {
    if (this != &other) {
        rects_ = std::move(other.rects_);
        gone_ = std::move(other.gone_);
        live_ = other.live_;
        onScreen_ = other.onScreen_;
        grid_ = std::move(other.grid_);
        other.clear();
    }
    return *this;
}

xuiRectList::xuiRectList() = default;
xuiRectList::~xuiRectList() = default;

xuiRectList xuiRectList::fromRect(const xuiRect& r) {
    xuiRectList list;
    list.append(r);
    return list;
}

void xuiRectList::clear() {
    rects_.clear();
    gone_.clear();
    live_ = 0;
    onScreen_ = true;
    grid_.reset();
}

void xuiRectList::replaceAll(std::vector<xuiRect> rects) {
    rects_ = std::move(rects);
    gone_.clear();
    live_ = rects_.size();
    onScreen_ = std::all_of(rects_.begin(), rects_.end(), onScreen);
    grid_.reset();
}

void xuiRectList::settle() const {
    std::vector<std::uint32_t> to(grid_ ? rects_.size() : 0);
    std::uint32_t kept = 0;
    for (std::size_t i = 0; i < rects_.size(); ++i) {
        if (gone(std::uint32_t(i))) continue;
        if (grid_) to[i] = kept;
        rects_[kept++] = rects_[i];
    }
    rects_.resize(kept);
    gone_.clear();
    if (grid_) grid_->renumber(to);
}

void xuiRectList::ensureGrid() {
    if (rects_.size() - live_ > live_ + kSlack) settle();
    if (grid_ || live_ < kGridFrom) return;
    grid_ = std::make_unique<Grid>();
    for (std::uint32_t s = 0; s < rects_.size(); ++s)
        if (!gone(s)) grid_->insert(s, rects_[s]);
}

void xuiRectList::append(const xuiRect& r) {
    const auto slot = static_cast<std::uint32_t>(rects_.size());
    rects_.push_back(r);
    if (!gone_.empty()) gone_.push_back(0);
    ++live_;
    onScreen_ = onScreen_ && onScreen(r);
    if (grid_) grid_->insert(slot, r);
}

void xuiRectList::remove(std::uint32_t slot) {
    if (grid_) grid_->erase(slot, rects_[slot]);
    if (gone_.empty()) gone_.assign(rects_.size(), 0);
    gone_[slot] = 1;
    --live_;
}

// The rectangles that may touch r (within one pixel around it: those can
// merge with it), each once, with their slots; empty ones always.
template <class Visit>
void xuiRectList::forEachNear(const xuiRect& r, Visit&& visit) const {
    const std::int64_t right = std::int64_t(r.x) + r.w, bottom = std::int64_t(r.y) + r.h;
    const auto far = [&](const xuiRect& e) {
        return !e.isEmpty() &&
               (e.x > right || std::int64_t(e.x) + e.w < r.x || e.y > bottom || std::int64_t(e.y) + e.h < r.y);
    };
    if (!grid_) {
        for (std::uint32_t s = 0; s < rects_.size(); ++s)
            if (!gone(s) && !far(rects_[s])) visit(s, rects_[s]);
        return;
    }
    for (std::uint32_t s : grid_->wide)
        if (!far(rects_[s])) visit(s, rects_[s]);
    // a filed rectangle's left edge is below INT32_MAX and its right edge above INT32_MIN
    const auto qr = std::int32_t(std::min<std::int64_t>(right, INT32_MAX - 1));
    const auto qb = std::int32_t(std::min<std::int64_t>(bottom, INT32_MAX - 1));
    const auto ql = std::int32_t(std::max<std::int64_t>(std::int64_t(r.x) - 1, INT32_MIN));
    const auto qt = std::int32_t(std::max<std::int64_t>(std::int64_t(r.y) - 1, INT32_MIN));
    const CellSpan c = cellsUnder(std::int64_t(r.x) - 1, std::int64_t(r.y) - 1, right, bottom);
    for (int row = c.r0; row <= c.r1; ++row) {
        for (int col = c.c0; col <= c.c1; ++col) {
            grid_->cells[row * kGridCols + col].forEachIn(ql, qt, qr, qb, [&](std::uint32_t s, const xuiRect& e) {
                // a rectangle over several cells is reported from the first one it shares with the search
                if (std::max(cellOf(e.x, kGridCols), c.c0) == col && std::max(cellOf(e.y, kGridRows), c.r0) == row)
                    visit(s, e);
            });
        }
    }
}

namespace {

// Same columns: the union of e and r when they overlap or touch in rows.
// The axis is picked by the caller (pos/len are y/h for the vertical merge).
bool mergeSpan(std::int32_t ePos, std::int32_t eLen, std::int32_t rPos, std::int32_t rLen, std::int32_t& outPos,
               std::int32_t& outLen) {
    const std::int32_t top = rPos;
    const std::int32_t bottom = rPos + rLen - 1;
    std::int32_t pos = ePos;
    std::int32_t len = eLen;
    if (ePos - 1 <= top && top <= ePos + eLen) {
        if (top == ePos - 1) {
            pos -= 1;
            len += 1;
        }
        if (top == ePos + eLen) len += 1;
        if (pos + len < rPos + rLen) len = rPos + rLen - pos;
    } else if (ePos - 1 <= bottom && bottom <= ePos + eLen) {
        if (bottom == ePos - 1) {
            pos -= 1;
            len += 1;
        }
        if (bottom == ePos + eLen) len += 1;
        if (rPos < pos) {
            len += pos - rPos;
            pos = rPos;
        }
    } else {
        return false;
    }
    outPos = pos;
    outLen = len;
    return true;
}

bool inside(const xuiRect& piece, const xuiRect& r) {
    return piece.x >= r.x && std::int64_t(piece.x) + piece.w <= std::int64_t(r.x) + r.w && piece.y >= r.y &&
           std::int64_t(piece.y) + piece.h <= std::int64_t(r.y) + r.h;
}

}  // namespace

xuiRectList::Fit xuiRectList::findFit(const xuiRect& r, xuiRect& merged, std::uint32_t& slot,
                                      std::vector<std::uint32_t>* overlapping) const {
    slot = kNoSlot;
    if (r.isEmpty()) return Fit::Inside;
    Fit fit = Fit::None;
    forEachNear(r, [&](std::uint32_t s, const xuiRect& e) {
        if (s >= slot) return;  // an earlier rectangle already answers
        if (!e.isEmpty() && inside(r, e)) {
            fit = Fit::Inside;
            slot = s;
            return;
        }
        if (overlapping && overlap(e, r)) overlapping->push_back(s);
        xuiRect m = e;
        const bool merges = e.x == r.x && e.w == r.w   ? mergeSpan(e.y, e.h, r.y, r.h, m.y, m.h)
                            : e.y == r.y && e.h == r.h ? mergeSpan(e.x, e.w, r.x, r.w, m.x, m.w)
                                                       : false;
        if (merges) {
            fit = Fit::Merged;
            slot = s;
            merged = m;
        }
    });
    return fit;
}

void xuiRectList::add(const xuiRect& r) {
    ensureGrid();
    // A merge removes one rectangle and inserts the grown one again, which may
    // merge further; done as a loop so long cascades need no deep recursion.
    xuiRect current = r;
    std::vector<std::uint32_t> overlapping;
    for (;;) {
        xuiRect merged;
        std::uint32_t slot = kNoSlot;
        overlapping.clear();
        switch (findFit(current, merged, slot, &overlapping)) {
            case Fit::Inside:
                return;
            case Fit::Merged:
                remove(slot);
                current = merged;
                continue;
            case Fit::None:
                break;
        }
        if (!overlapping.empty()) cutOut(current, std::move(overlapping));
        append(current);
        return;
    }
}

bool xuiRectList::tryMerge(const xuiRect& r) {
    xuiRect merged;
    std::uint32_t slot = kNoSlot;
    switch (findFit(r, merged, slot, nullptr)) {
        case Fit::Inside:
            return true;
        case Fit::Merged:
            remove(slot);
            add(merged);
            return true;
        case Fit::None:
            break;
    }
    return false;
}

void xuiRectList::addAll(const xuiRectList& source, xuiRectList& destination) {
    if (&source == &destination) {
        const xuiRectList copy = source;
        for (const xuiRect& r : copy) destination.add(r);
        return;
    }
    for (const xuiRect& r : source) destination.add(r);
}

namespace {

// First and last index of up to three bands along one axis: before r, under r, after r.
int bands(std::int32_t ePos, std::int32_t eLen, std::int32_t rPos, std::int32_t rLen, std::int32_t out[6]) {
    int n = 0;
    out[n++] = ePos;
    if (ePos < rPos && rPos < ePos + eLen) {
        out[n++] = rPos - 1;
        out[n++] = rPos;
    }
    if (ePos <= rPos + rLen - 1 && rPos + rLen < ePos + eLen) {
        out[n++] = rPos + rLen - 1;
        out[n++] = rPos + rLen;
    }
    out[n++] = ePos + eLen - 1;
    return n / 2;
}

}  // namespace

void xuiRectList::cutOut(const xuiRect& r, std::vector<std::uint32_t> hits) {
    std::sort(hits.begin(), hits.end());
    // Pieces in list order, all collected before any goes back in.
    std::vector<xuiRect> pieces;
    for (std::uint32_t s : hits) {
        const xuiRect e = rects_[s];
        remove(s);
        std::int32_t cols[6];
        std::int32_t rows[6];
        const int nc = bands(e.x, e.w, r.x, r.w, cols);
        const int nr = bands(e.y, e.h, r.y, r.h, rows);
        for (int c = 0; c < nc; ++c) {
            for (int w = 0; w < nr; ++w) {
                const xuiRect piece(cols[2 * c], rows[2 * w], cols[2 * c + 1] - cols[2 * c] + 1,
                                    rows[2 * w + 1] - rows[2 * w] + 1);
                if (!inside(piece, r)) pieces.push_back(piece);
            }
        }
    }
    for (const xuiRect& piece : pieces) add(piece);
}

xuiRectList xuiRectList::subtract(const xuiRectList& list, const xuiRect& r) {
    xuiRectList result = list;
    if (r.isEmpty()) return result;
    std::vector<std::uint32_t> hits;
    for (std::uint32_t s = 0; s < result.rects_.size(); ++s)
        if (overlap(result.rects_[s], r)) hits.push_back(s);
    result.cutOut(r, std::move(hits));
    return result;
}

void xuiRectList::offset(std::int32_t dx, std::int32_t dy) {
    std::vector<xuiRect> moved = rects();
    for (xuiRect& r : moved) {
        r.x += dx;
        r.y += dy;
    }
    replaceAll(std::move(moved));
}

void xuiRectList::clipToScreen() {
    if (onScreen_) return;
    std::vector<xuiRect> kept;
    kept.reserve(live_);
    for (xuiRect r : rects()) {
        if (r.x < 0) {
            r.w += r.x;
            r.x = 0;
        }
        if (r.y < 0) {
            r.h += r.y;
            r.y = 0;
        }
        if (std::int64_t(r.x) + r.w > xuiScreenWidth) r.w = xuiScreenWidth - r.x;
        if (std::int64_t(r.y) + r.h > xuiScreenHeight) r.h = xuiScreenHeight - r.y;
        if (r.w > 0 && r.h > 0) kept.push_back(r);
    }
    replaceAll(std::move(kept));
}

void xuiRectList::clipTo(const xuiRect& clip) {
    std::vector<xuiRect> kept;
    kept.reserve(live_);
    for (const xuiRect& r : rects()) {
        const xuiRect c = xuiRect::intersection(r, clip);
        if (!c.isEmpty()) kept.push_back(c);
    }
    replaceAll(std::move(kept));
}

xuiRectList xuiRectList::clippedCopy(const xuiRectList& list, const xuiRect& r) {
    xuiRectList copy = list;
    copy.clipTo(r);
    return copy;
}

void xuiRectList::intersectWithList(const xuiRectList& other) {
    std::vector<xuiRect> out;
    for (const xuiRect& o : other.rects()) {
        for (const xuiRect& r : rects()) {
            const xuiRect c = xuiRect::intersection(o, r);
            if (!c.isEmpty()) out.push_back(c);
        }
    }
    replaceAll(std::move(out));
}

}  // namespace kel
