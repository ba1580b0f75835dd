#include "engine/xuiUse.h"

#include "engine/xuiContainer.h"
#include "engine/xuiEventTraversal.h"
#include "engine/xuiRenderingTraversal.h"
#include "engine/xuiUpdateTraversal.h"

namespace kel {

namespace {

// How many use walks are running inside one another on this thread.
thread_local int nestedUses = 0;

bool nestingFull() { return nestedUses >= xuiMaxNestedUses; }

// Marks the use busy for the length of one of its walks. The use may be
// deleted by what it runs, so the flag is only cleared when it still exists.
class BusyScope {
public:
    BusyScope(xuiNode* node, bool& flag) : guard_(node), flag_(flag) {
        flag_ = true;
        ++nestedUses;
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
    ~BusyScope() {
        --nestedUses;
        if (guard_.alive()) flag_ = false;
    }

private:
    xuiNodeGuard guard_;
    bool& flag_;
};

}  // namespace

xuiUse::xuiUse() : xuiControl(xuiNodeType::Use) { built_ |= BorrowedRect; }

xuiControl* xuiUse::getControl() const { return static_cast<xuiControl*>(control_.get()); }

void xuiUse::setControl(xuiControl* control) { control_.watch(control); }

xuiRect xuiUse::getRect(bool absolute) {
    xuiControl* control = getControl();
    // A chain of uses that leads back here has no rectangle.
    if (control == nullptr || measuring_ || nestingFull()) return xuiRect();
    BusyScope busy(this, measuring_);
    return control->getRect(absolute);
}

void xuiUse::update(float dt) {
    xuiControl* control = getControl();
    if (control == nullptr || walking_ || nestingFull()) return;
    BusyScope busy(this, walking_);
    if (xuiContainer* container = xuiContainer::fromNode(control))
        xuiUpdateTraversal(dt).traverse(container);
    else
        control->update(dt);
}

bool xuiUse::handleEvent(const xuiEvent& event) {
    xuiControl* control = getControl();
    if (control == nullptr || walking_ || nestingFull()) return false;
    BusyScope busy(this, walking_);
    if (xuiContainer* container = xuiContainer::fromNode(control)) {
        // Never consumed, so the walk that reached the use goes on.
        xuiEventTraversal(event).traverse(container);
        return false;
    }
    return control->handleEvent(event);
}

void xuiUse::render(xuiRenderContext& context) {
    xuiControl* control = getControl();
    if (control == nullptr || walking_ || nestingFull()) return;
    const xuiRectList area = xuiRectList::fromRect(getRect(false));
    BusyScope busy(this, walking_);
    xuiContainer* container = xuiContainer::fromNode(control);
    if (container == nullptr) {
        control->addPaintRegion(area);
        control->paint(context);
        return;
    }
    const std::int32_t count = container->childCount();
    for (std::int32_t i = 0; i < count; ++i) {
        if (xuiControl* child = container->childAt(i)) child->addPaintRegion(area);
    }
    container->addPaintRegion(area);
    xuiRenderingTraversal(context).traverse(container);
}

}  // namespace kel
