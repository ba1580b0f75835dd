/*
 * Keeps a slider's value and its knob's pixel position in step, in both directions. Dragging turns
 * the pointer into a knob position and derives the value from that, while setValue clamps a value
 * and derives the position. Both scale by the travel, the bar's width less the knob's. Mouse
 * events move knobState between normal, over and dragged, and that state also picks the knob
 * picture used for drawing and hit testing.
 */
#include "engine/xuiSlider.h"

#include <cmath>

#include "engine/xuiEvent.h"
#include "engine/xuiNodeType.h"
#include "engine/xuiRenderContext.h"
#include "engine/xuiSFX.h"
#include "engine/xuiTexture.h"

namespace kel {

namespace {

bool validKnob(std::int32_t i) { return i >= 0 && i < xuiKnobState::Count; }

}  // namespace

std::int32_t roundHalfUp(float x) {
    if (std::isnan(x)) return 0;
    // Saturation comes before the cast, because casting a float outside the integer range is
    // undefined. Inside it, 2.5 gives 3, while -2.7 truncates to -2 and stays there.
    if (x >= 2147483647.0f) return 0x7fffffff;
    if (x <= -2147483648.0f) return -0x7fffffff - 1;
    const std::int32_t t = static_cast<std::int32_t>(x);
    if (x - static_cast<float>(t) >= 0.5f && t < 0x7fffffff) return t + 1;
    return t;
}

xuiSlider::xuiSlider() : xuiSlider(xuiNodeType::Slider) {}

xuiSlider::xuiSlider(std::int32_t t) : xuiControl(t) {}

// The textures and the click sound are plain pointers and are not freed here.
xuiSlider::~xuiSlider() = default;

void xuiSlider::onValueChanged() {}

std::int32_t xuiSlider::travel(std::int32_t knobIndex) const {
    const xuiTexture* knob = getKnobTexture(knobIndex);
    if (!barTexture || !knob) return 0;
    // Zero or negative when the knob is as wide as the bar or wider; callers test for that before
    // dividing.
    return barTexture->width() - knob->width();
}

xuiRect xuiSlider::knobRect() const {
    xuiRect r = rect_;
    // Without a picture the whole slider rectangle serves as the knob. The drawing offsets are
    // left out, so they shift the pictures but not the area that reacts to the mouse.
    if (const xuiTexture* knob = getKnobTexture(knobState)) {
        r.x = rect_.x + knobPosition;
        r.w = knob->width();
        r.h = knob->height();
    }
    return r;
}

void xuiSlider::setKnobState(std::int32_t s) {
    knobState = s;
    invalidate();
}

void xuiSlider::dragTo(std::int32_t pointerX) {
    const std::int32_t span = travel(xuiKnobState::Dragged);
    const long long range = static_cast<long long>(maximum) - minimum;
    // Where the knob's left edge should go, in pixels from the slider's left. Subtracting
    // grabOffset keeps the grabbed point under the pointer: with the slider at 100 and a grab 6
    // pixels in, pointer 150 gives 44.
    const long long p = static_cast<long long>(pointerX) - grabOffset - rect_.x;
    // A knob as wide as its bar has nowhere to go, and an empty range has no
    // steps to snap to.
    if (span <= 0 || (type == xuiSliderType::Discrete && range <= 0)) {
        knobPosition = 0;
        value = minimum;
        return;
    }
    if (type == xuiSliderType::Discrete) {
        // Pixels per value step. Travel 100 over range 4 gives 25, so p = 60 is 2.4 steps, snaps
        // to index 2 and puts the knob at 50.
        const float step = static_cast<float>(span) / static_cast<float>(range);
        long long index = roundHalfUp(static_cast<float>(p) / step);
        if (index < 0) index = 0;
        if (index > range) index = range;
        knobPosition = roundHalfUp(step * static_cast<float>(index));
    } else {
        knobPosition = static_cast<std::int32_t>(p < 0 ? 0 : (p > span ? span : p));
    }
    // The value follows from the placed knob, not the raw pointer: position 37 of 100 over 0..10
    // gives 3.7, rounded to 4.
    const float v = static_cast<float>(knobPosition) / static_cast<float>(span) * static_cast<float>(range) +
                    static_cast<float>(minimum);
    value = roundHalfUp(v);
}

bool xuiSlider::handleEvent(const xuiEvent& event) {
    switch (event.type) {
        case xuiEventType::MouseMotion:
            // A drag goes on wherever the pointer is, even off the knob, until the button is
            // released.
            if (knobState == xuiKnobState::Dragged) {
                dragTo(event.motion.x);
                onValueChanged();
                invalidate();
                return true;
            }
            if (knobRect().contains(event.motion.x, event.motion.y)) {
                setKnobState(xuiKnobState::Over);
                return true;
            }
            setKnobState(xuiKnobState::Normal);
            return false;
        case xuiEventType::MouseButtonDown: {
            if (event.button.button != 1) return false;
            // Measured before the state changes, since the dragged picture may differ in size.
            const xuiRect k = knobRect();
            if (!k.contains(event.button.x, event.button.y)) return false;
            setKnobState(xuiKnobState::Dragged);
            grabOffset = event.button.x - k.x;
            if (clickSound) clickSound->play();
            return true;
        }
        case xuiEventType::MouseButtonUp:
            if (event.button.button != 1 || knobState != xuiKnobState::Dragged) return false;
            setKnobState(knobRect().contains(event.button.x, event.button.y) ? xuiKnobState::Over
                                                                             : xuiKnobState::Normal);
            return true;
        default:
            return false;
    }
}

void xuiSlider::render(xuiRenderContext& context) {
    const xuiRect r = getRect(false);
    // The bar is drawn first so that the knob lies over it; its source has the slider's size, not
    // the texture's.
    if (barTexture) context.blit(xuiRect(0, 0, r.w, r.h), barTexture, r.x + barOffsetX, r.y + barOffsetY);
    if (xuiTexture* knob = getKnobTexture(knobState)) {
        const xuiRect k = knobRect();
        context.blit(xuiRect(0, 0, knob->width(), knob->height()), knob, k.x + knobOffsetX, k.y + knobOffsetY);
    }
}

void xuiSlider::setValue(std::int32_t v) {
    xuiTexture* knob = getKnobTexture(knobState);
    if (!barTexture || !knob) return;
    // The minimum is applied last, so it wins if the range is reversed. onValueChanged is not
    // called from here, only from dragging.
    if (v > maximum) v = maximum;
    if (v < minimum) v = minimum;
    value = v;
    const std::int32_t span = travel(knobState);
    const long long range = static_cast<long long>(maximum) - minimum;
    if (span <= 0 || range <= 0) {
        knobPosition = 0;
    } else {
        // Value 3 in 0..8 over travel 100 gives 37.5, so the knob goes to 38.
        knobPosition = roundHalfUp(static_cast<float>(static_cast<long long>(value) - minimum) *
                                   static_cast<float>(span) / static_cast<float>(range));
    }
    invalidate();
}

// Leaves value and knobPosition as they were; a later setValue fits them to the new range.
void xuiSlider::setRange(std::int32_t min, std::int32_t max) {
    minimum = min;
    maximum = max;
    invalidate();
}

void xuiSlider::setType(std::int32_t t) {
    type = t;
    invalidate();
}

void xuiSlider::setBarTexture(xuiTexture* texture) {
    barTexture = texture;
    invalidate();
}

void xuiSlider::setKnobTexture(std::int32_t index, xuiTexture* texture) {
    if (!validKnob(index)) return;
    knobTextures[index] = texture;
    invalidate();
}

xuiTexture* xuiSlider::getKnobTexture(std::int32_t index) const {
    // An index out of range gives null, which callers treat like a picture not set.
    return validKnob(index) ? knobTextures[index] : nullptr;
}

void xuiSlider::setKnobOffset(std::int32_t x, std::int32_t y) {
    knobOffsetX = x;
    knobOffsetY = y;
    invalidate();
}

void xuiSlider::setBarOffset(std::int32_t x, std::int32_t y) {
    barOffsetX = x;
    barOffsetY = y;
    invalidate();
}

}  // namespace kel
