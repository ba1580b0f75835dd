#include "engine/xuiDocument.h"

namespace kel {

namespace {
constexpr xuiRect kScreen(0, 0, xuiScreenWidth, xuiScreenHeight);
}

xuiDocument::xuiDocument() : xuiGroup(xuiNodeType::Document) { built_ |= BuiltDocument; }

xuiDocument::~xuiDocument() {
    for (auto& child : children_) child.reset();
    children_.clear();
}

bool xuiDocument::wholeScreenDirty() const { return dirty_.size() == 1 && dirty_[0] == kScreen; }

void xuiDocument::addDirtyRect(const xuiRect& r) {
    if (wholeScreenDirty()) return;
    if (inputLog_) inputLog_->push_back(xuiRect::intersection(r, kScreen));
    changed();
    dirty_.add(xuiRect::intersection(r, kScreen));
    dirty_.clipToScreen();
}

void xuiDocument::addDirtyRects(const xuiRectList& list) {
    if (&list == &dirty_) return;  // every one of its rectangles is already in
    changed();
    // Clipped one by one: add() passes over the parts that fall off the screen.
    for (const xuiRect& r : list) {
        if (inputLog_) inputLog_->push_back(xuiRect::intersection(r, kScreen));
        dirty_.add(xuiRect::intersection(r, kScreen));
    }
    dirty_.clipToScreen();
}

void xuiDocument::invalidateAll() { addDirtyRect(kScreen); }

namespace {

// The test of dirtyRectsWithin: d lies wholly to one side of r.
bool misses(const xuiRect& d, const xuiRect& r) {
    const std::int64_t right = std::int64_t(r.x) + r.w, bottom = std::int64_t(r.y) + r.h;
    return d.x >= right || d.y >= bottom || std::int64_t(d.x) + d.w <= r.x || std::int64_t(d.y) + d.h <= r.y;
}

}  // namespace

const xuiRect& xuiDocument::bounds() const {
    if (!boundsKnown_) {
        // Every rectangle of the list lies on the screen, so the union cannot overflow.
        xuiRect b;
        for (const xuiRect& d : dirty_) b.unite(d);
        bounds_ = b;
        boundsKnown_ = true;
    }
    return bounds_;
}

bool xuiDocument::dirtyRectsMiss(const xuiRect& r) const {
    // A rectangle of the list to one side of r only if the union is: a miss
    // here is a miss for each; anything else is looked at one by one.
    const xuiRect& b = bounds();
    if (b.isEmpty() || misses(b, r)) return true;
    for (const xuiRect& d : dirty_) {
        if (!misses(d, r) && !xuiRect::intersection(d, r).isEmpty()) return false;
    }
    return true;
}

const xuiRectList& xuiDocument::dirtyRectsWithin(const xuiRect& r, xuiRectList& room) const {
    const xuiRect& b = bounds();
    const bool holds = !b.isEmpty() && r.x <= b.x && r.y <= b.y && std::int64_t(r.x) + r.w >= std::int64_t(b.x) + b.w &&
                       std::int64_t(r.y) + r.h >= std::int64_t(b.y) + b.h;
    if (!holds) {
        fillDirtyRectsWithin(r, room);
        return room;
    }
    // Each rectangle lies inside r, so each part is the rectangle itself:
    // the same for every such r.
    if (!wholeKnown_) {
        whole_ = dirtyRectsWithin(b);
        wholeKnown_ = true;
    }
    return whole_;
}

xuiRectList xuiDocument::dirtyRectsWithin(const xuiRect& r) const {
    xuiRectList out;
    fillDirtyRectsWithin(r, out);
    return out;
}

void xuiDocument::fillDirtyRectsWithin(const xuiRect& r, xuiRectList& out) const {
    out.clear();
    const std::int64_t right = std::int64_t(r.x) + r.w, bottom = std::int64_t(r.y) + r.h;
    for (const xuiRect& d : dirty_) {
        // most of the list misses most controls
        if (d.x >= right || d.y >= bottom || std::int64_t(d.x) + d.w <= r.x || std::int64_t(d.y) + d.h <= r.y) continue;
        const xuiRect part = xuiRect::intersection(d, r);
        if (!part.isEmpty()) out.add(part);
    }
}

}  // namespace kel
