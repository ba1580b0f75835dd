/*
 * Turns mouse events into the five button states, draws the picture and caption for the current
 * one, and spreads a click over three calls. handleEvent notes a release in releaseSeen, render
 * turns that into clickReady, and update clears both and calls onClick, so a release does not fire
 * until the button has been rendered. Textures, fonts and sounds are held as plain pointers and
 * are not deleted here.
 */
#include "engine/xuiButton.h"

#include "engine/gf.h"
#include "engine/xuiAlpha.h"
#include "engine/xuiEvent.h"
#include "engine/xuiNodeType.h"
#include "engine/xuiRenderContext.h"
#include "engine/xuiSFX.h"
#include "engine/xuiTexture.h"
#include "engine/xuiTextureSize.h"

namespace kel {

namespace {

bool validIndex(std::int32_t i) { return i >= 0 && i < xuiButtonState::Count; }

void play(xuiSFX* sound) {
    if (sound) sound->play();
}

}  // namespace

xuiButton::xuiButton() : xuiButton(xuiNodeType::Button) {}

xuiButton::xuiButton(std::int32_t type) : xuiControl(type) {}

xuiButton::~xuiButton() = default;

// Any value is stored, even one outside 0 to 4; render then draws no picture and uses the general
// font. Unlike changeState, this also resets the caption alpha, so leave the disabled state
// through here or the caption stays at 0.6.
void xuiButton::setState(std::int32_t s) {
    state = s;
    // Disabled between its release and its click, it no longer acts.
    if (s == xuiButtonState::Disabled) releaseSeen = clickReady = false;
    captionAlpha = s == xuiButtonState::Disabled ? 0.6f : 1.0f;
    invalidate();
}

bool xuiButton::updateCursor(xuiCursor* cursor) { return false; }

void xuiButton::onClick() {}

void xuiButton::changeState(std::int32_t s) {
    state = s;
    invalidate();
}

bool xuiButton::inside(std::int32_t x, std::int32_t y) const { return rect_.contains(x, y); }

bool xuiButton::handleEvent(const xuiEvent& event) {
    if (state == xuiButtonState::Disabled) return false;
    switch (event.type) {
        case xuiEventType::MouseMotion: {
            const bool in = inside(event.motion.x, event.motion.y);
            // Holding only another button, such as a mask of 4, matches neither this test nor the
            // one for 0, so the state stays as it is.
            if (event.motion.buttons & 1) {
                if (state == xuiButtonState::PushedOutside && in) {
                    changeState(xuiButtonState::Pushed);
                    return true;
                }
                // Dragging out drops to Normal, and coming back with the button still held does
                // not press it again, because only PushedOutside returns to Pushed.
                if (state == xuiButtonState::Pushed && !in) {
                    changeState(xuiButtonState::Normal);
                    return true;
                }
            } else if (event.motion.buttons == 0) {
                if (state == xuiButtonState::Normal && in) {
                    changeState(xuiButtonState::Hover);
                    play(rolloverSound);
                    return true;
                }
                if (state == xuiButtonState::Hover && !in) {
                    changeState(xuiButtonState::Normal);
                    return true;
                }
            }
            return false;
        }
        case xuiEventType::MouseButtonDown:
            // A press counts only from Hover, which a motion or a release over the button sets.
            if (event.button.button == 1 && state == xuiButtonState::Hover && inside(event.button.x, event.button.y)) {
                changeState(xuiButtonState::Pushed);
                play(clickSound);
                return true;
            }
            return false;
        case xuiEventType::MouseButtonUp: {
            if (event.button.button != 1) return false;
            const bool in = inside(event.button.x, event.button.y);
            if (state == xuiButtonState::Pushed) {
                // Only this path, pressed and then released inside, leads to a click; the release
                // cases below just match Normal or Hover to the pointer.
                if (in) {
                    changeState(xuiButtonState::Hover);
                    releaseSeen = true;
                } else {
                    changeState(xuiButtonState::Normal);
                }
                return true;
            }
            if (in && (state == xuiButtonState::Normal || state == xuiButtonState::Hover ||
                       state == xuiButtonState::PushedOutside)) {
                changeState(xuiButtonState::Hover);
                return true;
            }
            if (!in && (state == xuiButtonState::Hover || state == xuiButtonState::PushedOutside)) {
                changeState(xuiButtonState::Normal);
                return true;
            }
            return false;
        }
        default:
            return false;
    }
}

void xuiButton::update(float dt) {
    if (!clickReady) return;
    // Both flags are cleared before onClick, so a release noted while it runs is kept, and no
    // member is touched once it returns.
    clickReady = false;
    releaseSeen = false;
    onClick();
}

void xuiButton::render(xuiRenderContext& context) {
    const xuiRect r = getRect(false);
    const bool known = validIndex(state);
    if (xuiTexture* picture = known ? textures[state] : nullptr) {
        // Pictures are shared between buttons: draw with our own alpha and
        // leave the texture as we found it.
        gfTexture* raw = picture->getTexture();
        const std::uint8_t saved = raw ? raw->alpha : 255;
        picture->setAlpha(xuiDrawAlpha(alpha), 1);
        context.blit(xuiRect(0, 0, r.w, r.h), picture, r.x, r.y);
        if (raw) raw->alpha = saved;
    }
    xuiFont* f = known && fonts[state] ? fonts[state] : font;
    context.setFont(f);
    context.setTextHAlign(1);
    context.setTextVAlign(2);
    // For a rectangle of (10, 20, 100, 30) and no offsets, x = 10 + 50 - 1 = 59 and y = 20 + 15 -
    // 1 = 34. A state offset of (2, 1) makes that 61 and 35.
    std::int32_t x = r.x + r.w / 2 - 1 + globalCaptionOffsetX;
    std::int32_t y = r.y + r.h / 2 - 1 + globalCaptionOffsetY;
    if (known) {
        x += captionOffsets[state].x;
        y += captionOffsets[state].y;
    }
    context.setTextAlpha(xuiDrawAlpha(captionAlpha));
    if (!caption.empty()) context.drawTextBlock(caption, x, y);
    // Reached with or without a picture, so a button that has no textures can still click.
    if (releaseSeen) clickReady = true;
}

void xuiButton::setTexture(std::int32_t index, xuiTexture* texture) {
    if (!validIndex(index)) return;
    textures[index] = texture;
    invalidate();
}

xuiTexture* xuiButton::getTexture(std::int32_t index) const { return validIndex(index) ? textures[index] : nullptr; }

void xuiButton::setStateFont(std::int32_t index, xuiFont* f) {
    if (!validIndex(index)) return;
    fonts[index] = f;
    invalidate();
}

xuiFont* xuiButton::getStateFont(std::int32_t index) const { return validIndex(index) ? fonts[index] : nullptr; }

void xuiButton::setCaptionOffset(std::int32_t index, std::int32_t x, std::int32_t y) {
    if (!validIndex(index)) return;
    captionOffsets[index] = xuiPoint(x, y);
    invalidate();
}

xuiPoint xuiButton::getCaptionOffset(std::int32_t index) const {
    return validIndex(index) ? captionOffsets[index] : xuiPoint();
}

void xuiButton::setFont(xuiFont* f) {
    font = f;
    invalidate();
}

void xuiButton::setGlobalCaptionOffset(std::int32_t x, std::int32_t y) {
    globalCaptionOffsetX = x;
    globalCaptionOffsetY = y;
    invalidate();
}

// The value goes into textures that other buttons may share and overwrite, so render applies alpha
// again at each draw.
void xuiButton::setAlpha(float a) {
    alpha = a;
    const std::int32_t v = xuiDrawAlpha(a);
    for (xuiTexture* t : textures)
        if (t) t->setAlpha(v, 1);
    invalidate();
}

xuiPoint xuiButton::largestTextureSize() const { return xuiLargestTextureSize(textures); }

}  // namespace kel
