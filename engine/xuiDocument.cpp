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
    boundsKnown_ = false;
    dirty_.add(xuiRect::intersection(r, kScreen));
    dirty_.clipToScreen();
}

void xuiDocument::addDirtyRects(const xuiRectList& list) {
    if (&list == &dirty_) return;  // every one of its rectangles is already in
    boundsKnown_ = false;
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

bool xuiDocument::dirtyRectsMiss(const xuiRect& r) const {
    if (!boundsKnown_) {
        // Every rectangle of the list lies on the screen, so the union cannot overflow.
        xuiRect b;
        for (const xuiRect& d : dirty_) b.unite(d);
        bounds_ = b;
        boundsKnown_ = true;
    }
    // A rectangle of the list to one side of r only if the union is: a miss
    // here is a miss for each; anything else is looked at one by one.
    if (bounds_.isEmpty() || misses(bounds_, r)) return true;
    for (const xuiRect& d : dirty_) {
        if (!misses(d, r) && !xuiRect::intersection(d, r).isEmpty()) return false;
    }
    return true;
}

xuiRectList xuiDocument::dirtyRectsWithin(const xuiRect& r) const {
    xuiRectList out;
    const std::int64_t right = std::int64_t(r.x) + r.w, bottom = std::int64_t(r.y) + r.h;
    for (const xuiRect& d : dirty_) {
        // most of the list misses most controls
        if (d.x >= right || d.y >= bottom || std::int64_t(d.x) + d.w <= r.x || std::int64_t(d.y) + d.h <= r.y) continue;
        const xuiRect part = xuiRect::intersection(d, r);
        if (!part.isEmpty()) out.add(part);
    }
    return out;
}

}  // namespace kel
