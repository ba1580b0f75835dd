/*
 * Shows one tile of the rotation puzzle and plays its quarter turns. A turn starts from the angle
 * now shown and moves the tile to one end of its parent's child list; each frame steps the angle
 * and recentres the growing or shrinking picture on the home cell. When the time is up, the tile
 * snaps to the exact end angle and returns to its old list index, so the index remembered at the
 * start must last until then.
 */
#include "src/kelTileRotGameObject.h"

#include <cmath>

#include "engine/xuiContainer.h"
#include "engine/xuiXMLExtension.h"
#include "src/kelNodeTypes.h"
#include "src/kelNodeVisibility.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelTileRotGameObject::kelTileRotGameObject() : kelNode<xuiImage>(kelNodeType::TileRotGameObject) {}

void kelTileRotGameObject::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& attributes,
                                          xuiXMLNodeCache&) {
    homeIndex = xuiGetIntAttribute(attributes, u"id") - 1;
}

void kelTileRotGameObject::setOwnedTexture(std::unique_ptr<xuiTexture> texture) {
    ownTexture_ = std::move(texture);
    setTexture(ownTexture_.get());
    setAlpha(alpha);
}

void kelTileRotGameObject::setRotation(float degrees) {
    if (!texture) return;
    // An unchanged angle skips the rotation but still places the tile: a square one at home (100,
    // 50) and 270 degrees lands at (99, 50).
    if (degrees != angle) xuiImage::setRotation(degrees);
    const kelTurnOffset offset = kelTurnedTileOffset(degrees, square);
    if (!offset.known) return;
    // The drawn size: the rotated copy's when there is one.
    setRect(homeX + offset.dx, homeY + offset.dy, width(), height(), true);
}

void kelTileRotGameObject::startRotation(float delta, float seconds) {
    turn.begin(angle, delta, seconds);
    raisedParent = xuiContainer::fromNode(getParent());
    oldIndex = raisedParent ? raisedParent->indexOfChild(this) : -1;
    if (raisedParent && oldIndex >= 0) raisedParent->moveChildToBottom(oldIndex);
    if (square) kelHideNode(overlay);
}

void kelTileRotGameObject::update(float dt) {
    xuiImage::update(dt);
    if (!turn.turning()) return;
    xuiImage::setRotation(turn.step(dt));
    const std::int32_t ownW = texture ? texture->width() : 0, ownH = texture ? texture->height() : 0;
    const std::int32_t w = width(), h = height();
    // Between quarters the rotated copy outgrows the cut, so half the growth is taken off each
    // side: 70 drawn pixels from a 50 pixel cut start 10 left of home.
    setRect(homeX - static_cast<std::int32_t>(float(w - ownW) * 0.5f),
            homeY - static_cast<std::int32_t>(float(h - ownH) * 0.5f), w, h, true);
    if (!turn.turning()) endTurn();
}

void kelTileRotGameObject::endTurn() {
    setRotation(turn.to);
    if (raisedParent && oldIndex >= 0) {
        std::unique_ptr<xuiControl> self = raisedParent->removeChild(this);
        if (self && !raisedParent->insertChild(std::move(self), oldIndex)) raisedParent->addChild(std::move(self));
    }
    raisedParent = nullptr;
    oldIndex = -1;
    // A tile marked in place during its turn keeps its overlay hidden.
    if (!inPlace) kelShowNode(overlay);
}

void kelTileRotGameObject::markInPlace() {
    inPlace = true;
    kelHideNode(this);
    kelHideNode(overlay);
    kelHideNode(shadow);
}

}  // namespace kel
