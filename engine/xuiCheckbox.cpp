/*
 * Follows the pointer and toggles a box whose off and on states each have a hover variant.
 * handleEvent maps events to setState, which invalidates the box, and render draws the picture
 * stored for the current state. The hit area is relative to the control's position and follows its
 * size until setHitArea fixes it.
 */
#include "engine/xuiCheckbox.h"

#include "engine/xuiEvent.h"
#include "engine/xuiNodeType.h"
#include "engine/xuiRenderContext.h"
#include "engine/xuiSFX.h"
#include "engine/xuiTexture.h"
#include "engine/xuiTextureSize.h"

namespace kel {

namespace {

bool validIndex(std::int32_t i) { return i >= 0 && i < xuiCheckboxState::Count; }

void play(xuiSFX* sound) {
    if (sound) sound->play();
}

}  // namespace

xuiCheckbox::xuiCheckbox() : xuiCheckbox(xuiNodeType::Checkbox) {}

xuiCheckbox::xuiCheckbox(std::int32_t type) : xuiControl(type) {}

xuiCheckbox::~xuiCheckbox() = default;

void xuiCheckbox::render(xuiRenderContext& context) {
    // A state that is out of range or has no picture draws nothing, but the box still takes
    // events.
    if (!validIndex(state) || !textures[state]) return;
    const xuiRect r = getRect(false);
    context.blit(xuiRect(0, 0, r.w, r.h), textures[state], r.x + offsets[state].x, r.y + offsets[state].y);
}

bool xuiCheckbox::handleEvent(const xuiEvent& event) {
    const xuiRect r = getRect(false);
    // With the control at (100, 50) and a hit area of (5, 5, 20, 20), the tested area starts at
    // (105, 55). The picture offsets do not move it.
    const xuiRect area(r.x + hitArea.x, r.y + hitArea.y, hitArea.w, hitArea.h);
    switch (event.type) {
        case xuiEventType::MouseMotion:
            if (area.contains(event.motion.x, event.motion.y)) {
                if (state == xuiCheckboxState::Off) setState(xuiCheckboxState::OffHover);
                else if (state == xuiCheckboxState::On) setState(xuiCheckboxState::OnHover);
                // Motion inside counts as handled even when the state stays the same; leaving
                // returns false even when the state changes.
                return true;
            }
            if (state == xuiCheckboxState::OffHover) setState(xuiCheckboxState::Off);
            else if (state == xuiCheckboxState::OnHover) setState(xuiCheckboxState::On);
            return false;
        case xuiEventType::MouseButtonDown:
            if (event.button.button != 1 || !area.contains(event.button.x, event.button.y)) return false;
            // A press lands on the plain state, and the next motion inside brings the hover
            // variant back. onSound plays only when switching on, clickSound both ways.
            if (state == xuiCheckboxState::Off || state == xuiCheckboxState::OffHover) {
                play(onSound);
                setState(xuiCheckboxState::On);
            } else {
                setState(xuiCheckboxState::Off);
            }
            play(clickSound);
            return true;
        default:
            return false;
    }
}

void xuiCheckbox::onRectChanged(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    if (!explicitHitArea) hitArea = xuiRect(0, 0, w, h);
}

void xuiCheckbox::setState(std::int32_t s) {
    state = s;
    invalidate();
}

void xuiCheckbox::setTexture(std::int32_t index, xuiTexture* texture) {
    if (!validIndex(index)) return;
    textures[index] = texture;
    invalidate();
}

xuiTexture* xuiCheckbox::getTexture(std::int32_t index) const { return validIndex(index) ? textures[index] : nullptr; }

void xuiCheckbox::setOffset(std::int32_t index, std::int32_t x, std::int32_t y) {
    if (!validIndex(index)) return;
    offsets[index] = xuiPoint(x, y);
    invalidate();
}

xuiPoint xuiCheckbox::getOffset(std::int32_t index) const { return validIndex(index) ? offsets[index] : xuiPoint(); }

void xuiCheckbox::setHitArea(const xuiRect& r) {
    // From here on onRectChanged leaves the hit area alone, so a later resize does not change it.
    hitArea = r;
    explicitHitArea = true;
}

xuiPoint xuiCheckbox::largestTextureSize() const { return xuiLargestTextureSize(textures); }

}  // namespace kel
