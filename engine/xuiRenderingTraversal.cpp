/*
 * Walks a tree and paints what its document's dirty list touches. A control first receives the
 * dirty parts within its screen rectangle, then paints; a container paints itself, moves the
 * origin, visits its children and may draw an overlay over them. inside_ follows the way down, so
 * screen offsets can be summed from stored rectangles, with getRect(true) as the fallback. The
 * dirty list must last until the walk ends, since controls read it as they are reached.
 */
#include "engine/xuiRenderingTraversal.h"

#include "engine/xuiRenderContext.h"

namespace kel {

xuiRenderingTraversal::xuiRenderingTraversal(xuiRenderContext& context) : context_(context) {}

xuiDocument* xuiRenderingTraversal::document() const { return static_cast<xuiDocument*>(document_.get()); }

void xuiRenderingTraversal::traverse(xuiNode* root) {
    if (root == nullptr) return;
    // Forgets the document of an earlier walk, so visitDocument can record this walk's first.
    document_.watch(nullptr);
    visitNode(root);
    if (xuiDocument* doc = document()) doc->clearDirtyRects();
}

bool xuiRenderingTraversal::knownOffset(const xuiControl* control, xuiPoint& sum) const {
    sum = xuiPoint();
    // k steps from the innermost container outwards while n climbs the parents. Stored origins
    // (10, 20) and (5, 5) give the sum (15, 25).
    std::size_t k = inside_.size();
    for (xuiNode* n = control->getParent(); n != nullptr; n = n->getParent()) {
        if (k > 0 && n == inside_[k - 1]) {
            // a container met on the way in: it answered to being one then
            const xuiContainer* box = inside_[--k];
            if (box->autoSizeDue()) return false;
            const xuiRect& r = box->storedRect();
            sum.x = xuiControl::saturatedSum(sum.x, r.x);
            sum.y = xuiControl::saturatedSum(sum.y, r.y);
        } else if (n->builtAs(xuiNode::BuiltContainer)) {
            return false;  // a container the walk did not come through (or moved here since)
        }
    }
    return true;
}

xuiRect xuiRenderingTraversal::absoluteRect(xuiControl* control, xuiPoint& offset, bool& known) {
    known = false;
    if (control->builtAs(xuiNode::BorrowedRect)) return control->getRect(true);
    if (control->builtAs(xuiNode::BuiltContainer) && static_cast<xuiContainer*>(control)->autoSizeDue())
        return control->getRect(true);
    if (!knownOffset(control, offset)) return control->getRect(true);
    known = true;
    return control->absoluteRectAt(offset);
}

bool xuiRenderingTraversal::visitNode(xuiNode* node) {
    return dispatchIfFlags(*this, node, xuiNodeFlags::Traverse | xuiNodeFlags::Render);
}

bool xuiRenderingTraversal::visitControl(xuiControl* control) {
    if (xuiDocument* doc = document()) {
        xuiPoint offset;
        bool known = false;
        const xuiRect r = absoluteRect(control, offset, known);
        // The miss test comes first, so the list in room_ is built only for a possible hit.
        if (!doc->dirtyRectsMiss(r)) {
            const xuiRectList& dirty = doc->dirtyRectsWithin(r, room_);
            if (!dirty.isEmpty()) {
                if (known)
                    control->addPaintRegionFromScreen(dirty, offset);
                else
                    control->addPaintRegionFromScreen(dirty);
            }
        }
    }
    control->paint(context_);
    return true;
}

bool xuiRenderingTraversal::visitContainer(xuiContainer* container) {
    xuiNodeGuard guard(container);
    // Taken before painting, which may change or destroy the container; the guard detects the
    // latter.
    const std::int32_t count = container->childCount();
    visitControl(container);
    if (!guard.alive()) return true;

    const xuiRect r = container->getRect(false);
    context_.pushOrigin();
    context_.translate(r.x, r.y);
    inside_.push_back(container);
    visitChildren(*this, container, count, guard);
    inside_.pop_back();
    // Popped before the guard is tested, so the origin stack stays balanced even if a child's
    // visit destroyed the container.
    context_.popOrigin();
    if (!guard.alive() || !container->builtAs(xuiNode::DrawsOverlay)) return true;

    xuiDocument* doc = document();
    xuiPoint offset;
    bool known = false;
    const xuiRect whole = doc != nullptr ? absoluteRect(container, offset, known) : xuiRect();
    if (doc != nullptr && !doc->dirtyRectsMiss(whole)) {
        const xuiRectList& dirty = doc->dirtyRectsWithin(whole, room_);
        // A copy, now in the parent's coordinates to match the restored origin: with offset (10,
        // 20), a part at (15, 25) moves to (5, 5).
        xuiRectList over = known ? dirty : container->toLocalRegion(dirty);
        if (known && (offset.x != 0 || offset.y != 0)) over.offset(-offset.x, -offset.y);
        const bool clip = container->getClip();
        for (const xuiRect& part : over) {
            if (clip) {
                context_.pushClip();
                context_.intersectClip(part);
            }
            container->renderOverlay(context_);
            // Uses the saved flag, as the overlay may have destroyed the container.
            if (clip) context_.popClip();
            if (!guard.alive()) break;
        }
    }
    return true;
}

bool xuiRenderingTraversal::visitDocument(xuiDocument* document) {
    // A nested document does not replace the first while that one lives.
    if (!document_.alive()) document_.watch(document);
    return visitGroup(document);
}

bool xuiRenderingTraversal::visitGroup(xuiGroup* group) {
    visitChildren(*this, group);
    return true;
}

}  // namespace kel
