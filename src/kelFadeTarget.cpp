/*
 * Holds one control at a time in an off-screen document and can undo that. capture stores the
 * control's flags, parent and index before it changes them, and restore uses that record up, so a
 * second capture before restore would lose the first control's place. Between the two, renderInto
 * redraws the held document into a context of the caller's.
 */
#include "src/kelFadeTarget.h"

#include <utility>

#include "engine/xuiContainer.h"
#include "engine/xuiControl.h"
#include "engine/xuiGroup.h"
#include "engine/xuiInvalidateTraversal.h"
#include "engine/xuiRenderContext.h"
#include "engine/xuiRenderingTraversal.h"

namespace kel {

void kelSizeScreenSurface(xuiTexture& texture) {
    texture.resize(1024, 768);
    texture.setAlpha(255, 1);
}

void kelReleaseSurface(xuiTexture& texture) { texture.setTexture(nullptr); }

void kelFadeTarget::capture(xuiControl* control, std::int32_t width, std::int32_t height, std::uint32_t clearColour,
                            bool emptyFirst) {
    if (!control) return;
    xuiNode* parent = control->getParent();
    flags_ = control->getFlags();
    index_ = -1;
    std::unique_ptr<xuiNode> taken;
    if (xuiGroup* group = xuiGroup::fromNode(parent)) {
        index_ = group->indexOfChild(control);
        taken = group->removeChild(control);
    } else if (xuiContainer* container = xuiContainer::fromNode(parent)) {
        index_ = container->indexOfChild(control);
        taken = container->removeChild(control);
    }
    // Neither updated nor given events while it is carried.
    control->setFlagWord(xuiNodeFlags::Traverse | xuiNodeFlags::Render);
    parent_.watch(parent);
    if (emptyFirst) (void)document.removeAllChildren();
    target_ = control;
    // A control without a parent list stays the caller's; it is drawn, not moved.
    if (taken) {
        document.addChild(std::move(taken));
    } else {
        index_ = -1;
    }
    document.invalidateAll();

    xuiInvalidateTraversal().traverse(&document);
    xuiRenderContext context(&picture);
    context.setClipRect(xuiRect{0, 0, width, height});
    picture.setAlpha(255, 1);
    context.clearRect(xuiRect{0, 0, width, height}, clearColour);
    // Without a texture nothing is drawn, but the control is held all the same and restore works
    // as usual.
    if (picture.getTexture()) xuiRenderingTraversal(context).traverse(&document);
    document.clearDirtyRects();
    picture.setAlpha(255, 1);
}

void kelFadeTarget::restore() {
    if (!target_) return;
    xuiControl* control = target_;
    xuiNode* parent = parent_.get();
    const std::int32_t index = index_;
    // The record is cleared before the control moves, so another restore stops at the first test.
    target_ = nullptr;
    parent_.watch(nullptr);
    index_ = -1;
    control->setFlagWord(flags_);
    // At -1 the control was never moved, and giving back its flags was the whole undoing.
    if (index == -1) return;
    std::unique_ptr<xuiNode> taken = document.removeChild(control);
    if (!taken) return;
    if (xuiGroup* group = xuiGroup::fromNode(parent)) {
        // A refused index falls back to the end of the list; this relies on insertChild leaving
        // the pointer filled when it returns false.
        if (group->insertChild(index, std::move(taken))) return;
        group->addChild(std::move(taken));
    } else if (xuiContainer* container = xuiContainer::fromNode(parent)) {
        // This list takes xuiControl pointers, so ownership is rewrapped; taken is null from here
        // on and the last line has nothing to do.
        std::unique_ptr<xuiControl> child(static_cast<xuiControl*>(taken.release()));
        if (container->insertChild(std::move(child), index)) return;
        container->addChild(std::move(child));
    }
    // A parent gone meanwhile: the control goes with the document's next emptying.
    if (taken) document.addChild(std::move(taken));
}

void kelFadeTarget::renderInto(xuiRenderContext& context) {
    document.invalidateAll();
    xuiInvalidateTraversal().traverse(&document);
    if (context.getTarget() && context.getTarget()->getTexture()) xuiRenderingTraversal(context).traverse(&document);
    document.clearDirtyRects();
}

}  // namespace kel
