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

void xuiDocument::addDirtyRect(const xuiRect& r) {
    dirty_.add(xuiRect::intersection(r, kScreen));
    dirty_.clipToScreen();
}

void xuiDocument::addDirtyRects(const xuiRectList& list) {
    const xuiRectList clipped = xuiRectList::clippedCopy(list, kScreen);
    for (const xuiRect& r : clipped) dirty_.add(r);
    dirty_.clipToScreen();
}

void xuiDocument::invalidateAll() { addDirtyRect(kScreen); }

xuiRectList xuiDocument::dirtyRectsWithin(const xuiRect& r) const {
    xuiRectList out;
    for (const xuiRect& d : dirty_) out.add(xuiRect::intersection(d, r));
    return out;
}

}  // namespace kel
