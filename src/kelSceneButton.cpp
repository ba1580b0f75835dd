/*
 * A button that enters the location named in its attributes and shows a number and a title. Each
 * look has its own number and title label: setNumber() gives the number labels the same text, and
 * setVisualState() shows the pair that fits the state.
 */
#include "src/kelSceneButton.h"

#include "engine/xuiLabel.h"
#include "src/kelPlayEvents.h"
#include "src/kelFormat.h"
#include "src/kelXMLExtension.h"

namespace kel {

namespace {

void showLabel(xuiLabel* label, bool show) {
    if (label) label->setFlags(xuiNodeFlags::Update | xuiNodeFlags::Render, show);
}

}  // namespace

kelSceneButton::kelSceneButton(std::int32_t type) : kelNode<xuiButton>(type) {}

void kelSceneButton::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a, xuiXMLNodeCache&) {
    name = xmlGetAttribute(u"", a, u"name");
}

void kelSceneButton::update(float dt) { xuiButton::update(dt); }

void kelSceneButton::onClick() {
    // Without play events the click does nothing.
    if (kelPlayEvents* events = kelPlayEvents::of(getApplication())) events->enterLocation(name);
}

void kelSceneButton::setNumber(std::int32_t n) {
    number = n;
    // A hidden button remembers the number but leaves its labels as they were.
    if (!hasFlags(xuiNodeFlags::Visible)) return;
    const std::u16string text = kelFormat(u"%d", {n});
    for (xuiLabel* label : numberLabels) {
        if (!label) continue;
        label->setText(text);
        label->invalidate();
    }
}

void kelSceneButton::disableIf(bool flag) {
    // One way only: false does not enable a disabled button.
    if (flag) setState(xuiButtonState::Disabled);
}

void kelSceneButton::fadeIn(float duration, float delay) {
    setAlpha(0.0f);
    startAlpha = alpha;
    targetAlpha = 1.0f;
    fadeDuration = duration;
    fadeElapsed = 0.0f;
    fadeDelay = delay;
}

void kelSceneButton::setVisualState(std::int32_t s) {
    // Disabled shares the normal labels, and a push keeps its look when the cursor slides off. A
    // state not listed here hides all labels.
    const bool looks[kelSceneButtonLook::Count] = {
        s == xuiButtonState::Normal || s == xuiButtonState::Disabled,
        s == xuiButtonState::Hover,
        s == xuiButtonState::Pushed || s == xuiButtonState::PushedOutside,
    };
    for (std::int32_t i = 0; i < kelSceneButtonLook::Count; ++i) {
        showLabel(numberLabels[i], looks[i]);
        showLabel(titleLabels[i], looks[i]);
    }
}

}  // namespace kel
