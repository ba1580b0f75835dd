// A control that owns an ordered list of child controls, fades an alpha that
// it hands down to them, and can size itself to them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/xuiChildFlags.h"
#include "engine/xuiControl.h"

namespace kel {

class xuiContainer : public xuiControl {
public:
    xuiContainer();  // type 5
    explicit xuiContainer(std::int32_t type);
    xuiContainer(const xuiContainer&) = delete;
    xuiContainer& operator=(const xuiContainer&) = delete;
    // Deletes the children in list order.
    ~xuiContainer() override;

    // The node as a container when it answers isA(5) and is one; else null.
    static xuiContainer* fromNode(xuiNode* node) {
        return node != nullptr && node->builtAs(BuiltContainer) && node->isA(xuiNodeType::Container)
                   ? static_cast<xuiContainer*>(node)
                   : nullptr;
    }

    // Completes a pending auto-size first.
    xuiRect getRect(bool absolute) override;
    // Stores, notifies (when asked), and invalidates the new rectangle only when it moved.
    void setRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, bool notify) override;
    // One step of the alpha fade.
    void update(float dt) override;
    void emptyHook(void* unused) override;

    virtual void onChildRectChanged(xuiControl* child, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);
    // Drawn after the children, once per dirty rectangle over the container,
    // for a class that overrides it and says so in its constructor with
    // drawsOverlay(): the walk skips the pass for every other container.
    virtual void renderOverlay(xuiRenderContext& context);
    // Stores the alpha and sets it on every image, label, button and container below.
    virtual void setAlpha(float alpha);
    virtual float getAlpha() const;
    virtual void fadeTo(float targetAlpha, float duration, float delay);
    virtual void onChildInserted(xuiControl* child, std::int32_t index);
    virtual void onChildAdded(xuiControl* child);
    virtual void onChildRemoved(xuiControl* child);
    virtual void onChildrenCleared();

    // Appends (null does nothing).
    void addChild(std::unique_ptr<xuiControl> child);
    // Inserts before the entry at index, or appends past the end. A negative
    // index or a null child inserts nothing and leaves child with the caller;
    // returns whether it was taken.
    bool insertChild(std::unique_ptr<xuiControl>&& child, std::int32_t index);
    // Each gives the child back to the caller detached; null when it was not here.
    [[nodiscard]] std::unique_ptr<xuiControl> removeChild(xuiControl* child);
    [[nodiscard]] std::unique_ptr<xuiControl> removeChildAt(std::int32_t index);
    [[nodiscard]] std::vector<std::unique_ptr<xuiControl>> removeAllChildren();
    // The new child takes the old one's place; returns the old child, or null
    // (and newChild stays with the caller) when oldChild is not here.
    [[nodiscard]] std::unique_ptr<xuiControl> replaceChild(xuiControl* oldChild,
                                                           std::unique_ptr<xuiControl>&& newChild);

    void swapChildren(std::int32_t a, std::int32_t b);  // nothing when either is out of range
    void moveChildToTop(std::int32_t index);             // to the end; nothing when out of range
    void moveChildToBottom(std::int32_t index);          // to index 0; nothing when out of range

    std::int32_t indexOfChild(const xuiNode* child) const;
    xuiControl* childAt(std::int32_t index) const;  // null when out of range
    std::int32_t childCount() const { return static_cast<std::int32_t>(children_.size()); }
    // The flags of the child at index, read without touching it; 0 out of range.
    std::uint32_t childFlags(std::int32_t index) const { return childFlags_.at(children_, index); }
    std::int32_t nextShownChild(std::int32_t index) const { return childFlags_.nextShown(children_, index); }
    // The last child at or before index that is walked and drawn; -1 when none is.
    std::int32_t lastDrawnChild(std::int32_t index) const { return childFlags_.lastDrawn(children_, index); }
    void onChildFlagsChanged() override;

    bool hasAutoSize() const;
    // The next getRect completes an auto-size (and may move the container).
    bool autoSizeDue() const {
        return autoSizePending_ &&
               (autoSize_[0] == 1 || autoSize_[1] == 1 || autoSize_[2] == 1 || autoSize_[3] == 1);
    }
    // index 0 x, 1 y, 2 w, 3 h; value 1 automatic, 0 given.
    void setAutoSize(std::int32_t index, std::int32_t value);
    std::int32_t getAutoSize(std::int32_t index) const;

    float getTargetAlpha() const { return targetAlpha_; }
    float getFadeDuration() const { return fadeDuration_; }
    bool isFading() const { return fadeDuration_ > 0.0f; }

protected:
    void drawsOverlay() { built_ |= DrawsOverlay; }

    std::vector<std::unique_ptr<xuiControl>> children_;
    xuiChildFlags childFlags_;  // marked stale by every change of children_
    float alpha_ = 1.0f;
    float targetAlpha_ = 1.0f;
    float fadeDuration_ = 0.0f;
    float fadeElapsed_ = 0.0f;
    float fadeDelay_ = 0.0f;
    bool autoSizePending_ = true;
    std::int32_t autoSize_[4] = {1, 1, 1, 1};

private:
    void detach(xuiControl* child);
    // Invalidates the child, then takes it out wherever that left it; null
    // when the invalidation already took it away.
    std::unique_ptr<xuiControl> takeInvalidated(xuiControl* child);
};

}  // namespace kel
