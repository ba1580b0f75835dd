/*
 * Runs one picture button of the game: pointer events move it between its normal, hover and pushed
 * pictures, and a timed highlight is drawn over it. handleEvent leaves the decision to onPointer
 * and applies the outcome. A completed click passes through three calls: handleEvent sets
 * clicked_, render then sets report_, and update tells the game. startHighlight begins the other
 * path, in which update walks mode_ from HighlightIn through HighlightHold and HighlightPause back
 * to Active while render draws the overlay. Outside Active, pointer events are refused.
 */
#include "src/kelSimonSaysGameObject.h"

#include <algorithm>

#include "engine/gf.h"
#include "engine/xuiAlpha.h"
#include "engine/xuiEvent.h"
#include "engine/xuiRenderContext.h"
#include "engine/xuiSFX.h"
#include "engine/xuiTexture.h"
#include "src/kelNodeTypes.h"
#include "src/kelSimonSaysGame.h"
#include "src/kelXMLExtension.h"

namespace kel {

namespace {

// The rest between a highlight and the button's next turn.
constexpr float kHighlightRest = 0.25f;

}  // namespace

kelSimonSaysGameObject::kelSimonSaysGameObject() : kelNode<xuiImage>(kelNodeType::SimonSaysGameObject) {}

kelSimonSaysGameObject::~kelSimonSaysGameObject() = default;

void kelSimonSaysGameObject::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a,
                                            xuiXMLNodeCache& cache) {
    auto texture = [&](std::u16string_view name) {
        return xuiGetReference<xuiTexture>(a, name, cache, xuiNodeType::Texture);
    };
    auto sound = [&](std::u16string_view name) { return xuiGetReference<xuiSFX>(a, name, cache, xuiNodeType::SFX); };
    textures[State::Normal] = texture(u"texnormal");
    textures[State::Hover] = texture(u"texhover");
    textures[State::Pushed] = texture(u"texpushed");
    highlight = texture(u"texhighlight");
    sounds[Sound::Rollover] = sound(u"sfxrollover");
    sounds[Sound::Press] = sound(u"sfx");
    // Comes last because it hands the normal picture, read above, to the image.
    setButtonState(State::Normal);
}

// Decides from its arguments alone and changes no member. While handled stays false the state is
// unchanged, and handleEvent then returns false.
kelSimonSaysGameObject::PointerOutcome kelSimonSaysGameObject::onPointer(std::int32_t state, Pointer pointer,
                                                                         bool leftHeld, bool inside) {
    PointerOutcome out{state};
    auto to = [&](std::int32_t next) {
        out.state = next;
        out.handled = true;
    };
    switch (pointer) {
    case Pointer::Motion:
        if (leftHeld) {
            // With the button held, dragging out drops Pushed to Normal and dragging back in does
            // not restore it, so a release inside then gives Hover without a click.
            if (state == State::Pushed && !inside) to(State::Normal);
        } else if (state == State::Normal && inside) {
            to(State::Hover);
            out.rollover = true;
        } else if (state == State::Hover && !inside) {
            to(State::Normal);
        }
        break;
    case Pointer::LeftDown:
        // A press needs Hover, so the pointer must have been noticed over the picture before.
        if (state == State::Hover && inside) {
            to(State::Pushed);
            out.press = true;
        }
        break;
    case Pointer::LeftUp:
        if (state == State::Pushed) {
            to(inside ? State::Hover : State::Normal);
            out.click = inside;
        } else if (inside) {
            to(State::Hover);
        } else if (state == State::Hover) {
            to(State::Normal);
        }
        break;
    case Pointer::Other:
        break;
    }
    return out;
}

bool kelSimonSaysGameObject::handleEvent(const xuiEvent& event) {
    if (mode_ != Mode::Active) return false;
    Pointer pointer = Pointer::Other;
    std::int32_t x = 0, y = 0;
    bool leftHeld = false;
    if (event.type == xuiEventType::MouseMotion) {
        pointer = Pointer::Motion;
        x = event.motion.x, y = event.motion.y;
        leftHeld = (event.motion.buttons & 1) != 0;
    } else if ((event.type == xuiEventType::MouseButtonDown || event.type == xuiEventType::MouseButtonUp) &&
               event.button.button == 1) {
        pointer = event.type == xuiEventType::MouseButtonDown ? Pointer::LeftDown : Pointer::LeftUp;
        x = event.button.x, y = event.button.y;
    }
    // Leaves before the pixel test, as no coordinates were read for other events.
    if (pointer == Pointer::Other) return false;
    const PointerOutcome out = onPointer(state_, pointer, leftHeld, hitTest(x, y));
    if (!out.handled) return false;
    if (out.click) clicked_ = true;
    // setButtonState redraws by itself; a release over a button already in Hover is handled
    // without a change of state and needs its own redraw.
    if (out.state != state_) setButtonState(out.state);
    else invalidate();
    if (out.rollover) playSound(Sound::Rollover);
    if (out.press) playSound(Sound::Press);
    return true;
}

void kelSimonSaysGameObject::setButtonState(std::int32_t state) {
    state_ = state;
    // An index outside the three pictures would read past the array; such a state is stored but
    // the old picture stays.
    if (state >= State::Normal && state <= State::Pushed) setTexture(textures[state]);
    currentFrame = 0;
    invalidate();
}

bool kelSimonSaysGameObject::hitTest(std::int32_t x, std::int32_t y) {
    return hitTestPixel(getRect(false), x, y);
}

void kelSimonSaysGameObject::playSound(std::int32_t which) {
    if (which >= 0 && which < 2 && sounds[which]) sounds[which]->play();
}

// The same duration serves the fade and the hold: with 0.5 the button fades for 0.5 s, holds for
// 0.5 s and rests for 0.25 s, about 1.25 s in all.
void kelSimonSaysGameObject::startHighlight(float seconds) {
    mode_ = Mode::HighlightIn;
    startAlpha_ = 0.0f;
    endAlpha_ = 1.0f;
    highlightAlpha_ = startAlpha_;
    highlightDuration_ = seconds;
    highlightTimer_ = 0.0f;
    invalidate();
}

bool kelSimonSaysGameObject::busy() const { return mode_ != Mode::Active || !hasFlags(xuiNodeFlags::Events); }

void kelSimonSaysGameObject::render(xuiRenderContext& context) {
    xuiImage::render(context);
    if ((mode_ == Mode::HighlightIn || mode_ == Mode::HighlightHold) && highlight) {
        const xuiRect r = getRect(false);
        // The highlight picture may be shared: leave its alpha as found.
        gfTexture* raw = highlight->getTexture();
        const std::uint8_t saved = raw ? raw->alpha : 255;
        highlight->setAlpha(xuiDrawAlpha(highlightAlpha_), 1);
        context.blit(xuiRect(0, 0, r.w, r.h), highlight, r.x, r.y);
        if (raw) raw->alpha = saved;
    }
    // A click is reported once it has been drawn.
    if (clicked_) report_ = true;
}

void kelSimonSaysGameObject::update(float dt) {
    xuiImage::update(dt);
    highlightTimer_ += dt;
    // Both flags go down before the call, so the same click is not reported again by the next
    // update.
    if (report_) {
        report_ = false;
        clicked_ = false;
        if (game_) game_->onObjectPressed(this);
    }
    switch (mode_) {
    case Mode::HighlightIn: {
        if (!highlight) break;
        // A duration of zero or less counts as complete, which avoids dividing by zero. At 0.1 s
        // of 0.4 s, t is 0.25 and so is the alpha.
        const float t = highlightDuration_ > 0.0f ? std::min(highlightTimer_ / highlightDuration_, 1.0f) : 1.0f;
        highlightAlpha_ = xuiClamp01(startAlpha_ + (endAlpha_ - startAlpha_) * t);
        if (highlightTimer_ >= highlightDuration_) {
            mode_ = Mode::HighlightHold;
            highlightAlpha_ = endAlpha_;
            highlightTimer_ = 0.0f;
        }
        invalidate();
        break;
    }
    case Mode::HighlightHold:
        if (highlightTimer_ < highlightDuration_) break;
        // Replaced only now, because the hold was still timed by the fade's duration.
        highlightDuration_ = kHighlightRest;
        mode_ = Mode::HighlightPause;
        highlightTimer_ = 0.0f;
        // The highlight is no longer drawn.
        invalidate();
        break;
    case Mode::HighlightPause:
        if (highlightTimer_ < highlightDuration_) break;
        highlightDuration_ = kHighlightRest;
        mode_ = Mode::Active;
        highlightTimer_ = 0.0f;
        highlightAlpha_ = 0.0f;
        invalidate();
        break;
    default:
        break;
    }
}

}  // namespace kel
