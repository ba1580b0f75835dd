/*
 * Keeps a tile's image, overlay and shadow together while it moves and when it vanishes. startMove
 * only sets up the move; update steps it and places the tile through placeAt, which brings the
 * decorations along.
 */
#include "src/kelTileGameObject.h"

#include "engine/xuiXMLExtension.h"
#include "src/kelNodeTypes.h"
#include "src/kelNodeVisibility.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelTileGameObject::kelTileGameObject() : kelNode<xuiImage>(kelNodeType::TileGameObject) {}

void kelTileGameObject::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& attributes,
                                       xuiXMLNodeCache&) {
    // Ids count from 1 and homes from 0: id 1 is home 0.
    homeIndex = xuiGetIntAttribute(attributes, u"id") - 1;
}

void kelTileGameObject::update(float dt) {
    xuiImage::update(dt);
    if (!move.moving()) return;
    move.step(dt);
    placeAt(move.x, move.y);
}

void kelTileGameObject::setOwnedTexture(std::unique_ptr<xuiTexture> texture) {
    ownTexture_ = std::move(texture);
    setTexture(ownTexture_.get());
    setAlpha(alpha);
}

void kelTileGameObject::startMove(std::int32_t x, std::int32_t y, float baseSeconds) {
    // The move starts from where the tile is now, so one begun midway goes on from there.
    const xuiRect r = getRect(false);
    move.begin(r.x, r.y, x, y, baseSeconds);
}

void kelTileGameObject::placeAt(std::int32_t x, std::int32_t y) {
    setPosition(x, y);
    placeDecorations();
}

void kelTileGameObject::placeDecorations() {
    const xuiRect r = getRect(false);
    for (xuiImage* part : {overlay, shadow})
        if (part) part->setPosition(r.x + overlayX, r.y + overlayY);
}

void kelTileGameObject::markHome() {
    // hideAll leaves atHome alone, so it can also hide tiles that are not home.
    hideAll();
    atHome = true;
}

void kelTileGameObject::hideAll() {
    kelHideNode(this);
    kelHideNode(overlay);
    kelHideNode(shadow);
}

}  // namespace kel
