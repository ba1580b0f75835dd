/*
 * Owns a list of children and keeps three things in step with it: the cached child flags, the
 * container's size and the alpha. Each change to the list marks the flags stale, and removals
 * invalidate the child while it still has its parent, then detach it. Sizing is lazy: a child's
 * rectangle change only sets autoSizePending_, and the next getRect does the work. For a fade,
 * fadeTo stores the target and times, update advances them, and setAlpha passes each value down
 * the tree.
 */
#include "engine/xuiContainer.h"

#include <algorithm>
#include <utility>

#include "engine/xuiButton.h"
#include "engine/xuiImage.h"
#include "engine/xuiLabel.h"

namespace kel {

xuiContainer::xuiContainer() : xuiContainer(xuiNodeType::Container) {}

// fromNode tests this bit before its static_cast, so a node that merely answers to the container
// type is not cast.
xuiContainer::xuiContainer(std::int32_t type) : xuiControl(type) { built_ |= BuiltContainer; }

xuiContainer::~xuiContainer() {
    // In list order; reset() nulls the entry before the child's destructor
    // runs, so nothing can reach a half-destroyed child through the list.
    for (auto& child : children_) child.reset();
    children_.clear();
}

xuiRect xuiContainer::getRect(bool absolute) {
    if (autoSizePending_ && hasAutoSize()) {
        // Cleared before the children are measured and setRect notifies, so a getRect call made
        // from within that work does not start the sizing again. Child containers finish their own
        // pending size in the loop below.
        autoSizePending_ = false;
        xuiRect u;
        for (std::size_t i = 0; i < children_.size(); ++i) {
            if (xuiControl* child = children_[i].get()) u.unite(child->getRect(false));
        }
        const std::int32_t x = autoSize_[0] == 1 ? 0 : rect_.x;
        const std::int32_t y = autoSize_[1] == 1 ? 0 : rect_.y;
        // The size runs from the container's origin to the far edge of the children, not just
        // across them: a union of (10, 0, 60, 30) gives w = 10 + 60 = 70 and h = 30.
        const std::int32_t w = autoSize_[2] == 1 ? saturatedSum(u.x, u.w) : rect_.w;
        const std::int32_t h = autoSize_[3] == 1 ? saturatedSum(u.y, u.h) : rect_.h;
        setRect(x, y, w, h, true);
    }
    return xuiControl::getRect(absolute);
}

void xuiContainer::setRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, bool notify) {
    const bool moved = x != rect_.x || y != rect_.y;
    // Stored first, so both the notification and the invalidation see the new rectangle.
    rect_ = xuiRect(x, y, w, h);
    if (notify) notifyRectChanged();
    if (moved) invalidate();
}

void xuiContainer::update(float dt) {
    if (!(fadeDuration_ > 0.0f)) return;
    fadeDelay_ = fadeDelay_ - dt;
    if (fadeDelay_ > 0.0f) return;
    // Time left over from the delay is not carried: with a delay of 0.1 and a dt of 0.25, the fade
    // starts with the whole 0.25.
    fadeDelay_ = 0.0f;
    fadeElapsed_ = fadeElapsed_ + dt;
    float t = fadeElapsed_ / fadeDuration_;
    if (t > 1.0f) t = 1.0f;
    // Single precision throughout, each step stored, so the sequence of
    // alphas is the same on every build.
    const float diff = targetAlpha_ - alpha_;
    // The step is taken from the current alpha, not from where the fade began, so the curve is not
    // linear. From 1 to 0 over 1 second with a dt of 0.25, the alphas are 0.75, 0.375, 0.09375 and
    // then 0.
    const float step = diff * t;
    float a = alpha_ + step;
    if (a < 0.0f) a = 0.0f;
    if (a > 1.0f) a = 1.0f;
    if (fadeElapsed_ >= fadeDuration_) {
        // The fade is ended before the virtual setAlpha runs, so a new fade started from there is
        // not wiped out.
        fadeDuration_ = 0.0f;
        fadeElapsed_ = 0.0f;
        setAlpha(targetAlpha_);
    } else {
        setAlpha(a);
    }
}

void xuiContainer::emptyHook(void*) {}

void xuiContainer::onChildRectChanged(xuiControl*, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {
    if (hasAutoSize()) autoSizePending_ = true;
}

void xuiContainer::renderOverlay(xuiRenderContext&) {}

void xuiContainer::setAlpha(float alpha) {
    alpha_ = alpha;
    // Children of other types, such as a check box, are passed over and keep their look.
    for (std::size_t i = 0; i < children_.size(); ++i) {
        xuiControl* child = children_[i].get();
        if (child == nullptr) continue;
        // Every picture and text below takes the value itself; it is not multiplied down the tree.
        if (auto* image = dynamic_cast<xuiImage*>(child)) {
            image->setAlpha(alpha);
            image->invalidate();
        } else if (auto* label = dynamic_cast<xuiLabel*>(child)) {
            label->setAlpha(alpha);
            label->invalidate();
        } else if (auto* button = dynamic_cast<xuiButton*>(child)) {
            button->alpha = alpha;
            button->invalidate();
            button->setAlpha(alpha);
            button->invalidate();
        } else if (auto* container = dynamic_cast<xuiContainer*>(child)) {
            container->setAlpha(alpha);
            container->invalidate();
        }
    }
    invalidate();
}

float xuiContainer::getAlpha() const { return alpha_; }

// A fade already running is replaced and goes on from the alpha it had reached. With a duration of
// 0 update does nothing, so the alpha stays put; use setAlpha for an immediate change.
void xuiContainer::fadeTo(float targetAlpha, float duration, float delay) {
    targetAlpha_ = targetAlpha;
    fadeDuration_ = duration;
    fadeDelay_ = delay;
    fadeElapsed_ = 0.0f;
}

void xuiContainer::onChildInserted(xuiControl*, std::int32_t) {}
void xuiContainer::onChildAdded(xuiControl*) {}
void xuiContainer::onChildRemoved(xuiControl*) {}
void xuiContainer::onChildrenCleared() {}

void xuiContainer::onChildFlagsChanged() { childFlags_.markStale(); }

void xuiContainer::addChild(std::unique_ptr<xuiControl> child) {
    if (!child) return;
    xuiControl* raw = child.get();
    children_.push_back(std::move(child));
    childFlags_.markStale();
    raw->setParent(this);
    onChildAdded(raw);
}

bool xuiContainer::insertChild(std::unique_ptr<xuiControl>&& child, std::int32_t index) {
    if (!child || index < 0) return false;
    xuiControl* raw = child.get();
    // An index past the end is clamped: with 3 children, 10 becomes 3 and the child is appended.
    const std::size_t at = std::min(static_cast<std::size_t>(index), children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(at), std::move(child));
    childFlags_.markStale();
    raw->setParent(this);
    // Only onChildInserted runs here, not onChildAdded, so a class that tracks its children needs
    // both.
    onChildInserted(raw, index);
    return true;
}

void xuiContainer::detach(xuiControl* child) { child->setParent(nullptr); }

std::unique_ptr<xuiControl> xuiContainer::takeInvalidated(xuiControl* child) {
    child->invalidate();
    // The invalidation may have run code that changed the list; look again.
    const std::int32_t at = indexOfChild(child);
    // The search compares addresses only, so the child is not touched again if it has gone.
    if (at < 0) return nullptr;
    std::unique_ptr<xuiControl> owned = std::move(children_[static_cast<std::size_t>(at)]);
    children_.erase(children_.begin() + at);
    childFlags_.markStale();
    detach(child);
    return owned;
}

std::unique_ptr<xuiControl> xuiContainer::removeChild(xuiControl* child) {
    if (child == nullptr || indexOfChild(child) < 0) return nullptr;
    std::unique_ptr<xuiControl> owned = takeInvalidated(child);
    if (owned) onChildRemoved(child);
    return owned;
}

std::unique_ptr<xuiControl> xuiContainer::removeChildAt(std::int32_t index) {
    xuiControl* child = childAt(index);
    if (child == nullptr) return nullptr;
    // No onChildRemoved call is made on this path, unlike in removeChild.
    return takeInvalidated(child);
}

std::vector<std::unique_ptr<xuiControl>> xuiContainer::removeAllChildren() {
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (xuiControl* child = children_[i].get()) {
            child->invalidate();
            detach(child);
        }
    }
    std::vector<std::unique_ptr<xuiControl>> removed = std::move(children_);
    // A moved-from vector is only promised to be valid, so it is emptied explicitly before the
    // hook sees it.
    children_.clear();
    childFlags_.markStale();
    onChildrenCleared();
    return removed;
}

std::unique_ptr<xuiControl> xuiContainer::replaceChild(xuiControl* oldChild, std::unique_ptr<xuiControl>&& newChild) {
    if (!newChild || oldChild == nullptr || indexOfChild(oldChild) < 0) return nullptr;
    oldChild->invalidate();
    const std::int32_t at = indexOfChild(oldChild);
    if (at < 0) return nullptr;
    xuiControl* raw = newChild.get();
    std::unique_ptr<xuiControl> owned = std::move(children_[static_cast<std::size_t>(at)]);
    children_[static_cast<std::size_t>(at)] = std::move(newChild);
    childFlags_.markStale();
    // When onChildRemoved runs, the new child already fills the slot but its parent is not yet
    // set; that follows, and then onChildAdded.
    detach(oldChild);
    onChildRemoved(oldChild);
    raw->setParent(this);
    onChildAdded(raw);
    return owned;
}

void xuiContainer::swapChildren(std::int32_t a, std::int32_t b) {
    if (childAt(a) == nullptr || childAt(b) == nullptr) return;
    std::swap(children_[static_cast<std::size_t>(a)], children_[static_cast<std::size_t>(b)]);
    childFlags_.markStale();
}

void xuiContainer::moveChildToTop(std::int32_t index) {
    if (index < 0 || index >= childCount()) return;
    auto it = children_.begin() + index;
    // The others keep their order: index 1 of A, B, C, D gives A, C, D, B.
    std::rotate(it, it + 1, children_.end());
    childFlags_.markStale();
}

void xuiContainer::moveChildToBottom(std::int32_t index) {
    if (index < 0 || index >= childCount()) return;
    auto it = children_.begin() + index;
    // Index 2 of A, B, C, D gives C, A, B, D.
    std::rotate(children_.begin(), it, it + 1);
    childFlags_.markStale();
}

std::int32_t xuiContainer::indexOfChild(const xuiNode* child) const {
    // Without this test a null argument would match a null entry in the list.
    if (child == nullptr) return -1;
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) return static_cast<std::int32_t>(i);
    }
    return -1;
}

xuiControl* xuiContainer::childAt(std::int32_t index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)].get();
}

bool xuiContainer::hasAutoSize() const {
    return autoSize_[0] == 1 || autoSize_[1] == 1 || autoSize_[2] == 1 || autoSize_[3] == 1;
}

void xuiContainer::setAutoSize(std::int32_t index, std::int32_t value) {
    if (index < 0 || index > 3) return;
    autoSize_[index] = value;
}

std::int32_t xuiContainer::getAutoSize(std::int32_t index) const {
    if (index < 0 || index > 3) return 0;
    return autoSize_[index];
}

}  // namespace kel
