// The group at the root of a loaded document; it keeps the screen rectangles
// of its tree that must be redrawn.
#pragma once

#include "engine/xuiGroup.h"
#include "engine/xuiRect.h"

#include <vector>

namespace kel {

class xuiDocument : public xuiGroup {
public:
    xuiDocument();  // type 15
    // Deletes the tree while the dirty list still exists: a node may
    // invalidate itself on its way out.
    ~xuiDocument() override;

    // The node as a document when it answers isA(15) and is one; else null.
    static xuiDocument* fromNode(xuiNode* node) {
        return node != nullptr && node->builtAs(BuiltDocument) && node->isA(xuiNodeType::Document)
                   ? static_cast<xuiDocument*>(node)
                   : nullptr;
    }

    // Clipped to the screen, then merged into the dirty list.
    void addDirtyRect(const xuiRect& r);
    void addDirtyRects(const xuiRectList& list);
    // The whole screen.
    void invalidateAll();
    // The dirty parts inside r (screen), in dirty-list order.
    xuiRectList dirtyRectsWithin(const xuiRect& r) const;
    // The same into out, which is emptied first (its room kept).
    void fillDirtyRectsWithin(const xuiRect& r, xuiRectList& out) const;
    // True when no dirty rectangle shares a pixel with r (screen): what
    // dirtyRectsWithin would answer empty for, told from the list's bounds.
    bool dirtyRectsMiss(const xuiRect& r) const;
    // dirtyRectsWithin(r) without building it again when r holds the whole
    // list (the screens and panels of a frame all answer the same): either a
    // list the document keeps until its next change, or room filled.
    const xuiRectList& dirtyRectsWithin(const xuiRect& r, xuiRectList& room) const;
    bool hasDirtyRects() const { return !dirty_.isEmpty(); }
    // The whole screen is to be redrawn already: no rectangle added can change the list.
    bool wholeScreenDirty() const;
    void clearDirtyRects() {
        dirty_.clear();
        changed();
    }
    const xuiRectList& getDirtyRects() const { return dirty_; }
    // Every rectangle handed to the list from now on, clipped, before it is
    // merged: how the dirty-list benchmark's frame is recorded. Null stops.
    void recordDirtyInput(std::vector<xuiRect>* log) { inputLog_ = log; }

private:
    xuiRectList dirty_;
    // The smallest rectangle holding the list, worked out again on first use
    // after any change: most controls of a frame miss it.
    void changed() { boundsKnown_ = wholeKnown_ = false; }
    const xuiRect& bounds() const;

    mutable xuiRect bounds_;
    mutable xuiRectList whole_;  // what dirtyRectsWithin answers for any r holding bounds_
    mutable bool boundsKnown_ = false;
    mutable bool wholeKnown_ = false;
    std::vector<xuiRect>* inputLog_ = nullptr;
};

}  // namespace kel
