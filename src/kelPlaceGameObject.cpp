/*
 * Takes a copy from its picture to the tray, into the player's hand and then back to its slot or
 * onto its target. The container holding a copy owns it, so moves pass a unique_ptr along.
 * trayContainer and the target must be set before a copy is carried, and update plays the flight
 * that flyBack starts.
 */
#include "src/kelPlaceGameObject.h"

#include "engine/xuiContainer.h"
#include "engine/xuiXMLExtension.h"
#include "src/kelNodeTypes.h"
#include "src/kelNodeVisibility.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelPlaceGameObject::kelPlaceGameObject() : kelNode<xuiImage>(kelNodeType::PlaceGameObject) {}

kelPlaceGameObject::kelPlaceGameObject(const kelPlaceGameObject& other)
    : kelNode<xuiImage>(other),
      placed(other.placed),
      side(other.side),
      trayScale(other.trayScale),
      trayContainer(other.trayContainer),
      missingObject(other.missingObject) {
    // Copied field by field so that from, to and position keep their defaults.
    flight.flying = other.flight.flying;
    flight.elapsed = other.flight.elapsed;
    flight.scale = other.flight.scale;
    flight.startScale = other.flight.startScale;
    flight.endScale = other.flight.endScale;
}

kelPlaceGameObject* kelPlaceGameObject::fromNode(xuiNode* node) {
    return node && node->isA(kelNodeType::PlaceGameObject) ? dynamic_cast<kelPlaceGameObject*>(node) : nullptr;
}

void kelPlaceGameObject::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a, xuiXMLNodeCache&) {
    kelReadPictureSide(a, side, *this);
    invalidate();
}

void kelPlaceGameObject::update(float dt) {
    xuiImage::update(dt);
    // Without a flight the position and scale are left alone.
    if (!flight.advance(dt)) return;
    setPosition(flight.position.x, flight.position.y);
    applyScale(flight.scale);
}

void kelPlaceGameObject::applyScale(float scale) {
    setScale(scale, scale);
    setRotation(0.0f);
}

void kelPlaceGameObject::moveToTray(std::unique_ptr<xuiControl> self) {
    target = getRect(false);
    if (!trayContainer) return;
    // A copy already in the tray is taken out first, which yields the owner that addChild needs.
    if (!self && getParent() == trayContainer) self = trayContainer->removeChild(this);
    trayContainer->addChild(std::move(self));
}

void kelPlaceGameObject::raise() {
    // A running flight would otherwise pull the copy out of the player's hand at the next update.
    flight.stop();
    // Read before the scale is overwritten; flyBack shrinks to it.
    trayScale = scaleX;
    applyScale(1.0f);
    const xuiRect r = getRect(false);
    setRect(r.x, r.y, frameWidth, frameHeight, true);
    if (trayContainer) trayContainer->moveChildToTop(trayContainer->indexOfChild(this));
}

void kelPlaceGameObject::flyBack() {
    const xuiRect r = getRect(false);
    flight.start(xuiPoint(r.x, r.y), traySlot, trayScale);
}

std::unique_ptr<xuiControl> kelPlaceGameObject::placeOnTarget() {
    flight.stop();
    setPosition(target.x, target.y);
    placed = true;
    std::unique_ptr<xuiControl> self;
    // self keeps the object alive for the lines below. Null means the tray container did not hold
    // it, and its owner is elsewhere.
    if (trayContainer && getParent() == trayContainer) self = trayContainer->removeChild(this);
    kelHideNode(this);
    kelShowNode(missingObject);
    return self;
}

}  // namespace kel
