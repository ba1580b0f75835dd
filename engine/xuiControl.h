// A node with a rectangle in its parent's space: it updates, draws itself,
// handles input and reports the parts of itself that must be redrawn.
#pragma once

#include <climits>
#include <cstdint>

#include "engine/xuiNode.h"
#include "engine/xuiRect.h"

namespace kel {

class xuiDocument;
class xuiEvent;
class xuiRenderContext;

class xuiControl : public xuiNode {
public:
    explicit xuiControl(std::int32_t type = xuiNodeType::Control);
    // Takes rectangle, absolute rectangle, document, clip and invalidation
    // enabled; the paint region starts empty.
    xuiControl(const xuiControl& other);
    xuiControl& operator=(const xuiControl&) = delete;
    ~xuiControl() override;

    // The node as a control when it answers isA(2) and is one; else null.
    static xuiControl* fromNode(xuiNode* node) {
        return node != nullptr && node->builtAs(BuiltControl) && node->isA(xuiNodeType::Control)
                   ? static_cast<xuiControl*>(node)
                   : nullptr;
    }

    // Invalidates the whole control; the word is not looked at.
    void onFlagsChanged(std::uint32_t flags) override;

    // false: in the parent's space; true: moved by every ancestor container
    // (kept in the absolute cache). The drawing walk reckons the absolute
    // rectangle itself for the control's and the container's own answers: a
    // class answering something else sets BorrowedRect, as the use does.
    virtual xuiRect getRect(bool absolute);
    // Invalidates the old rectangle, stores, notifies (when asked), invalidates the new.
    virtual void setRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, bool notify);
    virtual void update(float dt);
    // Draws in the parent's space; called once per paint rectangle.
    virtual void render(xuiRenderContext& context);
    // True when the event is consumed.
    virtual bool handleEvent(const xuiEvent& event);
    virtual void onRectChanged(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);
    virtual void emptyHook(void* unused);

    // Dirties the part of r (parent's space) inside the control in its document.
    void invalidateRect(const xuiRect& r);
    void invalidate();

    void setPosition(std::int32_t x, std::int32_t y);
    void setPositionFromPoint(const xuiPoint& p);
    void setSize(const xuiPoint& size);
    xuiPoint getSize() const { return xuiPoint(rect_.w, rect_.h); }

    // Tells the parent container (onChildRectChanged), then onRectChanged.
    void notifyRectChanged();
    // The document at the top of the tree, or null; refreshes the cache.
    xuiDocument* findDocument();

    xuiRect toAbsoluteRect(const xuiRect& r) const;
    xuiRectList toAbsoluteRegion(const xuiRectList& list) const;
    xuiRectList toLocalRegion(const xuiRectList& list) const;

    // Merges the parts of list (parent's space) inside the control into the paint region.
    void addPaintRegion(const xuiRectList& list);
    // addPaintRegion(toLocalRegion(list)) without the copy in between (list on the screen).
    void addPaintRegionFromScreen(const xuiRectList& list);
    // The same for a control whose ancestors are known to sum to offset.
    void addPaintRegionFromScreen(const xuiRectList& list, const xuiPoint& offset);

    // The rectangle as stored, asking nothing (getRect(false) of a plain control).
    const xuiRect& storedRect() const { return rect_; }
    // getRect(true) of a plain control whose ancestors are known to sum to offset.
    xuiRect absoluteRectAt(const xuiPoint& offset);
    // What toAbsoluteRect and ancestorOffset add: offsets from data may be
    // anything, so sums stop at the integer limits.
    static std::int32_t saturatedSum(std::int32_t a, std::int32_t b) {
        const std::int64_t s = std::int64_t(a) + b;
        return s > INT32_MAX ? INT32_MAX : s < INT32_MIN ? INT32_MIN : static_cast<std::int32_t>(s);
    }
    xuiRectList getPaintRegion() const { return paintRegion_; }
    const xuiRectList& paintRegion() const { return paintRegion_; }
    void clearPaintRegion() { paintRegion_.clear(); }
    // render once per paint rectangle (clipped to it when clip is on), then empties the region.
    void paint(xuiRenderContext& context);

    bool getClip() const { return clip_; }
    void setClip(bool clip) { clip_ = clip; }
    bool getInvalidationEnabled() const { return invalidationEnabled_; }

protected:
    // Sum of the x and y of every ancestor container.
    xuiPoint ancestorOffset() const;

    xuiRect rect_;
    xuiRect absRect_;
    xuiRectList paintRegion_;
    xuiDocument* document_ = nullptr;  // cache, refreshed by findDocument
    bool clip_ = true;
    bool invalidationEnabled_ = true;
};

}  // namespace kel
