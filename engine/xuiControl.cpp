/*
 * Keeps a control's rectangle, reports changed areas to the document and redraws what has been
 * queued. rect_ is in the parent's space, and screen coordinates come from adding the positions of
 * the ancestor containers. A geometry change dirties the document before and after the new values
 * are stored, so both the old and the new place are redrawn. Redraw work reaches the control
 * through the addPaintRegion methods, which fill paintRegion_, and paint() then empties it by
 * calling render() for its rectangles.
 */
#include "engine/xuiControl.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/xuiContainer.h"
#include "engine/xuiDocument.h"
#include "engine/xuiRenderContext.h"

namespace kel {

// The bit is set whatever type a derived class passes in; fromNode tests it before its
// static_cast.
xuiControl::xuiControl(std::int32_t type) : xuiNode(type) { built_ |= BuiltControl; }

xuiControl::xuiControl(const xuiControl& other)
    : xuiNode(other),
      rect_(other.rect_),
      absRect_(other.absRect_),
      document_(other.document_),
      clip_(other.clip_),
      invalidationEnabled_(other.invalidationEnabled_) {
    built_ |= BuiltControl;
}

xuiControl::~xuiControl() = default;

void xuiControl::onFlagsChanged(std::uint32_t) { invalidate(); }

xuiRect xuiControl::getRect(bool absolute) {
    if (!absolute) return rect_;
    // Worked out again on every call, since an ancestor may have moved without this control being
    // told.
    absRect_ = toAbsoluteRect(rect_);
    return absRect_;
}

void xuiControl::setRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, bool notify) {
    // Must come before the store: invalidate() reads the current rectangle. Moving from x 10 to x
    // 50 dirties the area at 10 here and the area at 50 in the last call.
    invalidate();
    rect_ = xuiRect(x, y, w, h);
    if (notify) notifyRectChanged();
    invalidate();
}

void xuiControl::update(float) {}

void xuiControl::render(xuiRenderContext&) {}

bool xuiControl::handleEvent(const xuiEvent&) { return false; }

void xuiControl::onRectChanged(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}

void xuiControl::emptyHook(void*) {}

void xuiControl::invalidateRect(const xuiRect& r) {
    if (!invalidationEnabled_) return;
    // Cutting r down to the control first means a caller may pass too large a rectangle; a part
    // wholly outside ends here without a walk up the tree.
    xuiRect part = getRect(false);
    part.intersect(r);
    if (part.isEmpty()) return;
    xuiDocument* document = findDocument();
    // A wholly dirty document (as one being read is) takes nothing more: no need to convert.
    if (document == nullptr || document->wholeScreenDirty()) return;
    // With a single ancestor container at 100, 50, a part at 10, 10 sized 20 by 20 is added as
    // 110, 60 with the same size.
    document->addDirtyRect(toAbsoluteRect(part));
}

void xuiControl::invalidate() {
    if (!invalidationEnabled_) return;
    invalidateRect(getRect(false));
}

// Writes rect_ directly instead of going through the virtual setRect, so an override of setRect
// does not see this move; onRectChanged does.
void xuiControl::setPosition(std::int32_t x, std::int32_t y) {
    invalidate();
    rect_.x = x;
    rect_.y = y;
    notifyRectChanged();
    invalidate();
}

void xuiControl::setPositionFromPoint(const xuiPoint& p) { setPosition(p.x, p.y); }

void xuiControl::setSize(const xuiPoint& size) {
    invalidate();
    rect_.w = size.x;
    rect_.h = size.y;
    notifyRectChanged();
    invalidate();
}

void xuiControl::notifyRectChanged() {
    xuiNode* parent = getParent();
    if (xuiContainer* container = xuiContainer::fromNode(parent))
        container->onChildRectChanged(this, rect_.x, rect_.y, rect_.w, rect_.h);
    // rect_ is read afresh here: if the parent's handler has just moved or resized the control,
    // this hook gets the resulting values.
    onRectChanged(rect_.x, rect_.y, rect_.w, rect_.h);
}

xuiDocument* xuiControl::findDocument() {
    // The search starts at the parent, so a control without one gets null, and the cached
    // document_ becomes null too.
    xuiNode* top = getParent();
    if (top != nullptr) {
        while (top->getParent() != nullptr) top = top->getParent();
    }
    document_ = xuiDocument::fromNode(top);
    return document_;
}

xuiRect xuiControl::absoluteRectAt(const xuiPoint& offset) {
    absRect_ = xuiRect(saturatedSum(rect_.x, offset.x), saturatedSum(rect_.y, offset.y), rect_.w, rect_.h);
    return absRect_;
}

// Nodes that are not containers add nothing. The control's own position is left out, because the
// rectangles converted with this sum are already in its parent's space.
xuiPoint xuiControl::ancestorOffset() const {
    xuiPoint sum;
    for (xuiNode* n = getParent(); n != nullptr; n = n->getParent()) {
        if (xuiContainer* c = xuiContainer::fromNode(n)) {
            const xuiRect r = c->getRect(false);
            sum.x = saturatedSum(sum.x, r.x);
            sum.y = saturatedSum(sum.y, r.y);
        }
    }
    return sum;
}

xuiRect xuiControl::toAbsoluteRect(const xuiRect& r) const {
    const xuiPoint d = ancestorOffset();
    return xuiRect(saturatedSum(r.x, d.x), saturatedSum(r.y, d.y), r.w, r.h);
}

xuiRectList xuiControl::toAbsoluteRegion(const xuiRectList& list) const {
    xuiRectList copy = list;
    const xuiPoint d = ancestorOffset();
    // A zero offset would leave the copy unchanged, so the pass over the list is skipped.
    if (d.x != 0 || d.y != 0) copy.offset(d.x, d.y);
    return copy;
}

xuiRectList xuiControl::toLocalRegion(const xuiRectList& list) const {
    xuiRectList copy = list;
    const xuiPoint d = ancestorOffset();
    if (d.x != 0 || d.y != 0) copy.offset(-d.x, -d.y);
    return copy;
}

void xuiControl::addPaintRegion(const xuiRectList& list) {
    const xuiRect own = getRect(false);
    for (const xuiRect& r : list) {
        const xuiRect part = xuiRect::intersection(r, own);
        if (!part.isEmpty()) paintRegion_.add(part);
    }
}

void xuiControl::addPaintRegionFromScreen(const xuiRectList& list) { addPaintRegionFromScreen(list, ancestorOffset()); }

void xuiControl::addPaintRegionFromScreen(const xuiRectList& list, const xuiPoint& d) {
    const xuiRect own = getRect(false);
    // Each rectangle is taken by value, since it is shifted below and the caller's list must stay
    // as it was. With d.x 100, a screen x of 120 becomes 20 in the parent's space.
    for (xuiRect r : list) {
        if (d.x != 0 || d.y != 0) {
            r.x += -d.x;
            r.y += -d.y;
        }
        const xuiRect part = xuiRect::intersection(r, own);
        if (!part.isEmpty()) paintRegion_.add(part);
    }
}

void xuiControl::paint(xuiRenderContext& context) {
    // Most controls have nothing to redraw on most frames.
    if (paintRegion_.isEmpty()) return;
    // A render may add to the region, or even delete this control: take the
    // region out (what it adds is dropped at the end all the same), and stop
    // (keeping the clip stack balanced) once it is gone.
    xuiRectList region;
    region.swap(paintRegion_);
    xuiNodeGuard self(this);
    for (const xuiRect& r : region) {
        // Read once per rectangle: render() may switch clipping or delete the control, and the pop
        // below must match the push made here.
        const bool clip = clip_;
        if (clip) {
            context.pushClip();
            context.intersectClip(r);
        }
        render(context);
        if (clip) context.popClip();
        if (!self.alive()) return;
    }
    // The region's room comes back for the next frame; what the renders added goes.
    region.clear();
    paintRegion_.swap(region);
}

}  // namespace kel
