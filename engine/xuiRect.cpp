#include "engine/xuiRect.h"

namespace kel {

void xuiRect::intersect(const xuiRect&) {}
xuiRect xuiRect::intersection(const xuiRect& a, const xuiRect&) { return a; }
void xuiRect::unite(const xuiRect&) {}
xuiPoint xuiPoint::fromFloat(float fx, float fy) { return xuiPoint(static_cast<std::int32_t>(fx), static_cast<std::int32_t>(fy)); }
xuiRectList xuiRectList::fromRect(const xuiRect& r) {
    xuiRectList l;
    l.rects_.push_back(r);
    return l;
}
void xuiRectList::add(const xuiRect& r) { rects_.push_back(r); }
void xuiRectList::addAll(const xuiRectList& source, xuiRectList& destination) {
    for (const xuiRect& r : source) destination.add(r);
}
bool xuiRectList::tryMerge(const xuiRect&) { return false; }
xuiRectList xuiRectList::subtract(const xuiRectList& list, const xuiRect&) { return list; }
void xuiRectList::offset(std::int32_t, std::int32_t) {}
void xuiRectList::clipToScreen() {}
void xuiRectList::clipTo(const xuiRect&) {}
xuiRectList xuiRectList::clippedCopy(const xuiRectList& list, const xuiRect&) { return list; }
void xuiRectList::intersectWithList(const xuiRectList&) {}
xuiRectList::Fit xuiRectList::findFit(const xuiRect&, xuiRect&, std::size_t&) const { return Fit::None; }

}  // namespace kel
