/*
 * Collects an item of the scene after a click on its picture. handleEvent calls startCollect,
 * which moves the item into the search area, and update then carries it by phase: stepPulse until
 * the pulses are over, fly until it reaches collectTarget, and onCollected at the end. From
 * startCollect on, home and flight are positions in the space of area, while collectTarget stays
 * in screen coordinates.
 */
#include "src/kelSpecialItem1.h"

#include <algorithm>

#include "engine/xuiContainer.h"
#include "engine/xuiEvent.h"
#include "engine/xuiTexture.h"
#include "src/kelPlayEvents.h"
#include "src/kelEyeSpyArea.h"
#include "src/kelHomePlace.h"
#include "src/kelNodeTypes.h"

namespace kel {

namespace {

constexpr std::uint32_t kLive = xuiNodeFlags::Update | xuiNodeFlags::Render | xuiNodeFlags::Events;

// The nearest search area above node, or null.
xuiContainer* nearestArea(xuiNode* node) {
    for (xuiNode* n = node; n; n = n->getParent())
        if (n->isA(kelNodeType::EyeSpyArea)) return xuiContainer::fromNode(n);
    return nullptr;
}

}  // namespace

kelSpecialItem1::kelSpecialItem1() : kelSpecialItem1(kelNodeType::SpecialItem1) {}

kelSpecialItem1::kelSpecialItem1(std::int32_t type) : kelSpecialItem(type) {}

bool kelSpecialItem1::handleEvent(const xuiEvent& event) {
    // An item that has left Idle ignores clicks, so a collection cannot be started twice.
    if (event.type != xuiEventType::MouseButtonDown || event.button.button != 1 || phase != kelCollectPhase::Idle)
        return false;
    const std::int32_t x = event.button.x;
    const std::int32_t y = event.button.y;
    const xuiRect r = getRect(false);
    // The rectangle is tested first, so the pixel is looked up with offsets that lie inside it. A
    // transparent pixel leaves the click unhandled.
    if (!r.contains(x, y) || !texture || texture->pixelAlpha(x - r.x, y - r.y) == 0) return false;
    startCollect();
    onClicked(x, y);
    invalidate();
    return true;
}

void kelSpecialItem1::onClicked(std::int32_t x, std::int32_t y) {
    if (kelPlayEvents* events = kelPlayEvents::of(getApplication())) events->onSpecialItemTarget(x, y, this);
}

void kelSpecialItem1::onCollected() {
    if (kelPlayEvents* events = kelPlayEvents::of(getApplication())) events->onSpecialItemFound(1, this);
}

void kelSpecialItem1::startCollect() {
    elapsed = 0.0f;
    collecting = true;
    phase = kelCollectPhase::Growing;
    pulse.start(kFirstStep);
    scale = pulse.scale;
    startAlpha = 1.0f;
    endAlpha = 0.0f;

    // The screen place, the parent and the child index must be read before sendAway, which can
    // change the parent they depend on.
    const xuiRect screen = getRect(true);
    homeContainer = xuiContainer::fromNode(getParent());
    homeIndex = homeContainer ? homeContainer->indexOfChild(this) : -1;
    // On top of the scene, in the search area; an item under no area pulses
    // and flies where it is.
    xuiContainer* onto = homeContainer ? nearestArea(homeContainer->getParent()) : nullptr;
    area = kelHomePlace::sendAway(this, onto) ? onto : homeContainer;
    // The same place on screen in the space it now lies in.
    if (area) {
        const xuiRect origin = area->getRect(true);
        // An item at 300, 200 on screen in an area whose origin is 100, 50 is placed at 200, 150.
        setRect(screen.x - origin.x, screen.y - origin.y, screen.w, screen.h, false);
    }
    const xuiRect r = getRect(false);
    home = xuiPoint(r.x, r.y);
    if (auto* searchArea = dynamic_cast<kelEyeSpyArea*>(area)) searchArea->playSuccessAnimation(r);
}

std::int32_t kelSpecialItem1::pictureWidth() const {
    if (xuiTexture* d = getDerivedTexture()) return d->width();
    return texture ? texture->width() : 0;
}

std::int32_t kelSpecialItem1::pictureHeight() const {
    if (xuiTexture* d = getDerivedTexture()) return d->height();
    return texture ? texture->height() : 0;
}

// Shifts the picture by half its growth so that it swells around its centre: 100 pixels grown to
// 125 give an offset of -12.5, and a home x of 200 becomes 187. The scale is set before the
// picture is measured. At scale 1 the home position is used as it is.
void kelSpecialItem1::centreOnHome() {
    setScale(scale, scale);
    setRotation(0.0f);
    if (scale == 1.0f || !texture) {
        setPosition(home.x, home.y);
        return;
    }
    setPosition(static_cast<std::int32_t>(home.x + 0.5f * (texture->width() - pictureWidth())),
                static_cast<std::int32_t>(home.y + 0.5f * (texture->height() - pictureHeight())));
}

void kelSpecialItem1::stepPulse() {
    // The pulse moves one step per update, without dt; when it reports its end, the flight is
    // prepared here and begins with the next update.
    if (pulse.advance()) {
        phase = kelCollectPhase::Flying;
        elapsed = 0.0f;
        // The target in the space the item flies in.
        const xuiRect origin = area ? area->getRect(true) : xuiRect();
        flight = xuiRect(collectTarget.x - origin.x, collectTarget.y - origin.y, collectTarget.w, collectTarget.h);
        const std::int32_t w = texture ? texture->width() : 0;
        const std::int32_t h = texture ? texture->height() : 0;
        // A target 50 wide for a texture 200 wide gives 0.25. A missing or empty texture keeps
        // scale 1 and avoids dividing by zero.
        endScaleX = w > 0 ? static_cast<float>(flight.w) / w : 1.0f;
        endScaleY = h > 0 ? static_cast<float>(flight.h) / h : 1.0f;
    } else {
        phase = pulse.growing ? kelCollectPhase::Growing : kelCollectPhase::Shrinking;
    }
    scale = pulse.scale;
    centreOnHome();
}

void kelSpecialItem1::fly() {
    // Position, size and alpha all follow this one fraction. At 0.425 s it is 0.5, so an end scale
    // of 0.25 has brought the scale to 0.625 and the alpha to 0.5.
    const float p = std::min(elapsed / kFlightSeconds, 1.0f);
    setPosition(static_cast<std::int32_t>(home.x + (flight.x - home.x) * p),
                static_cast<std::int32_t>(home.y + (flight.y - home.y) * p));
    setScale(std::clamp(1.0f + (endScaleX - 1.0f) * p, 0.0f, 5.0f), std::clamp(1.0f + (endScaleY - 1.0f) * p, 0.0f, 5.0f));
    setRotation(0.0f);
    setAlpha(std::clamp(startAlpha + (endAlpha - startAlpha) * p, 0.0f, 1.0f));
    // Tested after the placing above, so the last frame lands exactly on the target with the
    // fraction at 1.
    if (elapsed < kFlightSeconds) return;
    invalidate();
    setFlags(kLive, false);
    // collecting stays true; it is this phase that leaves update with nothing more to do.
    phase = kelCollectPhase::Collected;
    onCollected();
}

void kelSpecialItem1::update(float dt) {
    kelSpecialItem::update(dt);
    if (!collecting) return;
    elapsed += dt;
    if (phase == kelCollectPhase::Growing || phase == kelCollectPhase::Shrinking)
        stepPulse();
    else if (phase == kelCollectPhase::Flying)
        fly();
}

}  // namespace kel
