/*
 * Runs one object of the finale that the player can hover, take, carry, turn and drop, or that
 * works as a clickable thing or a button. The state field drives it all: handleEvent sends each
 * mouse event to the handler for the current state, and update advances the timed states. A take
 * leads from Idle to Carried, and a left press then ends in a placement, a call to the owner or a
 * flight home. Flights and turns share elapsed and duration, so just one of them can run at a
 * time. The owner hears of takes, drops, clicks and finished flights, and its reply often decides
 * the next state.
 */
#include "src/kelFinalPuzzleObject.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/gf.h"
#include "engine/nblPath.h"
#include "engine/xuiContainer.h"
#include "engine/xuiCursor.h"
#include "engine/xuiEvent.h"
#include "engine/xuiSFX.h"
#include "engine/xuiTexture.h"
#include "engine/xuiXMLExtension.h"
#include "src/kelFinalPuzzle.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

namespace {

constexpr float kFlightSeconds = 0.25f;
constexpr float kPlacedFadeSeconds = 0.25f;
constexpr float kTurnSeconds = 0.25f;
// A bit in the polled button mask, unlike gfButtonLeft, which is compared with the button number
// inside an event.
constexpr std::uint32_t kLeftButtonMask = 1;

bool isLeftPress(const xuiEvent& e) { return e.type == xuiEventType::MouseButtonDown && e.button.button == gfButtonLeft; }

}  // namespace

kelFinalPuzzleObject::kelFinalPuzzleObject(std::int32_t type) : kelNode<xuiImage>(type) {}

// Absent flags read as false and absent numbers as 0, so an object with no position attributes has
// its home at 0, 0.
void kelFinalPuzzleObject::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a, xuiXMLNodeCache& cache) {
    auto tex = [&](const char16_t* name) { return xuiGetReference<xuiTexture>(a, name, cache, xuiNodeType::Texture); };
    auto flag = [&](const char16_t* name) { return kelParseBool(xmlGetAttributeView(u"false", a, name)); };
    auto number = [&](const char16_t* name) { return xuiGetIntAttribute(a, name, u"0"); };
    textures[kelFinalObjectTexture::Normal] = tex(u"texnorm");
    textures[kelFinalObjectTexture::Over] = tex(u"texover");
    textures[kelFinalObjectTexture::Down] = tex(u"texdown");
    textures[kelFinalObjectTexture::Alpha] = tex(u"texalpha");
    textures[kelFinalObjectTexture::Item] = tex(u"itemtex");
    textures[kelFinalObjectTexture::Drag] = tex(u"dragtex");
    // Must follow the loads above, because setTextureState looks the picture up in textures and
    // takes the object's size from it.
    setTextureState(kelFinalObjectTexture::Normal);
    item = flag(u"isitem");
    if (item) setTextureState(kelFinalObjectTexture::Item);
    animatedDrag = flag(u"isanimdrag");
    jigsaw = flag(u"isjigsaw");
    takeable = true;
    state = kelFinalObjectState::Idle;
    placeable = flag(u"isplaceable");
    sounds[0] = xuiGetReference<xuiSFX>(a, u"onselectedsfx", cache, xuiNodeType::SFX);
    sounds[1] = xuiGetReference<xuiSFX>(a, u"onplacedsfx", cache, xuiNodeType::SFX);
    placedImage = xuiGetReference<xuiImage>(a, u"placed", cache, xuiNodeType::Image);
    disabled = flag(u"disabled");
    home = {number(u"x"), number(u"y")};
    drop = {number(u"dx"), number(u"dy"), number(u"dw"), number(u"dh")};
    hot = {number(u"hx"), number(u"hy"), number(u"hw"), number(u"hh")};
    carriedSize = {number(u"fw"), number(u"fh")};
    // The raw attribute is checked first so that an absent one leaves the picture chosen above in
    // place. shownTexture is not changed here and still names the earlier choice.
    if (!xmlGetAttributeView(u"", a, u"tex").empty()) setTexture(tex(u"tex"));
    value = xuiGetTextAttribute(a, u"value");
    // The last flag that is set wins: an object marked both isclickable and isbutton ends up as
    // Button. With none of the three it stays Idle and can be taken.
    if (flag(u"isclickable")) state = kelFinalObjectState::Clickable;
    if (flag(u"isbutton")) state = kelFinalObjectState::Button;
    if (flag(u"isjoystick")) state = kelFinalObjectState::Joystick;
}

// ---- owner calls ----------------------------------------------------------------------

void kelFinalPuzzleObject::markFitted() {
    // Fitted has no case in handleEvent or update, so the object stays inert until an owner call
    // such as resetToStart gives it another state.
    setFlags(xuiNodeFlags::Visible, false);
    state = kelFinalObjectState::Fitted;
}

// Does not touch the Visible flag: an object hidden by markFitted or by a placement stays hidden
// until something shows it, as returnToIdle does.
void kelFinalPuzzleObject::resetToStart() {
    takeable = true;
    state = kelFinalObjectState::Idle;
    placed = false;
    placedReported_ = false;
    setPosition(home[0], home[1]);
    setTextureState(kelFinalObjectTexture::Normal);
}

void kelFinalPuzzleObject::returnToIdle() {
    carriedByTake = false;
    setRotationKeepSize(0.0f);
    setTextureState(kelFinalObjectTexture::Normal);
    setFrame(0);
    setFlags(xuiNodeFlags::Visible, true);
    // An object that may no longer be taken still answers clicks, through onObjectClicked.
    state = takeable ? kelFinalObjectState::Idle : kelFinalObjectState::Clickable;
}

void kelFinalPuzzleObject::hidePlaced() {
    if (placedImage) placedImage->setFlags(xuiNodeFlags::Visible, false);
}

void kelFinalPuzzleObject::flyBack() {
    if (owner) owner->playSound(kelFinalPuzzleSound::Missplaced);
    // The flight starts from wherever the object is now, in its parent's coordinates, the same
    // ones home uses.
    const xuiRect r = getRect(false);
    flightStart = {r.x, r.y};
    duration = kFlightSeconds;
    elapsed = 0.0f;
    carriedByTake = false;
    scaleFrom = 1.0f;
    // Items shrink towards stripScale on the way and lose their placed mark, which would otherwise
    // block the next take. Other objects fly home at their present size.
    if (item) {
        placed = false;
        scaleTo = stripScale;
        state = kelFinalObjectState::FlyingToStrip;
    } else {
        state = kelFinalObjectState::FlyingBack;
    }
}

void kelFinalPuzzleObject::setTextureState(std::int32_t index) {
    // An index out of range or an empty slot clears the picture and records Own, so later hit
    // tests fall back to whatever texture is displayed.
    xuiTexture* t = index >= 0 && index < kelFinalObjectTexture::Count ? textures[static_cast<std::size_t>(index)] : nullptr;
    if (!t) {
        shownTexture = kelFinalObjectTexture::Own;
        setTexture(nullptr);
        return;
    }
    setTexture(t);
    const xuiRect r = getRect(false);
    // Both the rect and the frame become the size of the whole texture. A caller that wants one
    // frame of an animation must set its own sizes afterwards, as take does.
    setRect(r.x, r.y, t->width(), t->height(), true);
    setFrameSize(t->width(), t->height());
    shownTexture = index;
}

void kelFinalPuzzleObject::playSound(std::int32_t index) {
    if (index >= 0 && index < 2 && sounds[static_cast<std::size_t>(index)]) sounds[static_cast<std::size_t>(index)]->play();
}

// True means the object claims the pointer, even when cursor is null and no hand is set.
bool kelFinalPuzzleObject::updateCursor(xuiCursor* cursor) {
    if (state == kelFinalObjectState::Fitted || disabled || !owner) return false;
    if (!owner->hasFlags(xuiNodeFlags::Events) || !hasFlags(xuiNodeFlags::Events)) return false;
    if (cursor) cursor->setSystemCursor(u"hand");
    return true;
}

void kelFinalPuzzleObject::setRotationKeepSize(float degrees) {
    xuiImage::setRotation(degrees);
    xuiTexture* shown = shownTexture == kelFinalObjectTexture::Own
                            ? displayedTexture()
                            : textures[static_cast<std::size_t>(shownTexture)];
    if (!shown) return;
    const xuiRect r = getRect(false);
    // Unturned and unscaled, the rect returns to the exact texture size. Otherwise it takes the
    // larger width and the larger height of the two textures: 80 by 40 with 40 by 80 gives 80 by
    // 80.
    if (degrees == 0.0f && stripScale == 1.0f) {
        setRect(r.x, r.y, shown->width(), shown->height(), true);
        return;
    }
    xuiTexture* current = displayedTexture();
    const std::int32_t w = std::max(shown->width(), current ? current->width() : 0);
    const std::int32_t h = std::max(shown->height(), current ? current->height() : 0);
    setRect(r.x, r.y, w, h, true);
}

void kelFinalPuzzleObject::startRotation(float target, float seconds) {
    // A right click at angle 0 asks for -90. That becomes 270 and the start becomes 360, so the
    // piece turns a quarter back from 360 to 270 instead of three quarters forward from 0.
    if (target < 0.0f) {
        target += 360.0f;
        angle = 360.0f;
    }
    turnFrom = angle;
    turnTo = target;
    elapsed = 0.0f;
    duration = seconds;
    state = kelFinalObjectState::Turning;
}

// ---- hit tests ------------------------------------------------------------------------

bool kelFinalPuzzleObject::hitTestTexture(std::int32_t x, std::int32_t y, std::int32_t index) {
    // Takes x and y in the parent's coordinates. Inside the rect, a missing texture counts as a
    // hit; otherwise the pixel must not be fully transparent.
    const xuiRect r = getRect(false);
    if (!r.contains(x, y)) return false;
    xuiTexture* t = index == kelFinalObjectTexture::Own ? displayedTexture()
                    : index >= 0 && index < kelFinalObjectTexture::Count ? textures[static_cast<std::size_t>(index)]
                                                                         : nullptr;
    if (!t) return true;
    return t->pixelAlpha(x - r.x, y - r.y) != 0;
}

// Stricter than hitTestTexture: without an Alpha texture nothing is hit, so a button lacking one
// never highlights or presses.
bool kelFinalPuzzleObject::hitTestAlpha(std::int32_t x, std::int32_t y) {
    const xuiRect r = getRect(false);
    xuiTexture* t = textures[kelFinalObjectTexture::Alpha];
    return r.contains(x, y) && t && t->pixelAlpha(x - r.x, y - r.y) != 0;
}

bool kelFinalPuzzleObject::isOnPlacedImage(std::int32_t x, std::int32_t y) const {
    if (!placedImage) return false;
    // The target may sit under another parent, so the test uses absolute coordinates and callers
    // convert with toAbsolute first.
    const xuiRect r = placedImage->getRect(true);
    if (!r.contains(x, y)) return false;
    if (!jigsaw) return true;
    // A jigsaw piece fits only when upright. The exact comparison works because updateTurn ends on
    // the exact target and turns 360 into 0.
    if (angle != 0.0f) return false;
    xuiTexture* t = placedImage->getTexture();
    return !t || t->pixelAlpha(x - r.x, y - r.y) != 0;
}

xuiPoint kelFinalPuzzleObject::toAbsolute(std::int32_t x, std::int32_t y) {
    // The gap between the two rects is the parent's offset. With local 10, 20 and absolute 110,
    // 70, the point 15, 25 becomes 115, 75.
    const xuiRect local = getRect(false);
    const xuiRect absolute = getRect(true);
    // Offsets from data may be anything: the sums stop at the integer limits.
    auto add = [](std::int64_t v) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
    };
    return xuiPoint(add(std::int64_t(x) + absolute.x - local.x), add(std::int64_t(y) + absolute.y - local.y));
}

// ---- taking and carrying --------------------------------------------------------------

void kelFinalPuzzleObject::take() {
    carriedByTake = true;
    setTextureState(kelFinalObjectTexture::Drag);
    if (animatedDrag) {
        // Undoes the full-texture size that setTextureState has just set, so that a single frame
        // of the drag animation is shown and moveCentreTo centres on that frame.
        setFrameSize(carriedSize[0], carriedSize[1]);
        setPlayType(xuiPlayType::Repeat);
        const xuiRect r = getRect(false);
        setRect(r.x, r.y, carriedSize[0], carriedSize[1], true);
    }
    setFlags(xuiNodeFlags::Visible, true);
    state = kelFinalObjectState::Carried;
    setScale(1.0f, 1.0f);
    xuiImage::setRotation(0.0f);
    // Picks one of the quarter turns: a random 0.6 gives floor(2.4) = 2, hence 180 degrees. It
    // follows the reset to 0, which would wipe it out.
    if (jigsaw) setRotationKeepSize(std::floor(rand01() * 4.0f) * 90.0f);
    playSound(0);
    if (owner) owner->onObjectTaken(this);
}

// Puts the object in hand without the sound, the random turn or the onObjectTaken call, and leaves
// angle and scale as they were.
void kelFinalPuzzleObject::takeQuietly() {
    carriedByTake = true;
    setTextureState(kelFinalObjectTexture::Drag);
    setFlags(xuiNodeFlags::Visible, true);
    state = kelFinalObjectState::Carried;
    setAlpha(1.0f);
}

void kelFinalPuzzleObject::moveCentreTo(std::int32_t x, std::int32_t y) {
    // Half the frame is cut to a whole number: a frame 101 wide centred on x 400 starts at 350.
    setPosition(x - static_cast<std::int32_t>(static_cast<float>(frameWidth) * 0.5f),
                y - static_cast<std::int32_t>(static_cast<float>(frameHeight) * 0.5f));
}

bool kelFinalPuzzleObject::handleCarriedEvent(const xuiEvent& e) {
    if (e.type == xuiEventType::MouseMotion) {
        moveCentreTo(e.motion.x, e.motion.y);
        return false;
    }
    if (e.type != xuiEventType::MouseButtonDown) return false;
    if (e.button.button == gfButtonRight) {
        // Only a jigsaw piece in hand can turn. While it is Turning, handleEvent ignores input, so
        // a second right click cannot disturb the turn and the piece does not follow the pointer.
        if (!jigsaw || !carriedByTake) return false;
        startRotation(angle - 90.0f, kTurnSeconds);
        return true;
    }
    if (e.button.button != gfButtonLeft) return false;
    if (disabled) {
        flyBack();
        return true;
    }
    if (placedImage) {
        const xuiPoint at = toAbsolute(e.button.x, e.button.y);
        if (!isOnPlacedImage(at.x, at.y)) {
            flyBack();
            return true;
        }
        // The object itself vanishes and its placed image fades in where it belongs. The state is
        // set before onObjectDropped, so the owner sees a placed object and may still change it.
        setFlags(xuiNodeFlags::Visible, false);
        placed = true;
        state = kelFinalObjectState::Placed;
        placedImage->setFlags(xuiNodeFlags::Update | xuiNodeFlags::Render, true);
        placedImage->setAlpha(0.0f);
        placedImage->fadeTo(1.0f, kPlacedFadeSeconds, 0.0f);
        if (owner && owner->onObjectDropped(this)) playSound(1);
        return true;
    }
    if (hasHotRect() && isInHotRect(e.button.x, e.button.y)) {
        // The state is left at Carried here, so ending the carry is up to the owner. A press
        // outside the hot rect, or with no hot rect at all, sends the object home.
        if (owner) (void)owner->onObjectDropped(this);
    } else {
        flyBack();
    }
    return true;
}

bool kelFinalPuzzleObject::handleIdleEvent(const xuiEvent& e) {
    if (e.type == xuiEventType::MouseMotion) {
        const bool over = textures[kelFinalObjectTexture::Over] &&
                          hitTestTexture(e.motion.x, e.motion.y, kelFinalObjectTexture::Own);
        const std::int32_t wanted = over ? kelFinalObjectTexture::Over : kelFinalObjectTexture::Normal;
        // The check for a texture keeps a missing picture from blanking the object, and the
        // comparison avoids resizing it on each mouse move.
        if (wanted != shownTexture && textures[static_cast<std::size_t>(wanted)]) setTextureState(wanted);
        return false;
    }
    if (!isLeftPress(e) || disabled || placed) return false;
    const std::int32_t x = e.button.x, y = e.button.y;
    // A hot rect, when present, replaces the pixel test. Otherwise the Normal picture decides,
    // even while the Over picture is displayed.
    if (hasHotRect() ? isInHotRect(x, y) : hitTestTexture(x, y, kelFinalObjectTexture::Normal)) take();
    return false;
}

bool kelFinalPuzzleObject::handleClickableEvent(const xuiEvent& e) {
    if (disabled || placed) return false;
    if (e.type == xuiEventType::MouseMotion) {
        if (owner && hitTestTexture(e.motion.x, e.motion.y, kelFinalObjectTexture::Own)) owner->onObjectHover(this);
        return false;
    }
    if (!isLeftPress(e) || !hitTestTexture(e.button.x, e.button.y, kelFinalObjectTexture::Own)) return false;
    if (owner) owner->onObjectClicked(this, e.button.x, e.button.y);
    return true;
}

bool kelFinalPuzzleObject::handleButtonEvent(const xuiEvent& e) {
    if (disabled) return false;
    if (e.type == xuiEventType::MouseMotion) {
        setTextureState(hitTestAlpha(e.motion.x, e.motion.y) ? kelFinalObjectTexture::Over : kelFinalObjectTexture::Normal);
    } else if (e.type == xuiEventType::MouseButtonUp && e.button.button == gfButtonLeft) {
        // Lets a release and a new press between two updates count as two clicks, although polling
        // would see the button down both times.
        heldTime = 0.0f;
        setTextureState(kelFinalObjectTexture::Normal);
    }
    return false;
}

bool kelFinalPuzzleObject::handleJoystickEvent(const xuiEvent&) { return false; }

bool kelFinalPuzzleObject::handleEvent(const xuiEvent& e) {
    switch (state) {
    case kelFinalObjectState::Clickable: return handleClickableEvent(e);
    case kelFinalObjectState::Idle: return handleIdleEvent(e);
    case kelFinalObjectState::Button: return handleButtonEvent(e);
    case kelFinalObjectState::Joystick: return handleJoystickEvent(e);
    case kelFinalObjectState::Carried: return handleCarriedEvent(e);
    default: return false;
    }
}

// ---- per frame ------------------------------------------------------------------------

void kelFinalPuzzleObject::updateFlight(float dt) {
    elapsed += dt;
    const float t = std::min(elapsed / duration, 1.0f);
    // Moves in a straight line: from 100 to a home of 300, 0.125 of 0.25 seconds gives t = 0.5 and
    // x = 200.
    setPosition(static_cast<std::int32_t>(static_cast<float>(flightStart[0]) + static_cast<float>(home[0] - flightStart[0]) * t),
                static_cast<std::int32_t>(static_cast<float>(flightStart[1]) + static_cast<float>(home[1] - flightStart[1]) * t));
    if (state == kelFinalObjectState::FlyingToStrip) {
        const float s = std::clamp(scaleFrom + (scaleTo - scaleFrom) * t, 0.0f, 1.0f);
        setScale(s, s);
        xuiImage::setRotation(0.0f);
    }
    // The flying state is not ended here. The owner must change it in onObjectReleased, for
    // example through returnToIdle, or the call repeats on the next update.
    if (elapsed >= duration && owner) owner->onObjectReleased(this);
}

void kelFinalPuzzleObject::updateTurn(float dt) {
    elapsed += dt;
    const float t = std::min(elapsed / duration, 1.0f);
    float a = std::clamp(turnFrom + (turnTo - turnFrom) * t, 0.0f, 360.0f);
    if (elapsed >= duration) {
        // Takes the target itself rather than the interpolated value, so no rounding error is left
        // in the angle.
        a = turnTo;
        state = kelFinalObjectState::Carried;
    }
    if (a == 360.0f) a = 0.0f;
    setRotationKeepSize(a);
}

void kelFinalPuzzleObject::updateHeldButton(float dt) {
    if (disabled) return;
    std::int32_t x = 0, y = 0;
    const std::uint32_t buttons = pointer ? pointer(&x, &y) : gfGetMouseState(&x, &y);
    // The pointer is on the screen; the hit tests read the parent's coordinates.
    const xuiPoint local = toAbsolute(0, 0);
    auto from = [](std::int32_t screen, std::int32_t origin) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t(screen) - origin, INT32_MIN, INT32_MAX));
    };
    const bool down = (buttons & kLeftButtonMask) != 0 && hitTestAlpha(from(x, local.x), from(y, local.y));
    if (!down) {
        // Leaving the opaque area also ends the press, so sliding back on with the button still
        // held sends the name again.
        heldTime = 0.0f;
        return;
    }
    // Only the press edge sends the name: a held button is one click.
    const bool edge = heldTime <= 0.0f;
    setTextureState(kelFinalObjectTexture::Down);
    // The tiny step for a zero dt keeps heldTime above 0; otherwise the next frame would look like
    // a new press.
    heldTime += dt > 0.0f ? dt : 1e-6f;
    if (edge && !value.empty() && owner) owner->pressButton(this, value);
}

void kelFinalPuzzleObject::update(float dt) {
    xuiImage::update(dt);
    switch (state) {
    case kelFinalObjectState::Button: updateHeldButton(dt); break;
    case kelFinalObjectState::FlyingBack:
    case kelFinalObjectState::FlyingToStrip: updateFlight(dt); break;
    case kelFinalObjectState::Turning: updateTurn(dt); break;
    // An object dropped through handleCarriedEvent has already called onObjectDropped once. A
    // placeable one calls it again here, when its own alpha has reached zero.
    case kelFinalObjectState::Placed:
        // Reported once: the owner may already have taken the item out of the strip.
        if (!placedReported_ && alpha <= 0.0f && placeable) {
            placedReported_ = true;
            setFlags(xuiNodeFlags::Visible, false);
            if (owner) (void)owner->onObjectDropped(this);
        }
        break;
    default: break;
    }
}

}  // namespace kel
