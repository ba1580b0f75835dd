#include "engine/xuiRect.h"

#include <algorithm>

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

xuiRectList xuiRectList::fromRect(const xuiRect& r) {
    xuiRectList list;
    list.rects_.push_back(r);
    return list;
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

}  // namespace

xuiRectList::Fit xuiRectList::findFit(const xuiRect& r, xuiRect& merged, std::size_t& index) const {
    if (r.isEmpty()) return Fit::Inside;
    for (std::size_t i = 0; i < rects_.size(); ++i) {
        const xuiRect& e = rects_[i];
        if (!e.isEmpty() && r.x >= e.x && r.x + r.w <= e.x + e.w && r.y >= e.y && r.y + r.h <= e.y + e.h)
            return Fit::Inside;
        merged = e;
        if (e.x == r.x && e.w == r.w) {
            if (mergeSpan(e.y, e.h, r.y, r.h, merged.y, merged.h)) {
                index = i;
                return Fit::Merged;
            }
        } else if (e.y == r.y && e.h == r.h) {
            if (mergeSpan(e.x, e.w, r.x, r.w, merged.x, merged.w)) {
                index = i;
                return Fit::Merged;
            }
        }
    }
    return Fit::None;
}

void xuiRectList::add(const xuiRect& r) {
    // A merge removes one rectangle and inserts the grown one again, which may
    // merge further; done as a loop so long cascades need no deep recursion.
    xuiRect current = r;
    for (;;) {
        xuiRect merged;
        std::size_t index = 0;
        switch (findFit(current, merged, index)) {
            case Fit::Inside:
                return;
            case Fit::Merged:
                rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(index));
                current = merged;
                continue;
            case Fit::None:
                break;
        }
        // Most insertions overlap nothing: skip the copy the cut would make.
        for (const xuiRect& e : rects_) {
            if (!xuiRect::intersection(e, current).isEmpty()) {
                *this = subtract(*this, current);
                break;
            }
        }
        rects_.push_back(current);
        return;
    }
}

bool xuiRectList::tryMerge(const xuiRect& r) {
    xuiRect merged;
    std::size_t index = 0;
    switch (findFit(r, merged, index)) {
        case Fit::Inside:
            return true;
        case Fit::Merged:
            rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(index));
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

bool inside(const xuiRect& piece, const xuiRect& r) {
    return piece.x >= r.x && piece.x + piece.w <= r.x + r.w && piece.y >= r.y && piece.y + piece.h <= r.y + r.h;
}

}  // namespace

xuiRectList xuiRectList::subtract(const xuiRectList& list, const xuiRect& r) {
    xuiRectList result;
    std::vector<xuiRect> pieces;
    result.rects_.reserve(list.rects_.size());
    for (const xuiRect& e : list.rects_) {
        if (xuiRect::intersection(e, r).isEmpty()) {
            result.rects_.push_back(e);
            continue;
        }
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
    for (const xuiRect& piece : pieces) result.add(piece);
    return result;
}

void xuiRectList::offset(std::int32_t dx, std::int32_t dy) {
    for (xuiRect& r : rects_) {
        r.x += dx;
        r.y += dy;
    }
}

void xuiRectList::clipToScreen() {
    std::size_t i = 0;
    while (i < rects_.size()) {
        xuiRect& r = rects_[i];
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
        if (r.w < 0) r.w = 0;
        if (r.h < 0) r.h = 0;
        if (r.w == 0 || r.h == 0)
            rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

void xuiRectList::clipTo(const xuiRect& clip) {
    std::vector<xuiRect> kept;
    kept.reserve(rects_.size());
    for (const xuiRect& r : rects_) {
        const xuiRect c = xuiRect::intersection(r, clip);
        if (!c.isEmpty()) kept.push_back(c);
    }
    rects_ = std::move(kept);
}

xuiRectList xuiRectList::clippedCopy(const xuiRectList& list, const xuiRect& r) {
    xuiRectList copy = list;
    copy.clipTo(r);
    return copy;
}

void xuiRectList::intersectWithList(const xuiRectList& other) {
    std::vector<xuiRect> out;
    for (const xuiRect& o : other.rects_) {
        for (const xuiRect& r : rects_) {
            const xuiRect c = xuiRect::intersection(o, r);
            if (!c.isEmpty()) out.push_back(c);
        }
    }
    rects_ = std::move(out);
}

}  // namespace kel
