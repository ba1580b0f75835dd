/*
 * A button that fades its own alpha and, when clicked, switches the nodes named in its attributes
 * and reports its value. The fade advances before the base button's update, so both happen in one
 * call each frame. A click first deals with the underlay and the overlays, then sets the hover
 * state of the buttons in the opened panel, and tells the application last, when the nodes have
 * already changed.
 */
#include "src/kelAllButton.h"

#include <algorithm>

#include "engine/gf.h"
#include "engine/xuiContainer.h"
#include "engine/xuiCursor.h"
#include "src/kelPlayEvents.h"
#include "src/kelNodeTypes.h"
#include "src/kelNodeVisibility.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelAllButton::kelAllButton() : kelNode<xuiButton>(kelNodeType::AllButton) {}

void kelAllButton::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& attributes,
                                  xuiXMLNodeCache& cache) {
    underlay = kelGetNodeAttribute(attributes, u"underlay", cache);
    overlay = kelGetNodeAttribute(attributes, u"overlay", cache);
    overlay2 = kelGetNodeAttribute(attributes, u"overlay2", cache);
    value = xmlGetAttribute(u"", attributes, u"value");
    if (kelParseBool(xmlGetAttributeView(u"", attributes, u"center"))) centerInParent();
}

void kelAllButton::update(float dt) {
    // A duration above zero means a fade is running. The delay is used up first, and the frame
    // that ends it already adds its whole dt to the elapsed time.
    if (fadeDuration > 0.0f) {
        fadeDelay -= dt;
        if (fadeDelay <= 0.0f) {
            fadeDelay = 0.0f;
            fadeElapsed += dt;
        }
        const float f = std::min(fadeElapsed / fadeDuration, 1.0f);
        float a = std::clamp(startAlpha + (targetAlpha - startAlpha) * f, 0.0f, 1.0f);
        if (fadeElapsed >= fadeDuration) {
            // Lands on the target exactly and ends the fade; this last alpha is still applied
            // below.
            a = targetAlpha;
            fadeDuration = 0.0f;
        }
        captionAlpha = a;
        invalidate();
        setAlpha(a);
    }
    xuiButton::update(dt);
}

bool kelAllButton::updateCursor(xuiCursor* cursor) {
    // False makes the application's per-frame cursor fall back to the arrow.
    if (state == xuiButtonState::Disabled) return false;
    if (cursor) cursor->setSystemCursor(u"hand");
    return true;
}

void kelAllButton::onClick() {
    // These pages open over a screen that must stay drawn behind them.
    if (value == u"optionsBtn" || value == u"instructionsBtn" || value == u"viewHighScoresBtn")
        kelFreezeNode(underlay);
    else
        kelHideNode(underlay);
    kelShowNode(overlay);
    // The button under the pointer shows its hover picture without waiting
    // for the pointer to move.
    if (xuiContainer* panel = xuiContainer::fromNode(overlay)) {
        std::int32_t mx = 0;
        std::int32_t my = 0;
        gfGetMouseState(&mx, &my);
        const xuiRect at = panel->getRect(false);
        for (std::int32_t i = 0; i < panel->childCount(); ++i) {
            xuiControl* child = panel->childAt(i);
            auto* button = child && child->isA(xuiNodeType::Button) ? dynamic_cast<xuiButton*>(child) : nullptr;
            if (!button) continue;
            const xuiRect r = button->getRect(false);
            // The child's position is offset by the panel's before it is compared with the
            // pointer.
            const std::int32_t x = r.x + at.x;
            const std::int32_t y = r.y + at.y;
            const bool over = mx >= x && mx <= x + r.w && my >= y && my <= y + r.h;  // edges included
            button->setState(over ? xuiButtonState::Hover : xuiButtonState::Normal);
        }
    }
    kelShowNode(overlay2);
    if (kelPlayEvents* events = kelPlayEvents::of(getApplication()); events && !value.empty())
        events->onButtonClicked(value);
}

void kelAllButton::centerInParent() {
    xuiControl* parent = xuiControl::fromNode(getParent());
    if (!parent) return;
    const xuiRect r = getRect(false);
    // In a parent 200 wide a button 60 wide goes to x = 100 - 30 = 70.
    setRect(parent->getSize().x / 2 - r.w / 2, r.y, r.w, r.h, false);  // invalidates both rectangles
    notifyRectChanged();
}

}  // namespace kel
