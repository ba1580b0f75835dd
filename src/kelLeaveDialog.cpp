/*
 * Switches a dialog between its open and closed looks by changing flags on three nodes found by
 * attribute: frame, underlay and overlay. Opening and closing both go through open and close,
 * which also set the state that another dialog's close may consult. A timed showing adds a count
 * that update advances until it calls close. openAbove can lend one dialog's overlay to another as
 * its underlay, and close ends that loan.
 */
#include "src/kelLeaveDialog.h"

#include "engine/xuiButton.h"
#include "engine/xuiCursor.h"
#include "engine/xuiFrame.h"
#include "engine/xuiSFX.h"
#include "engine/xuiXMLExtension.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

namespace {

// Sets or clears whichever flags are passed, not just visibility; a null node is ignored, so
// optional parts need no test at the call. Only a node that is a control is also invalidated.
void setVisible(xuiNode* node, std::uint32_t flags, bool on) {
    if (!node) return;
    node->setFlags(flags, on);
    if (xuiControl* control = xuiControl::fromNode(node)) control->invalidate();
}

// A look that appears under a still pointer shows its buttons' roll-over
// state at once instead of at the next motion.
void refreshHover(xuiNode* node) {
    xuiContainer* container = xuiContainer::fromNode(node);
    if (!container) return;
    const xuiRect at = container->getRect(false);
    const xuiPoint mouse = xuiGetMousePosition();
    for (std::int32_t i = 0; i < container->childCount(); ++i) {
        xuiControl* child = container->childAt(i);
        if (!child || !child->isA(xuiNodeType::Button)) continue;
        auto* button = dynamic_cast<xuiButton*>(child);
        if (!button || button->getState() == xuiButtonState::Disabled) continue;
        const xuiRect r = button->getRect(false);
        // Button rectangles are offset by the container's corner before the pointer test. With the
        // container at x 100 and a button at x 20, 80 wide, pointer x from 120 to 200 counts as
        // over, both ends included.
        const std::int32_t x = r.x + at.x, y = r.y + at.y;
        const bool over = mouse.x >= x && mouse.x <= x + r.w && mouse.y >= y && mouse.y <= y + r.h;
        button->setState(over ? xuiButtonState::Hover : xuiButtonState::Normal);
    }
}

void play(xuiSFX* sound) {
    if (sound) sound->play();
}

}  // namespace

kelLeaveDialog::kelLeaveDialog() : kelNode<xuiDialog>(kelNodeType::LeaveDialog) {}

void kelLeaveDialog::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& attributes,
                                    xuiXMLNodeCache& cache) {
    frame = xuiGetReference<xuiFrame>(attributes, u"frame", cache, xuiNodeType::Frame);
    underlay = kelGetNodeAttribute(attributes, u"underlay", cache);
    overlay = kelGetNodeAttribute(attributes, u"overlay", cache);
    width = xuiGetIntAttribute(attributes, u"width", u"1024");
    height = xuiGetIntAttribute(attributes, u"height", u"768");
    centered = kelParseBool(xuiGetTextAttribute(attributes, u"centered", u"true"));
    // Without the attribute the time is 0, so a timed showing closes on its first update.
    time = xuiGetFloatAttribute(attributes, u"time", u"0");
    auto sound = [&](std::u16string_view name) {
        return xuiGetReference<xuiSFX>(attributes, name, cache, xuiNodeType::SFX);
    };
    openSound = sound(u"opendialogsfx");
    closeSound = sound(u"closedialogsfx");
    static constexpr std::u16string_view kSpecial[] = {u"specialsfx1", u"specialsfx2", u"specialsfx3", u"specialsfx4"};
    for (std::size_t i = 0; i < 4; ++i) specialSounds[i] = sound(kSpecial[i]);
    // A dialog starts hidden.
    setFlags(xuiNodeFlags::Visible, false);
}

xuiControl* kelLeaveDialog::fadeControl() { return xuiControl::fromNode(overlay); }

xuiControl* kelLeaveDialog::closedControl() { return xuiControl::fromNode(underlay); }

void kelLeaveDialog::open() {
    if (frame) frame->setFlags(xuiNodeFlags::Visible, true);
    // Visible is not among the cleared flags, so the underlay stays on screen behind the panel.
    setVisible(underlay, xuiNodeFlags::Update | xuiNodeFlags::Events, false);
    setVisible(overlay, xuiNodeFlags::Visible, true);
    refreshHover(overlay);
    play(openSound);
    state = kelDialogOpenState::Open;
}

void kelLeaveDialog::openAbove(kelLeaveDialog* below) {
    // Borrowing needs a different dialog with an overlay that isn't also this one's; otherwise
    // this is a plain open. The borrowedFrom_ test keeps an earlier loan in place when the dialog
    // is opened again before closing.
    if (!underlay && !borrowedFrom_ && below && below != this && below->overlay && below->overlay != overlay) {
        underlay = below->overlay;
        borrowedFrom_ = below;
    }
    open();
}

void kelLeaveDialog::close() {
    if (frame) frame->setFlags(xuiNodeFlags::Visible, false);
    // A borrowed underlay comes back only while its own dialog is still open.
    if (!borrowedFrom_ || borrowedFrom_->state == kelDialogOpenState::Open) setVisible(underlay, xuiNodeFlags::Visible, true);
    // Must run before the loan is dropped below, since that sets underlay to null.
    if (overlay) refreshHover(underlay);
    if (borrowedFrom_) {
        underlay = nullptr;
        borrowedFrom_ = nullptr;
    }
    setVisible(overlay, xuiNodeFlags::Visible, false);
    play(closeSound);
    setFlags(xuiNodeFlags::Update, false);
    state = kelDialogOpenState::Closed;
}

void kelLeaveDialog::showTimed() {
    timer = 0.0f;
    running = true;
    open();
    // Update is switched on here because open doesn't do it, and close switches it off again.
    setFlags(xuiNodeFlags::Update, true);
}

void kelLeaveDialog::update(float dt) {
    xuiDialog::update(dt);
    if (!running) return;
    timer += dt;
    // With a time of 2 and steps of 0.5, the fourth update reaches 2.0 and closes the dialog.
    if (timer < time) return;
    running = false;
    close();
}

}  // namespace kel
