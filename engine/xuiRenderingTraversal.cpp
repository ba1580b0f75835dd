#include "engine/xuiRenderingTraversal.h"

#include "engine/xuiRenderContext.h"

namespace kel {

xuiRenderingTraversal::xuiRenderingTraversal(xuiRenderContext& context) : context_(context) {}

xuiDocument* xuiRenderingTraversal::document() const { return static_cast<xuiDocument*>(document_.get()); }

void xuiRenderingTraversal::traverse(xuiNode* root) {
    if (root == nullptr) return;
    document_.watch(nullptr);
    visitNode(root);
    if (xuiDocument* doc = document()) doc->clearDirtyRects();
}

bool xuiRenderingTraversal::visitNode(xuiNode* node) {
    return dispatchIfFlags(*this, node, xuiNodeFlags::Traverse | xuiNodeFlags::Render);
}

bool xuiRenderingTraversal::visitControl(xuiControl* control) {
    if (xuiDocument* doc = document()) {
        const xuiRect r = control->getRect(true);
        if (!doc->dirtyRectsMiss(r)) {
            xuiRectList room;
            const xuiRectList& dirty = doc->dirtyRectsWithin(r, room);
            if (!dirty.isEmpty()) control->addPaintRegionFromScreen(dirty);
        }
    }
    control->paint(context_);
    return true;
}

bool xuiRenderingTraversal::visitContainer(xuiContainer* container) {
    xuiNodeGuard guard(container);
    const std::int32_t count = container->childCount();
    visitControl(container);
    if (!guard.alive()) return true;

    const xuiRect r = container->getRect(false);
    context_.pushOrigin();
    context_.translate(r.x, r.y);
    visitChildren(*this, container, count, guard);
    context_.popOrigin();
    if (!guard.alive()) return true;

    xuiDocument* doc = document();
    const xuiRect whole = doc != nullptr ? container->getRect(true) : xuiRect();
    if (doc != nullptr && !doc->dirtyRectsMiss(whole)) {
        xuiRectList room;
        const xuiRectList over = container->toLocalRegion(doc->dirtyRectsWithin(whole, room));
        const bool clip = container->getClip();
        for (const xuiRect& part : over) {
            if (clip) {
                context_.pushClip();
                context_.intersectClip(part);
            }
            container->renderOverlay(context_);
            if (clip) context_.popClip();
            if (!guard.alive()) break;
        }
    }
    return true;
}

bool xuiRenderingTraversal::visitDocument(xuiDocument* document) {
    if (!document_.alive()) document_.watch(document);
    return visitGroup(document);
}

bool xuiRenderingTraversal::visitGroup(xuiGroup* group) {
    visitChildren(*this, group);
    return true;
}

}  // namespace kel
