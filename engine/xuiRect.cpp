#include "engine/xuiRect.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kel {

#ifdef XUI_COUNT_STEPS
#define XUI_STEP(counter) (++steps_.counter)
#define XUI_LOOK() (++looks)
#else
#define XUI_STEP(counter) ((void)0)
#define XUI_LOOK() ((void)0)
#endif

void xuiRect::unite(const xuiRect& other) {
    if (other.isEmpty()) return;
    if (isEmpty()) {
        *this = other;
        return;
    }
    // Edges in 64 bits, the size capped at the integer limit, as in intersect.
    const std::int64_t right = std::max<std::int64_t>(std::int64_t(x) + w, std::int64_t(other.x) + other.w);
    const std::int64_t bottom = std::max<std::int64_t>(std::int64_t(y) + h, std::int64_t(other.y) + other.h);
    x = std::min(x, other.x);
    y = std::min(y, other.y);
    w = static_cast<std::int32_t>(std::min<std::int64_t>(right - x, INT32_MAX));
    h = static_cast<std::int32_t>(std::min<std::int64_t>(bottom - y, INT32_MAX));
}

xuiPoint xuiPoint::fromFloat(float fx, float fy) {
    return xuiPoint(static_cast<std::int32_t>(fx), static_cast<std::int32_t>(fy));
}

namespace {

// The grid covers the screen in 64-pixel cells (finer ones file a rectangle in
// more cells and cost more than they save, even at thousands of rectangles);
// anything beyond it is filed in the border cells, so every rectangle is
// still found, only less quickly.
constexpr int kCellShift = 6;
constexpr int kGridCols = xuiScreenWidth >> kCellShift;
constexpr int kGridRows = xuiScreenHeight >> kCellShift;
constexpr int kCells = kGridCols * kGridRows;
// Rectangles spanning more cells than this are looked at by every search.
constexpr std::int64_t kWideCells = 64;
// Filed rectangles keep their edges in 16 bits: those reaching past these
// bounds are looked at by every search too (dirty lists stay near the screen).
constexpr std::int64_t kFiledMin = -32000;
constexpr std::int64_t kFiledMax = 32000;
// Shorter lists are searched straight through.
constexpr std::size_t kGridFrom = 24;
// Gaps left by removed rectangles are closed once they outnumber the rest
// three times over: closing them renumbers the whole grid.
constexpr std::size_t kSlack = 64;
constexpr std::uint32_t kNoEntry = 0xffffffffu;

struct CellSpan {
    int c0, c1, r0, r1;
};

int clampTo(std::int64_t c, int n) { return std::uint64_t(c) < std::uint64_t(n) ? int(c) : c < 0 ? 0 : n - 1; }
int cellCol(std::int64_t x) { return clampTo(x >> kCellShift, kGridCols); }
int cellRow(std::int64_t y) { return clampTo(y >> kCellShift, kGridRows); }
int cellAt(std::int64_t x, std::int64_t y) { return cellRow(y) * kGridCols + cellCol(x); }

// Cells under the pixels x0..x1, y0..y1 (inclusive).
CellSpan cellsUnder(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
    return {cellCol(x0), cellCol(x1), cellRow(y0), cellRow(y1)};
}

// Where e is filed: false for the wide ones (empty, over many cells, or with
// edges past the filed bounds).
bool filedIn(const xuiRect& e, CellSpan& span) {
    if (e.isEmpty() || e.x < kFiledMin || e.y < kFiledMin || std::int64_t(e.x) + e.w > kFiledMax ||
        std::int64_t(e.y) + e.h > kFiledMax)
        return false;
    span = cellsUnder(e.x, e.y, e.x + e.w - 1, e.y + e.h - 1);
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

// Non-empty, and the pixels just outside every edge have 32-bit coordinates.
bool roomAround(const xuiRect& r) {
    return !r.isEmpty() && r.x > INT32_MIN && r.y > INT32_MIN && std::int64_t(r.x) + r.w <= INT32_MAX &&
           std::int64_t(r.y) + r.h <= INT32_MAX;
}

void dropSlot(std::vector<std::uint32_t>& slots, std::uint32_t slot) {
    const auto it = std::find(slots.begin(), slots.end(), slot);
    if (it == slots.end()) return;
    *it = slots.back();
    slots.pop_back();
}

// A search edge in 16 bits: filed edges lie well inside that range, so
// comparing with the saturated value answers as the exact one would.
std::int16_t edge16(std::int64_t v) { return std::int16_t(std::clamp<std::int64_t>(v, INT16_MIN, INT16_MAX)); }

// Eight filed rectangles, each edge in its own run so a search tests eight at
// once; the edges fill one cache line (the slots are kept apart).
constexpr std::uint32_t kPlaces = 8;
struct alignas(64) Block {
    std::int16_t left[kPlaces], top[kPlaces], right[kPlaces], bottom[kPlaces];

    xuiRect rect(unsigned i) const { return {left[i], top[i], right[i] - left[i], bottom[i] - top[i]}; }
};

// Block tests, their values spread once per search: which of a block's
// places hold what is looked for, as bits.
#if defined(__SSE2__)
using Lanes = __m128i;
inline Lanes spread(std::int16_t v) { return _mm_set1_epi16(v); }

// A block's four edge runs in registers.
struct BlockEdges {
    __m128i l, t, r, d;
    explicit BlockEdges(const Block& b)
        : l(_mm_load_si128(reinterpret_cast<const __m128i*>(b.left))),
          t(_mm_load_si128(reinterpret_cast<const __m128i*>(b.top))),
          r(_mm_load_si128(reinterpret_cast<const __m128i*>(b.right))),
          d(_mm_load_si128(reinterpret_cast<const __m128i*>(b.bottom))) {}
};

// The places whose lanes are set, as bits.
inline unsigned placesOf(__m128i lanes) {
    return unsigned(_mm_movemask_epi8(_mm_packs_epi16(lanes, _mm_setzero_si128())));
}
#else
using Lanes = std::int16_t;
inline Lanes spread(std::int16_t v) { return v; }
#endif

// Rectangles reaching into left..right, top..bottom (inclusive).
struct Reaching {
    Lanes left, top, right, bottom;

    Reaching(std::int16_t l, std::int16_t t, std::int16_t r, std::int16_t b)
        : left(spread(l)), top(spread(t)), right(spread(r)), bottom(spread(b)) {}

    unsigned in(const Block& b) const {
#if defined(__SSE2__)
        // left' <= right as !(left' > right); right' > left; the same for rows
        const BlockEdges e(b);
        const __m128i out = _mm_or_si128(_mm_cmpgt_epi16(e.l, right), _mm_cmpgt_epi16(e.t, bottom));
        return placesOf(_mm_andnot_si128(out, _mm_and_si128(_mm_cmpgt_epi16(e.r, left), _mm_cmpgt_epi16(e.d, top))));
#else
        unsigned hits = 0;
        for (unsigned i = 0; i < kPlaces; ++i)
            hits |= unsigned(b.left[i] <= right && b.right[i] > left && b.top[i] <= bottom && b.bottom[i] > top) << i;
        return hits;
#endif
    }
};

// Rectangles lined up with and touching the one with edges x0, y0, x1, y1
// (right and bottom outside): over its columns ending at y0 or starting at
// y1, or over its rows ending at x0 or starting at x1.
struct LinedUp {
    Lanes x0, y0, x1, y1;

    LinedUp(std::int16_t l, std::int16_t t, std::int16_t r, std::int16_t b)
        : x0(spread(l)), y0(spread(t)), x1(spread(r)), y1(spread(b)) {}

    unsigned in(const Block& b) const {
#if defined(__SSE2__)
        const BlockEdges e(b);
        const __m128i cols = _mm_and_si128(_mm_cmpeq_epi16(e.l, x0), _mm_cmpeq_epi16(e.r, x1));
        const __m128i rows = _mm_and_si128(_mm_cmpeq_epi16(e.t, y0), _mm_cmpeq_epi16(e.d, y1));
        const __m128i vertical = _mm_and_si128(cols, _mm_or_si128(_mm_cmpeq_epi16(e.d, y0), _mm_cmpeq_epi16(e.t, y1)));
        const __m128i horizontal = _mm_and_si128(rows, _mm_or_si128(_mm_cmpeq_epi16(e.r, x0), _mm_cmpeq_epi16(e.l, x1)));
        return placesOf(_mm_or_si128(vertical, horizontal));
#else
        unsigned hits = 0;
        for (unsigned i = 0; i < kPlaces; ++i) {
            const bool cols = b.left[i] == x0 && b.right[i] == x1, rows = b.top[i] == y0 && b.bottom[i] == y1;
            hits |= unsigned((cols && (b.bottom[i] == y0 || b.top[i] == y1)) ||
                             (rows && (b.right[i] == x0 || b.left[i] == x1)))
                    << i;
        }
        return hits;
#endif
    }
};

// The first n places of a block, as bits.
unsigned placesUsed(std::uint32_t n) { return n >= kPlaces ? 0xffu : (1u << n) - 1; }

}  // namespace

// Each cell keeps its rectangles in a run of whole blocks, contiguous in one
// shared pool, and their slots in the same places of a parallel pool. Cell i
// starts with block i; a full run moves to one twice its size and leaves its
// room to the next cell that grows to it. A block is cleared when a cell
// first writes to it, so a new grid costs little and no search reads an unset
// place; places past a cell's count are never reported. A rectangle leaving
// a cell is replaced by the cell's last one.
struct xuiRectList::Grid {
    struct Cell {
        std::uint32_t first;  // block
        std::uint32_t count;  // rectangles
        std::uint32_t room;   // blocks, a power of two
    };
    Cell cells[kCells];
    std::unique_ptr<Block[]> blocks{new Block[kCells]};
    std::unique_ptr<std::uint32_t[]> slots{new std::uint32_t[kCells * kPlaces]};
    std::uint32_t used = kCells;  // blocks handed out
    std::uint32_t room = kCells;  // blocks allocated
    // Released runs of 1 << k blocks, each naming the next in its first slot.
    std::uint32_t freeRuns[32];
    std::vector<std::uint32_t> wide;
    mutable std::uint64_t looks = 0;  // blocks tested, where steps are counted

    Grid() {
        for (std::uint32_t i = 0; i < used; ++i) cells[i] = {i, 0, 1};
        std::fill(std::begin(freeRuns), std::end(freeRuns), kNoEntry);
    }

    void insert(std::uint32_t slot, const xuiRect& e) {
        CellSpan s;
        if (!filedIn(e, s)) {
            wide.push_back(slot);
            return;
        }
        for (int row = s.r0; row <= s.r1; ++row)
            for (int col = s.c0; col <= s.c1; ++col) file(cells[row * kGridCols + col], e, slot);
    }

    // A place in a cell, as searches report it: the cell in the low byte.
    static_assert(kCells <= 256);
    static std::uint32_t placeAt(int cell, std::uint32_t i) {
        return i < (1u << 24) ? i << 8 | std::uint32_t(cell) : xuiRectList::kNoPlace;
    }

    // Takes e out of its cells; hint, when it still holds slot, saves looking
    // for it in that cell.
    void erase(std::uint32_t slot, const xuiRect& e, std::uint32_t hint) {
        CellSpan s;
        if (!filedIn(e, s)) {
            dropSlot(wide, slot);
            return;
        }
        const int hintCell = hint == xuiRectList::kNoPlace ? -1 : int(hint & 0xffu);
        const std::uint32_t hintIndex = hint >> 8;
        for (int row = s.r0; row <= s.r1; ++row) {
            for (int col = s.c0; col <= s.c1; ++col) {
                const int cell = row * kGridCols + col;
                Cell& c = cells[cell];
                const std::uint32_t* const run = &slots[std::size_t(c.first) * kPlaces];
                const std::uint32_t i = cell == hintCell && hintIndex < c.count && run[hintIndex] == slot
                                            ? hintIndex
                                            : placeOf(run, c.count, slot);
                if (i < c.count) unfile(c, i);
            }
        }
    }

    void renumber(const std::vector<std::uint32_t>& to) {
        for (const Cell& c : cells)
            for (std::uint32_t i = 0, at = c.first * kPlaces; i < c.count; ++i) slots[at + i] = to[slots[at + i]];
        for (std::uint32_t& slot : wide) slot = to[slot];
    }

    // Calls visit(slot, rectangle, place) for those of a cell that test passes
    // (a Reaching or a LinedUp).
    template <class Test, class Visit>
    void forEachIn(int cell, const Test& test, Visit&& visit) const {
        const Cell& c = cells[cell];
        const Block* const pool = blocks.get();
        const std::uint32_t* const slotPool = slots.get();
        const Block* b = pool + c.first;
        for (std::uint32_t n = c.count; n != 0; ++b) {
            XUI_LOOK();
            unsigned hits = test.in(*b) & placesUsed(n);
            while (hits != 0) {
                const unsigned i = unsigned(__builtin_ctz(hits));
                hits &= hits - 1;
                const std::uint32_t at = std::uint32_t(b - pool) * kPlaces + i;
                visit(slotPool[at], b->rect(i), placeAt(cell, at - c.first * kPlaces));
            }
            n -= std::min(n, kPlaces);
        }
    }

private:
    std::uint32_t takeRun(unsigned k) {
        if (freeRuns[k] != kNoEntry) {
            const std::uint32_t first = freeRuns[k];
            freeRuns[k] = slots[std::size_t(first) * kPlaces];
            return first;
        }
        const std::uint32_t first = used;
        used += std::uint32_t(1) << k;
        if (used > room) {
            const std::uint32_t grown = std::max(used, room * 2);
            std::unique_ptr<Block[]> b(new Block[grown]);
            std::unique_ptr<std::uint32_t[]> s(new std::uint32_t[std::size_t(grown) * kPlaces]);
            std::copy_n(blocks.get(), first, b.get());
            std::copy_n(slots.get(), std::size_t(first) * kPlaces, s.get());
            blocks = std::move(b);
            slots = std::move(s);
            room = grown;
        }
        return first;
    }

    void grow(Cell& c) {
        const unsigned k = unsigned(__builtin_ctz(c.room)) + 1;
        const std::uint32_t first = takeRun(k);
        std::copy_n(&blocks[c.first], c.room, &blocks[first]);
        std::copy_n(&slots[std::size_t(c.first) * kPlaces], c.count, &slots[std::size_t(first) * kPlaces]);
        slots[std::size_t(c.first) * kPlaces] = freeRuns[k - 1];
        freeRuns[k - 1] = c.first;
        c.first = first;
        c.room *= 2;
    }

    void file(Cell& c, const xuiRect& e, std::uint32_t slot) {
        if (c.count == c.room * kPlaces) grow(c);
        const std::size_t at = std::size_t(c.first) * kPlaces + c.count;
        const std::uint32_t i = c.count++ % kPlaces;
        Block& b = blocks[at / kPlaces];
        if (i == 0) {
            b = Block{};
            std::fill_n(&slots[at], kPlaces, 0u);
        }
        b.left[i] = std::int16_t(e.x);
        b.top[i] = std::int16_t(e.y);
        b.right[i] = std::int16_t(e.x + e.w);
        b.bottom[i] = std::int16_t(e.y + e.h);
        slots[at] = slot;
    }

    // Takes out the rectangle in place i of c: the cell's last one moves there.
    void unfile(Cell& c, std::uint32_t i) {
        const std::size_t base = std::size_t(c.first) * kPlaces;
        const std::size_t from = base + --c.count, to = base + i;
        Block& t = blocks[to / kPlaces];
        const Block& f = blocks[from / kPlaces];
        const std::size_t ti = to % kPlaces, fi = from % kPlaces;
        t.left[ti] = f.left[fi], t.top[ti] = f.top[fi], t.right[ti] = f.right[fi], t.bottom[ti] = f.bottom[fi];
        slots[to] = slots[from];
    }

    // Where slot is among the first n of run; n when it is not. The run's
    // started blocks are whole, so it is read four at a time.
    static std::uint32_t placeOf(const std::uint32_t* run, std::uint32_t n, std::uint32_t slot) {
#if defined(__SSE2__)
        const __m128i want = _mm_set1_epi32(std::int32_t(slot));
        for (std::uint32_t i = 0; i < n; i += 4) {
            const __m128i eq = _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(run + i)), want);
            const unsigned hits = unsigned(_mm_movemask_ps(_mm_castsi128_ps(eq)));
            if (hits != 0) return std::min(n, i + unsigned(__builtin_ctz(hits)));
        }
        return n;
#else
        std::uint32_t i = 0;
        while (i < n && run[i] != slot) ++i;
        return i;
#endif
    }
};

xuiRectList::xuiRectList(const xuiRectList& other)
    : rects_(other.rects()), live_(rects_.size()), onScreen_(other.onScreen_), disjoint_(other.disjoint_) {}

xuiRectList::xuiRectList(xuiRectList&& other) noexcept
    : rects_(std::move(other.rects_)), gone_(std::move(other.gone_)), live_(other.live_),
      onScreen_(other.onScreen_), disjoint_(other.disjoint_), grid_(std::move(other.grid_)) {
    other.clear();
}

xuiRectList& xuiRectList::operator=(const xuiRectList& other) {
    if (this != &other) replaceAll(other.rects(), other.disjoint_);
    return *this;
}

xuiRectList& xuiRectList::operator=(xuiRectList&& other) noexcept {
    if (this != &other) {
        rects_ = std::move(other.rects_);
        gone_ = std::move(other.gone_);
        live_ = other.live_;
        onScreen_ = other.onScreen_;
        disjoint_ = other.disjoint_;
        grid_ = std::move(other.grid_);
        other.clear();
    }
    return *this;
}

void xuiRectList::swap(xuiRectList& other) noexcept {
    rects_.swap(other.rects_);
    gone_.swap(other.gone_);
    std::swap(live_, other.live_);
    std::swap(onScreen_, other.onScreen_);
    std::swap(disjoint_, other.disjoint_);
    grid_.swap(other.grid_);
    std::swap(steps_, other.steps_);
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
    disjoint_ = true;
    grid_.reset();
}

void xuiRectList::replaceAll(std::vector<xuiRect> rects, bool disjoint) {
    rects_ = std::move(rects);
    gone_.clear();
    live_ = rects_.size();
    onScreen_ = std::all_of(rects_.begin(), rects_.end(), onScreen);
    disjoint_ = disjoint && std::all_of(rects_.begin(), rects_.end(), roomAround);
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
    if (rects_.size() - live_ > 3 * live_ + kSlack) settle();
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
    disjoint_ = disjoint_ && roomAround(r);
    if (grid_) grid_->insert(slot, r);
}

void xuiRectList::remove(Found found) {
    XUI_STEP(removals);
    const std::uint32_t slot = found.slot;
    --live_;
    if (!grid_) {
        // a short list closes up at once: the later slots move down one
        rects_.erase(rects_.begin() + std::ptrdiff_t(slot));
        return;
    }
    grid_->erase(slot, rects_[slot], found.place);
    if (gone_.empty()) gone_.assign(rects_.size(), 0);
    gone_[slot] = 1;
}

// The rectangles that may touch r (within one pixel around it: those can
// merge with it), each once, with their slots and places; empty ones always.
template <class Visit>
void xuiRectList::forEachNear(const xuiRect& r, Visit&& visit) const {
    const std::int64_t right = std::int64_t(r.x) + r.w, bottom = std::int64_t(r.y) + r.h;
    const auto far = [&](const xuiRect& e) {
        return !e.isEmpty() &&
               (e.x > right || std::int64_t(e.x) + e.w < r.x || e.y > bottom || std::int64_t(e.y) + e.h < r.y);
    };
    if (!grid_) {
        for (std::uint32_t s = 0; s < rects_.size(); ++s)
            if (!far(rects_[s])) visit(s, rects_[s], kNoPlace);
        return;
    }
    for (std::uint32_t s : grid_->wide)
        if (!far(rects_[s])) visit(s, rects_[s], kNoPlace);
    const Reaching near(edge16(std::int64_t(r.x) - 1), edge16(std::int64_t(r.y) - 1), edge16(right), edge16(bottom));
    const CellSpan c = cellsUnder(std::int64_t(r.x) - 1, std::int64_t(r.y) - 1, right, bottom);
    // A rectangle over several cells is reported from the first one it shares
    // with the search: past the search's first column (row), only from the
    // cell holding its left (top) edge, which no filed rectangle is left of.
    for (int row = c.r0; row <= c.r1; ++row) {
        const std::int32_t top = row == c.r0 ? INT32_MIN : row << kCellShift;
        for (int col = c.c0; col <= c.c1; ++col) {
            const std::int32_t left = col == c.c0 ? INT32_MIN : col << kCellShift;
            grid_->forEachIn(row * kGridCols + col, near, [&](std::uint32_t s, const xuiRect& e, std::uint32_t place) {
                if (e.x >= left && e.y >= top) visit(s, e, place);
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

xuiRectList::Fit xuiRectList::findFit(const xuiRect& r, xuiRect& merged, Found& found,
                                      std::vector<Found>* overlapping) const {
    found = Found();
    if (r.isEmpty()) return Fit::Inside;
    XUI_STEP(searches);
    Fit fit = Fit::None;
    forEachNear(r, [&](std::uint32_t s, const xuiRect& e, std::uint32_t place) {
        if (s >= found.slot) return;  // an earlier rectangle already answers
        if (!e.isEmpty() && inside(r, e)) {
            fit = Fit::Inside;
            found = {s, place};
            return;
        }
        if (overlapping && overlap(e, r)) overlapping->push_back({s, place});
        xuiRect m = e;
        const bool merges = e.x == r.x && e.w == r.w   ? mergeSpan(e.y, e.h, r.y, r.h, m.y, m.h)
                            : e.y == r.y && e.h == r.h ? mergeSpan(e.x, e.w, r.x, r.w, m.x, m.w)
                                                       : false;
        if (merges) {
            fit = Fit::Merged;
            found = {s, place};
            merged = m;
        }
    });
    return fit;
}

bool xuiRectList::findNeighbour(const xuiRect& r, xuiRect& merged, Found& found) const {
    XUI_STEP(searches);
    found = Found();
    const auto take = [&](std::uint32_t s, const xuiRect& e, std::uint32_t place) {
        if (s >= found.slot) return;
        found = {s, place};
        merged = e;
        merged.unite(r);
    };
    // A lined-up rectangle touching r holds the pixel above, below, left or
    // right of r's top left corner or beyond its far edges, so it is filed in
    // that pixel's cell; one scan of each such cell finds all four kinds.
    const std::int32_t right = r.x + r.w, bottom = r.y + r.h;  // r has room around it
    const xuiPoint probes[4] = {{r.x, r.y - 1}, {r.x, bottom}, {r.x - 1, r.y}, {right, r.y}};
    int cells[4];
    int n = 0;
    for (const xuiPoint& p : probes) {
        const int cell = cellAt(p.x, p.y);
        if (std::find(cells, cells + n, cell) == cells + n) cells[n++] = cell;
    }
    const LinedUp test(edge16(r.x), edge16(r.y), edge16(right), edge16(bottom));
    for (int k = 0; k < n; ++k) grid_->forEachIn(cells[k], test, take);
    for (std::uint32_t s : grid_->wide) {
        const xuiRect& e = rects_[s];
        const bool touches = e.x == r.x && e.w == r.w ? e.y + e.h == r.y || r.y + r.h == e.y
                             : e.y == r.y && e.h == r.h ? e.x + e.w == r.x || r.x + r.w == e.x
                                                        : false;
        if (touches) take(s, e, kNoPlace);
    }
    return found.slot != kNoSlot;
}

void xuiRectList::addApart(const xuiRect& r) {
    // lined-up rectangles meet edge to edge, so each merge is a plain union
    xuiRect current = r;
    xuiRect merged;
    Found found;
    while (findNeighbour(current, merged, found)) {
        XUI_STEP(merges);
        remove(found);
        current = merged;
    }
    append(current);
}

void xuiRectList::add(const xuiRect& r) {
    addOne(r);
#ifdef XUI_COUNT_STEPS
    if (grid_) {
        steps_.looks += grid_->looks;
        grid_->looks = 0;
    }
#endif
}

void xuiRectList::addOne(const xuiRect& r) {
    ensureGrid();
    // A merge removes one rectangle and inserts the grown one again, which may
    // merge further; done as a loop so long cascades need no deep recursion.
    xuiRect current = r;
    const std::size_t first = hits_.size();
    for (;;) {
        xuiRect merged;
        Found found;
        hits_.resize(first);
        switch (findFit(current, merged, found, &hits_)) {
            case Fit::Inside:
                hits_.resize(first);
                return;
            case Fit::Merged:
                XUI_STEP(merges);
                remove(found);
                current = merged;
                continue;
            case Fit::None:
                break;
        }
        if (hits_.size() > first) cutOut(current, first);
        append(current);
        return;
    }
}

bool xuiRectList::tryMerge(const xuiRect& r) {
    xuiRect merged;
    Found found;
    switch (findFit(r, merged, found, nullptr)) {
        case Fit::Inside:
            return true;
        case Fit::Merged:
            XUI_STEP(merges);
            remove(found);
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

void xuiRectList::cutOut(const xuiRect& r, std::size_t first) {
    std::sort(hits_.begin() + std::ptrdiff_t(first), hits_.end(),
              [](const Found& a, const Found& b) { return a.slot < b.slot; });
    // Pieces in list order, all collected before any goes back in.
    const std::size_t firstPiece = pieces_.size();
    for (std::size_t k = first; k < hits_.size(); ++k) {
        Found hit = hits_[k];
        if (!grid_) hit.slot -= std::uint32_t(k - first);  // those before it have closed up
        const xuiRect e = rects_[hit.slot];
        remove(hit);
        std::int32_t cols[6];
        std::int32_t rows[6];
        const int nc = bands(e.x, e.w, r.x, r.w, cols);
        const int nr = bands(e.y, e.h, r.y, r.h, rows);
        for (int c = 0; c < nc; ++c) {
            for (int w = 0; w < nr; ++w) {
                const xuiRect piece(cols[2 * c], rows[2 * w], cols[2 * c + 1] - cols[2 * c] + 1,
                                    rows[2 * w + 1] - rows[2 * w] + 1);
                if (!inside(piece, r)) {
                    XUI_STEP(cuts);
                    pieces_.push_back(piece);
                }
            }
        }
    }
    hits_.resize(first);
    const std::size_t lastPiece = pieces_.size();
    // In a disjoint list a piece overlaps nothing; it only meets rectangles that line up with it.
    const bool apart = disjoint_ && grid_;
    for (std::size_t k = firstPiece; k < lastPiece; ++k) {
        const xuiRect piece = pieces_[k];
        if (apart)
            addApart(piece);
        else
            add(piece);
    }
    pieces_.resize(firstPiece);
}

xuiRectList xuiRectList::subtract(const xuiRectList& list, const xuiRect& r) {
    xuiRectList result = list;
    if (r.isEmpty()) return result;
    for (std::uint32_t s = 0; s < result.rects_.size(); ++s)
        if (overlap(result.rects_[s], r)) result.hits_.push_back({s, kNoPlace});
    if (!result.hits_.empty()) result.cutOut(r, 0);
    return result;
}

void xuiRectList::offset(std::int32_t dx, std::int32_t dy) {
    std::vector<xuiRect> moved = rects();
    for (xuiRect& r : moved) {
        r.x += dx;
        r.y += dy;
    }
    replaceAll(std::move(moved), disjoint_);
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
    replaceAll(std::move(kept), disjoint_);
}

void xuiRectList::clipTo(const xuiRect& clip) {
    std::vector<xuiRect> kept;
    kept.reserve(live_);
    for (const xuiRect& r : rects()) {
        const xuiRect c = xuiRect::intersection(r, clip);
        if (!c.isEmpty()) kept.push_back(c);
    }
    replaceAll(std::move(kept), disjoint_);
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
    // overlaps of two disjoint lists' rectangles are disjoint too
    replaceAll(std::move(out), disjoint_ && other.disjoint_);
}

}  // namespace kel
