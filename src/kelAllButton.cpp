#include "src/kelAllButton.h"

#include <algorithm>

#include "engine/xuiAlpha.h"
#include "engine/xuiContainer.h"
#include "engine/xuiCursor.h"
#include "src/kelApplication.h"
#include "src/kelNodeSwitch.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

namespace {

// The screens these open come back to the one under them: it stays drawn.
bool keepsUnderlayDrawn(const std::u16string& value) {
    return value == u"optionsBtn" || value == u"instructionsBtn" || value == u"viewHighScoresBtn";
}

// The button under the pointer shows its hover picture at once, without
// waiting for the pointer to move.
void hoverButtonsUnderPointer(xuiNode* overlay) {
    xuiContainer* panel = xuiContainer::fromNode(overlay);
    if (!panel) return;
    const xuiPoint mouse = xuiGetMousePosition();
    const xuiRect at = panel->getRect(false);
    for (std::int32_t i = 0; i < panel->childCount(); ++i) {
        xuiControl* child = panel->childAt(i);
        if (!child || !child->isA(xuiNodeType::Button)) continue;
        auto* button = dynamic_cast<xuiButton*>(child);
        if (!button) continue;
        const xuiRect r = button->getRect(false);
        const std::int32_t left = r.x + at.x, top = r.y + at.y;
        const bool over = mouse.x >= left && mouse.x <= left + r.w && mouse.y >= top && mouse.y <= top + r.h;
        button->setState(over ? xuiButtonState::Hover : xuiButtonState::Normal);
    }
}

}  // namespace

kelAllButton::kelAllButton() : kelNode<xuiButton>(kelNodeType::AllButton) {}

void kelAllButton::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& attributes,
                                  xuiXMLNodeCache& cache) {
    underlay = kelGetNodeAttribute(attributes, u"underlay", cache);
    overlay = kelGetNodeAttribute(attributes, u"overlay", cache);
    overlay2 = kelGetNodeAttribute(attributes, u"overlay2", cache);
    value = xmlGetAttribute(u"", attributes, u"value");
    if (kelParseBool(xmlGetAttribute(u"", attributes, u"center"))) centerInParent();
}

void kelAllButton::centerInParent() {
    xuiControl* parent = xuiControl::fromNode(getParent());
    if (!parent) return;
    const xuiRect r = getRect(false);
    setRect(parent->getSize().x / 2 - r.w / 2, r.y, r.w, r.h, false);  // invalidates both rectangles
    notifyRectChanged();
}

void kelAllButton::update(float dt) {
    if (fadeDuration > 0.0f) {
        fadeDelay -= dt;
        if (fadeDelay <= 0.0f) {
            fadeDelay = 0.0f;
            fadeElapsed += dt;
        }
        const float f = std::min(fadeElapsed / fadeDuration, 1.0f);
        float a = xuiClamp01(startAlpha + (targetAlpha - startAlpha) * f);
        if (fadeElapsed >= fadeDuration) {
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
    if (state == xuiButtonState::Disabled) return false;
    if (cursor) cursor->setSystemCursor(u"hand");
    return true;
}

void kelAllButton::onClick() {
    if (underlay)
        kelSwitchNode(underlay, keepsUnderlayDrawn(value) ? kelFrozenFlags : xuiNodeFlags::Visible, false);
    if (overlay) {
        kelSwitchNode(overlay, xuiNodeFlags::Visible, true);
        hoverButtonsUnderPointer(overlay);
    }
    kelSwitchNode(overlay2, xuiNodeFlags::Visible, true);
    if (kelApplication* app = getApplication(); app && !value.empty()) app->onButtonClicked(value);
}

}  // namespace kel
