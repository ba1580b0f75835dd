/*
 * Animates one item of the board: its picture, and its way through dropping in, falling, swapping
 * places, hinting, pulsing and shrinking away. The start methods only record the positions, speeds
 * and state; repeated calls of update() then carry the motion out and end it in Idle or, for a
 * cleared item, in Gone. Falls keep their position in floats, while swaps and shrinking work from
 * the saved start point. Starting a motion replaces the one under way, since they all share one
 * state and one clock.
 */
#include "src/kelMatchThreeGameItem.h"

#include <algorithm>

#include "engine/gf.h"
#include "engine/xuiTexture.h"
#include "src/kelMatchThreeGameTile.h"
#include "src/kelMatchThreeTuning.h"
#include "src/kelNodeTypes.h"
#include "src/kelNodeVisibility.h"

namespace kel {

namespace {

// The two durations are in seconds and are compared with the summed dt. Fall speeds and shrink
// steps are applied once per update, so their pace follows the update rate.
constexpr float kMoveSeconds = 0.25f;
constexpr float kHintSeconds = 10.0f;
constexpr float kDropInHeight = 650.0f;
constexpr float kQuickScaleStep = 0.1f;
// A tuning that would never let a fall or a shrink end is not followed below these.
constexpr float kSlowestFall = 1.0f;
constexpr float kSlowestShrink = 0.01f;

}  // namespace

kelMatchThreeGameItem::kelMatchThreeGameItem() : kelNode<xuiImage>(kelNodeType::MatchThreeGameItem) {}

kelMatchThreeGameItem::kelMatchThreeGameItem(xuiTexture* still, xuiTexture* animated, xuiTexture* bomb)
    : kelMatchThreeGameItem() {
    // All three pictures or none: with one missing the item keeps no copies, and later picture
    // changes do nothing because show() ignores null.
    if (!still || !animated || !bomb) return;
    still_ = copyTexture(still);
    animated_ = copyTexture(animated);
    bomb_ = copyTexture(bomb);
    setTexture(still_.get());
}

// The current texture is one of the item's own copies, which are destroyed before the base class
// destructor runs. Clearing the pointer keeps the base from seeing a dead texture.
kelMatchThreeGameItem::~kelMatchThreeGameItem() { texture = nullptr; }

std::unique_ptr<xuiTexture> kelMatchThreeGameItem::copyTexture(xuiTexture* source) {
    gfTexture* s = source ? source->getTexture() : nullptr;
    if (!s || !s->pixels) return std::make_unique<xuiTexture>();
    gfTexture* copy = gfCreateTextureFrom(s->pixels, s->width, s->height, s->bitsPerPixel, s->pitch, s->redMask,
                                          s->greenMask, s->blueMask, s->alphaMask);
    return std::make_unique<xuiTexture>(copy);
}

void kelMatchThreeGameItem::show(xuiTexture* picture) {
    // Asking for the picture already shown must change nothing: update() asks again on each idle
    // pass, and setFrame(0) would hold the animation on its first frame.
    if (!picture || texture == picture) return;
    setTexture(picture);
    setFrame(0);
}

bool kelMatchThreeGameItem::isHovered() const {
    if (!tuning || !tuning->pointer) return false;
    xuiPoint p;
    if (!tuning->pointer(p)) return false;
    auto* self = const_cast<kelMatchThreeGameItem*>(this);
    return self->hitTestPixel(self->getRect(true), p.x, p.y);
}

void kelMatchThreeGameItem::showStillPicture() {
    // An armed item keeps its bomb picture through falls and swaps. Once the flag is cleared, the
    // next call here puts the still picture back.
    if (armed) return;
    if (texture == animated_.get() || texture == bomb_.get()) show(still_.get());
}

void kelMatchThreeGameItem::showAnimatedPicture() {
    if (armed || (bomb_ && texture == bomb_.get())) return;
    show(animated_.get());
}

void kelMatchThreeGameItem::arm() {
    armed = true;
    show(bomb_.get());
}

void kelMatchThreeGameItem::setPulsing(bool on) {
    if (on) {
        showAnimatedPicture();
        state = kelMatchThreeItemState::Pulsing;
    } else if (state == kelMatchThreeItemState::Pulsing) {
        showStillPicture();
        state = kelMatchThreeItemState::Idle;
    }
}

void kelMatchThreeGameItem::startHintAnimation() {
    showAnimatedPicture();
    state = kelMatchThreeItemState::Hint;
    moveDuration = kHintSeconds;
    elapsed = 0.0f;
}

void kelMatchThreeGameItem::startDropIn() {
    const xuiRect r = getRect(false);
    // The item must already stand at its resting place, which becomes the target. With a resting y
    // of 200 the drop begins at -450.
    target = xuiPoint(r.x, r.y);
    positionX = static_cast<float>(target.x);
    positionY = static_cast<float>(target.y) - kDropInHeight;
    velocityX = 0.0f;
    velocityY = tuning ? tuning->kDropInVel : 0.0f;
    setPositionFromPoint(xuiPoint::fromFloat(positionX, positionY));
    showStillPicture();
    elapsed = 0.0f;
    state = kelMatchThreeItemState::DroppingIn;
}

xuiPoint kelMatchThreeGameItem::centredOn(const kelMatchThreeGameTile& c) {
    const xuiRect cr = const_cast<kelMatchThreeGameTile&>(c).getRect(false);
    const xuiRect r = getRect(false);
    // Half the size difference is taken off to centre the item. One 60 wide on a cell 50 wide at x
    // 100, with no offset, lands at 95.
    return xuiPoint::fromFloat(static_cast<float>(cr.x + offset.x) - static_cast<float>(r.w - cr.w) / 2.0f,
                               static_cast<float>(cr.y + offset.y) - static_cast<float>(r.h - cr.h) / 2.0f);
}

void kelMatchThreeGameItem::startFallTo(kelMatchThreeGameTile* c) {
    if (!c) return;
    target = centredOn(*c);
    const xuiRect r = getRect(false);
    positionX = static_cast<float>(r.x);
    positionY = static_cast<float>(r.y);
    velocityX = 0.0f;
    velocityY = tuning ? tuning->kDropDownVel : 0.0f;
    // Power-ups must be exchanged before the cell pointer changes, while the old cell is still
    // known.
    if (cell && cell != c) kelMatchThreeGameTile::swapPowerUps(*cell, *c);
    cell = c;
    c->item = this;
    showStillPicture();
    elapsed = 0.0f;
    state = kelMatchThreeItemState::Falling;
}

void kelMatchThreeGameItem::startMoveTo(kelMatchThreeGameTile* c) {
    if (!c) return;
    const xuiRect r = getRect(false);
    start = xuiPoint(r.x, r.y);
    target = centredOn(*c);
    cell = c;
    // Only the new cell is written. When two items trade places, clearing the old cell here could
    // erase the link the other item has just made.
    c->item = this;
    showStillPicture();
    moveDuration = kMoveSeconds;
    elapsed = 0.0f;
    state = kelMatchThreeItemState::Moving;
}

void kelMatchThreeGameItem::startScaleOut(bool quick) {
    const xuiRect r = getRect(false);
    start = xuiPoint(r.x, r.y);
    minScale = 0.0f;
    scaleStep = quick ? kQuickScaleStep : (tuning ? tuning->kClearIconScaleOutStep : 0.0f);
    showStillPicture();
    state = kelMatchThreeItemState::ClearRequested;
}

void kelMatchThreeGameItem::update(float dt) {
    xuiImage::update(dt);
    elapsed += dt;
    switch (state) {
    case kelMatchThreeItemState::Idle:
        if (isHovered()) showAnimatedPicture();
        else showStillPicture();
        break;
    case kelMatchThreeItemState::Hint:
        if (isHovered()) {
            state = kelMatchThreeItemState::Idle;
        } else if (elapsed >= moveDuration) {
            showStillPicture();
            state = kelMatchThreeItemState::Idle;
        }
        break;
    case kelMatchThreeItemState::DroppingIn:
    case kelMatchThreeItemState::Falling: {
        const float acceleration = tuning ? tuning->fallAcceleration : 0.0f;
        // With neither speed nor acceleration downwards the target would never be reached, so the
        // item creeps down one unit per update.
        if (velocityY <= 0.0f && acceleration <= 0.0f) velocityY = kSlowestFall;
        positionX += velocityX;
        positionY += velocityY;
        velocityY += acceleration;
        setPositionFromPoint(xuiPoint::fromFloat(positionX, positionY));
        // A fast fall can overshoot, so reaching or passing the target snaps the item onto it.
        if (static_cast<float>(target.y) <= positionY) {
            showStillPicture();
            state = kelMatchThreeItemState::Landing;
            setPositionFromPoint(target);
        }
        invalidate();
        break;
    }
    case kelMatchThreeItemState::Landing:
        // A small bounce: two units up for one update, then back to the target in Settling.
        setPosition(target.x, target.y - 2);
        state = kelMatchThreeItemState::Settling;
        break;
    case kelMatchThreeItemState::Settling:
        setPositionFromPoint(target);
        state = kelMatchThreeItemState::Idle;
        break;
    case kelMatchThreeItemState::Moving: {
        // Capped at 1 so that a late update cannot carry the item past its target. After 0.1 of
        // 0.25 seconds t is 0.4, and a move from x 100 to 150 stands at 120.
        const float t = moveDuration > 0.0f ? std::min(elapsed / moveDuration, 1.0f) : 1.0f;
        setPositionFromPoint(xuiPoint::fromFloat(static_cast<float>(start.x) + t * static_cast<float>(target.x - start.x),
                                                 static_cast<float>(start.y) + t * static_cast<float>(target.y - start.y)));
        if (elapsed >= moveDuration) {
            showStillPicture();
            state = kelMatchThreeItemState::Idle;
            setPositionFromPoint(target);
        }
        invalidate();
        break;
    }
    case kelMatchThreeItemState::ClearRequested:
        // The request lasts one update before any shrinking begins.
        state = kelMatchThreeItemState::Shrinking;
        break;
    case kelMatchThreeItemState::Shrinking: {
        const float increment = tuning ? tuning->kClearIconScaleOutStepIncr : 0.0f;
        if (scaleStep <= 0.0f && increment <= 0.0f) scaleStep = kSlowestShrink;
        scale = std::max(scale - scaleStep, minScale);
        // The step grows after use, so shrinking speeds up. From scale 1, with step and increment
        // both 0.25, the scale goes to 0.75, 0.25 and then 0.
        scaleStep += increment;
        if (scale <= minScale) {
            kelSetNodeFlags(this, xuiNodeFlags::Visible, false);
            scale = minScale;
            state = kelMatchThreeItemState::Gone;
        }
        setScale(scale, scale);
        setRotation(angle);
        if (scale != 1.0f && texture && state != kelMatchThreeItemState::Gone) {
            const float fw = static_cast<float>(frameWidth), fh = static_cast<float>(frameHeight);
            // Shifts the corner by half the lost size so the item shrinks about its centre. A
            // frame 60 wide starting at x 100 is placed at 115 when the scale is 0.5.
            setRect(static_cast<std::int32_t>(static_cast<float>(start.x) + (fw - fw * scale) / 2.0f),
                    static_cast<std::int32_t>(static_cast<float>(start.y) + (fh - fh * scale) / 2.0f), width(), height(),
                    false);
        }
        invalidate();
        break;
    }
    default:
        break;
    }
}

}  // namespace kel
