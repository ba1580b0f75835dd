/*
 * Carries one scene button through its frames. update advances the fade, ends a hover whose
 * pointer has gone, mirrors a changed state into pictures and labels and then fires the click,
 * while render draws the texture of the same state. shownState holds the state last mirrored, so
 * the visibility work runs only on a change. A click crosses both methods: render turns
 * releaseSeen into clickReady, and the next update consumes the flags and calls onClick, so a
 * release goes through one render before it acts.
 */
#include "src/kelMireluneSceneButton.h"

#include <algorithm>

#include "engine/gf.h"
#include "engine/xuiAlpha.h"
#include "engine/xuiContainer.h"
#include "engine/xuiFont.h"
#include "engine/xuiImage.h"
#include "engine/xuiLabel.h"
#include "engine/xuiRenderContext.h"
#include "engine/xuiTexture.h"
#include "src/kelNodeTypes.h"

namespace kel {

namespace {

// Null parts are skipped, so callers can pass slots that were never filled.
void show(xuiControl* part, bool on) {
    if (!part) return;
    part->setFlags(xuiNodeFlags::Visible, on);
    part->invalidate();
}

// The text's width as the label draws it: each glyph's pen adjustment and
// the pair's kerning, truncated, then its advance scaled by the font's spacing.
std::int32_t drawnWidth(const xuiLabel& label) {
    const xuiFont* font = label.getFont();
    if (!font) return 0;
    const std::u16string& text = label.getText();
    float x = 0.0f;
    for (std::size_t i = 0; i < text.size(); ++i) {
        float pen = x + static_cast<float>(font->charXAdjust(text[i]));
        if (i > 0) pen += font->kerning(text[i - 1], text[i]);
        // The cut comes before the advance is added. With no adjustment, x 10.5 and kerning 0.3
        // give a pen of 10.8, cut to 10, and an advance of 8 at spacing 1.5 moves x to 22.
        // Rounding once at the end would drift from the drawn text.
        x = static_cast<float>(static_cast<std::int32_t>(pen));
        x += static_cast<float>(font->charAdvance(text[i], false)) * font->getSpacing();
    }
    return static_cast<std::int32_t>(x);
}

void moveLabel(xuiLabel* label, std::int32_t x, std::int32_t y) {
    if (!label) return;
    const xuiRect r = label->getRect(false);
    label->setRect(x, y, r.w, r.h, true);
}

}  // namespace

kelMireluneSceneButton::kelMireluneSceneButton() : kelSceneButton(kelNodeType::MireluneSceneButton) {}

void kelMireluneSceneButton::setStateImage(std::int32_t index, xuiImage* image) {
    if (index >= 0 && index < kelScenePicture::Count) pictures[index] = image;
}

void kelMireluneSceneButton::setAlpha(float a) {
    alpha = a;
    // The factor is worked out afresh from the undimmed value kept in alpha, so repeated calls do
    // not darken the button further. With a at 0.5, a dimmed button gives its Disabled picture and
    // Normal labels 0.35 and the labels of the other looks 0.
    const bool dimmed = state == xuiButtonState::Disabled && number < 1;
    const float k = dimmed ? kEmptyDim : 1.0f;
    for (std::int32_t i = 0; i < kelScenePicture::Disabled; ++i)
        if (pictures[i]) pictures[i]->setAlpha(a);
    if (pictures[kelScenePicture::Disabled]) pictures[kelScenePicture::Disabled]->setAlpha(a * k);
    for (std::int32_t look = 0; look < kelSceneButtonLook::Count; ++look) {
        const float labelAlpha = !dimmed ? a : look == kelSceneButtonLook::Normal ? a * k : 0.0f;
        if (numberLabels[look]) numberLabels[look]->setAlpha(labelAlpha);
        if (titleLabels[look]) titleLabels[look]->setAlpha(labelAlpha);
    }
    invalidate();
}

void kelMireluneSceneButton::showAll(bool on) {
    // Forgetting the mirrored state makes the next update apply the state's pictures and look
    // again, even if the state itself has not changed.
    shownState = kNoShownState;
    show(numberLabels[kelSceneButtonLook::Normal], on);
    for (std::int32_t look = 0; look < kelSceneButtonLook::Count; ++look) {
        if (look != kelSceneButtonLook::Normal) show(numberLabels[look], false);
        show(titleLabels[look], false);
    }
    show(pictures[kelScenePicture::Normal], on);
    show(pictures[kelScenePicture::Hover], false);
    show(pictures[kelScenePicture::Pushed], false);
    show(pictures[kelScenePicture::Disabled], on && state == xuiButtonState::Disabled);
}

void kelMireluneSceneButton::showAndMeasure(bool on, bool) {
    show(pictures[kelScenePicture::Normal], on);
    show(pictures[kelScenePicture::Hover], false);
    show(pictures[kelScenePicture::Pushed], false);
    show(pictures[kelScenePicture::Disabled], on && state == xuiButtonState::Disabled);
    setVisualState(state);
    xuiLabel* title = titleLabels[kelSceneButtonLook::Normal];
    xuiLabel* count = numberLabels[kelSceneButtonLook::Normal];
    if (!on || !title || !count) return;
    std::int32_t titleWidth = drawnWidth(*title);
    // The gap of one space counts as part of the title's width, so it enters both the centring and
    // the number's offset below.
    if (title->getFont()) titleWidth += title->getFont()->getSpaceWidth();
    const std::int32_t numberWidth = drawnWidth(*count);
    // Example: a title field 200 wide, a title of 90 plus a space of 10, a number of 20 and homeX
    // 30 give (200 - 20 - 100) * 0.5 + 30 = 70, so the title starts at 70 and the number at 170. A
    // text wider than the field starts left of homeX.
    const std::int32_t x = static_cast<std::int32_t>(
        static_cast<float>(title->getRect(false).w - numberWidth - titleWidth) * 0.5f + static_cast<float>(homeX));
    const std::int32_t titleY = title->getRect(false).y;
    const std::int32_t numberY = count->getRect(false).y;
    // Only the Normal look is measured, and each look gets the same positions, so the text stays
    // put when the look changes.
    for (std::int32_t look = 0; look < kelSceneButtonLook::Count; ++look) {
        moveLabel(titleLabels[look], x, titleY);
        moveLabel(numberLabels[look], x + titleWidth, numberY);
    }
}

void kelMireluneSceneButton::update(float dt) {
    if (fadeDuration > 0.0f) {
        fadeDelay -= dt;
        if (fadeDelay <= 0.0f) {
            fadeDelay = 0.0f;
            // The frame that ends the delay counts in full: with 0.1 left and a dt of 0.25, the
            // fade starts at 0.25 elapsed, not 0.15.
            fadeElapsed += dt;
            float a = startAlpha + (targetAlpha - startAlpha) * std::min(fadeElapsed / fadeDuration, 1.0f);
            if (fadeElapsed >= fadeDuration) {
                // Landing on the target itself avoids a rounding remainder, and the zero duration
                // is what marks the fade as finished.
                a = targetAlpha;
                fadeDuration = 0.0f;
            }
            setAlpha(xuiClamp01(a));
        }
        invalidate();
    }
    // Polling the pointer comes before the state comparison below, so a hover ended here is
    // mirrored in the same update.
    if (state != xuiButtonState::Normal && state != xuiButtonState::Disabled) {
        std::int32_t x = 0;
        std::int32_t y = 0;
        gfGetMouseState(&x, &y);
        if (!getRect(false).contains(x, y)) setState(xuiButtonState::Normal);
    }
    if (state != shownState) {
        if (state >= xuiButtonState::Normal && state <= xuiButtonState::PushedOutside) {
            // PushedOutside has no picture of its own and is capped to the Pushed one. The loop
            // stops short of the Disabled picture, which is switched only by showAll and
            // showAndMeasure.
            const std::int32_t shown = std::min<std::int32_t>(state, kelScenePicture::Pushed);
            for (std::int32_t i = 0; i < kelScenePicture::Disabled; ++i) show(pictures[i], i == shown);
        }
        setVisualState(state);
        shownState = state;
    }
    if (clickReady) {
        // Both flags are cleared before the call, so whatever onClick sets in them survives.
        clickReady = false;
        releaseSeen = false;
        onClick();
    }
}

void kelMireluneSceneButton::render(xuiRenderContext& context) {
    xuiTexture* picture = state >= 0 && state < xuiButtonState::Count ? textures[state] : nullptr;
    if (picture) {
        const xuiRect r = getRect(false);
        const std::int32_t shift =
            state == xuiButtonState::Pushed || state == xuiButtonState::PushedOutside ? kPushedShift : 0;
        // Shared pictures: drawn with our alpha, left as we found them.
        gfTexture* raw = picture->getTexture();
        // The 255 only fills the variable when there is no raw texture; it is not written back,
        // because the restore below has the same condition.
        const std::uint8_t saved = raw ? raw->alpha : 255;
        picture->setAlpha(xuiDrawAlpha(alpha), 1);
        context.blit(xuiRect(0, 0, r.w, r.h), picture, r.x + iconOffsetX + shift, r.y + iconOffsetY + shift);
        if (raw) raw->alpha = saved;
    }
    // Stands outside the picture check, so a button without a texture for its state still gets its
    // click.
    if (releaseSeen) clickReady = true;
}

}  // namespace kel
