/*
 * Carries an item from the scene to its target as a state machine kept in itemState. onFound makes
 * it Carried and puts it on the search area; a click then leads through drop to Dropped and
 * Finished, or through sendHome to FlyingHome and back to Idle. Clicks start a fade or flight, and
 * update completes it frame by frame. homeRect is in the area's space and homeInContainer_ in the
 * home container's, so the two are not interchangeable.
 */
#include "src/kelInteractiveStartItem.h"

#include <algorithm>

#include "engine/xuiContainer.h"
#include "engine/xuiEvent.h"
#include "engine/xuiTexture.h"
#include "src/kelEyeSpyArea.h"
#include "src/kelHomePlace.h"
#include "src/kelInteractiveEndItem.h"
#include "src/kelInteractiveSet.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

namespace {

constexpr std::uint32_t kLive = xuiNodeFlags::Update | xuiNodeFlags::Render | xuiNodeFlags::Events;

// The rectangle of a control in the space of `space`'s children.
xuiRect inSpaceOf(const xuiRect& screen, xuiControl* space) {
    if (!space) return screen;
    const xuiRect origin = space->getRect(true);
    return xuiRect(screen.x - origin.x, screen.y - origin.y, screen.w, screen.h);
}

}  // namespace

kelInteractiveStartItem::kelInteractiveStartItem() : kelInteractiveItem(kelNodeType::InteractiveStartItem) {}

void kelInteractiveStartItem::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a,
                                             xuiXMLNodeCache& cache) {
    target = dynamic_cast<kelInteractiveEndItem*>(
        kelFindNodeByIdOfType(xmlGetAttributeView(u"", a, u"refers"), cache, kelNodeType::InteractiveEndItem));
    onActiveDisplayOn = kelParseBool(xmlGetAttributeView(u"true", a, u"onactivedisplayon"));
}

kelInteractiveSet* kelInteractiveStartItem::interactiveSet() const { return dynamic_cast<kelInteractiveSet*>(set); }

bool kelInteractiveStartItem::isOverTarget(std::int32_t x, std::int32_t y) const {
    if (!target) return false;
    // The target lies in the scene, the carried item on the area: compare in the item's space.
    const xuiRect r = inSpaceOf(target->getRect(true), xuiControl::fromNode(getParent()));
    return r.contains(x, y);
}

void kelInteractiveStartItem::onFound(kelEyeSpyArea* area) {
    auto* parent = xuiContainer::fromNode(getParent());
    if (!parent || !area) return;
    // Both rectangles and the child index are read before sendAway, while the item still lies in
    // its home container.
    const xuiRect screen = getRect(true);
    const xuiRect local = getRect(false);
    homeInContainer_ = xuiPoint(local.x, local.y);
    homeContainer = parent;
    homeIndex = parent->indexOfChild(this);
    kelHomePlace* place = kelHomePlace::sendAway(this, area);
    if (!place) return;
    place_.watch(place);
    homeRect = inSpaceOf(screen, area);
    setRect(homeRect.x, homeRect.y, homeRect.w, homeRect.h, false);
    // Starting from Shown alone leaves a blink already running, or another list state,
    // undisturbed.
    if (kelInteractiveSet* s = interactiveSet(); s && s->listState == kelListState::Shown) s->startBlinking();
    setFlags(kLive, true);
    setRotation(0.0f);
    carryContainer = area;
    scale = 1.0f;
    setScale(1.0f, 1.0f);
    itemState = kelCarryState::Carried;
    taken = true;
    setAlpha(getAlpha());
    invalidate();
}

bool kelInteractiveStartItem::handleEvent(const xuiEvent& event) {
    if (itemState != kelCarryState::Carried) return false;
    if (event.type == xuiEventType::MouseMotion) {
        const xuiTexture* picture = getDerivedTexture() ? getDerivedTexture() : texture;
        const std::int32_t w = picture ? picture->width() : 0;
        const std::int32_t h = picture ? picture->height() : 0;
        // Centres the picture on the cursor: 40 by 30 at (200, 100) gives the corner (180, 85).
        // With no picture the corner itself follows the cursor.
        setPosition(static_cast<std::int32_t>(event.motion.x - 0.5f * w),
                    static_cast<std::int32_t>(event.motion.y - 0.5f * h));
        return false;
    }
    if (event.type != xuiEventType::MouseButtonDown || event.button.button != 1) return false;
    const std::int32_t x = event.button.x;
    const std::int32_t y = event.button.y;
    // An item out of order fails here even on its target, and so flies home unless the click is
    // within its home place.
    if (isOverTarget(x, y) && !outOfOrder) {
        drop();
        return false;
    }
    // Its own home place, edges included, keeps it on the cursor.
    const xuiRect& h = homeRect;
    if (x >= h.x && x <= h.x + h.w && y >= h.y && y <= h.y + h.h) return false;
    sendHome();
    return false;
}

void kelInteractiveStartItem::drop() {
    // The fade runs on in update, which waits for alpha 0 before it crosses the name off and
    // switches the item off.
    fadeTo(0.0f, kDropFadeSeconds, 0.0f);
    itemState = kelCarryState::Dropped;
    done = true;
    found = true;
    if (target) target->applyDrop(kDropFadeSeconds);
    kelInteractiveSet* s = interactiveSet();
    if (s) s->showNextStep(this);
    if (carryContainer) carryContainer->finishInteractiveSet(target, set, getId());
}

void kelInteractiveStartItem::sendHome() {
    if (kelInteractiveSet* s = interactiveSet()) s->stopBlinking();
    if (carryContainer) carryContainer->playSceneSound(kelSceneSound::NotFound);
    const xuiRect r = getRect(false);
    flightStart = xuiPoint(r.x, r.y);
    flightDuration = kFlightHomeSeconds;
    flightElapsed = 0.0f;
    itemState = kelCarryState::FlyingHome;
}

void kelInteractiveStartItem::arriveHome() {
    taken = false;
    itemState = kelCarryState::Idle;
    carryContainer = nullptr;
    // The place is fetched before the guard lets go of it. The position is set after bringHome
    // succeeds, because it is meant for the home container's space.
    auto* place = dynamic_cast<kelHomePlace*>(place_.get());
    place_.watch(nullptr);
    if (place && place->bringHome()) setPosition(homeInContainer_.x, homeInContainer_.y);
}

void kelInteractiveStartItem::update(float dt) {
    kelInteractiveItem::update(dt);
    if (itemState == kelCarryState::Dropped) {
        if (getAlpha() > 0.0f) return;
        if (set) set->startCrossOff();
        setFlags(kLive, false);
        itemState = kelCarryState::Finished;
    } else if (itemState == kelCarryState::FlyingHome) {
        flightElapsed += dt;
        // After 0.1 s of 0.25 s, p is 0.4: a flight from x 500 to 100 is then at 340. The cap
        // stops a long frame from overshooting.
        const float p = std::min(flightElapsed / flightDuration, 1.0f);
        setPosition(static_cast<std::int32_t>(flightStart.x + (homeRect.x - flightStart.x) * p),
                    static_cast<std::int32_t>(flightStart.y + (homeRect.y - flightStart.y) * p));
        if (flightElapsed >= flightDuration) arriveHome();
    }
}

void kelInteractiveStartItem::setFound(bool isDone) {
    done = isDone;
    if (target) target->applyDrop(0.0f);
    if (!isDone) return;
    // Going straight to Finished skips the fade and the cross-off that update runs for a fresh
    // drop.
    itemState = kelCarryState::Finished;
    taken = true;
    found = true;
}

}  // namespace kel
