/*
 * Draws one cell's background with an alpha of its own and looks after its power-up picture, which
 * lives in a separate container. startFade() begins a fade that update() carries on until the
 * background is gone, and render() and hitTest() choose their picture by the background state. The
 * power-up methods meet in showPowerUpPicture(), which sizes the picture and centres it on the
 * cell; it does nothing until makePowerUpPicture() has made one.
 */
#include "src/kelMatchThreeGameTile.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/xuiAlpha.h"
#include "engine/xuiContainer.h"
#include "engine/xuiImage.h"
#include "engine/xuiRenderContext.h"
#include "engine/xuiTexture.h"
#include "engine/xuiXMLExtension.h"
#include "src/kelMatchThreeGameItem.h"
#include "src/kelMatchThreeRules.h"
#include "src/kelNodeTypes.h"
#include "src/kelNodeVisibility.h"
#include "src/kelXMLExtension.h"

namespace kel {

namespace {

// Truncates, so 0.5 gives 127; values outside 0 to 1 end at 0 or 255.
std::int32_t alphaByte(float a) { return std::clamp(static_cast<std::int32_t>(a * 255.0f), 0, 255); }

}  // namespace

kelMatchThreeGameTile::kelMatchThreeGameTile() : kelNode<xuiControl>(kelNodeType::MatchThreeGameTile) {}


void kelMatchThreeGameTile::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a, xuiXMLNodeCache&) {
    row = xuiGetIntAttribute(a, u"row");
    col = xuiGetIntAttribute(a, u"col");
}

xuiTexture* kelMatchThreeGameTile::stateTexture() const {
    // Null makes render() draw nothing; hitTest() falls back to the normal picture, so such a cell
    // can still be hit.
    if (background == kelMatchThreeBackground::Gone) return nullptr;
    return textures[background == kelMatchThreeBackground::Cleared ? 1 : 0];
}

void kelMatchThreeGameTile::update(float dt) {
    if (!fading) return;
    fadeElapsed += dt;
    // A duration of 0 or less counts as complete, which avoids the division. With target 0 and a
    // duration of 2, half a second gives u = 0.25 and alpha 0.75.
    const float u = fadeDuration > 0.0f ? std::min(fadeElapsed / fadeDuration, 1.0f) : 1.0f;
    setAlpha(std::clamp(1.0f + (targetAlpha - 1.0f) * u, 0.0f, 1.0f));
    if (fadeElapsed >= fadeDuration) {
        setAlpha(targetAlpha);
        background = kelMatchThreeBackground::Gone;
        // Alpha can go back to 1 without a flash because the state is already Gone and
        // stateTexture() returns null.
        alpha = 1.0f;
        fading = false;
    }
    invalidate();
}

void kelMatchThreeGameTile::render(xuiRenderContext& context) {
    xuiTexture* texture = stateTexture();
    if (!texture || !texture->getTexture()) return;
    const xuiRect r = getRect(false);
    // The picture is shared by every cell: draw with our alpha, then put it back.
    gfTexture* raw = texture->getTexture();
    const std::uint8_t saved = raw->alpha;
    texture->setAlpha(alphaByte(alpha), 1);
    context.blit(xuiRect(0, 0, r.w, r.h), texture, r.x, r.y);
    raw->alpha = saved;
}

bool kelMatchThreeGameTile::hitTest(std::int32_t x, std::int32_t y) const {
    const xuiRect r = const_cast<kelMatchThreeGameTile*>(this)->getRect(false);
    if (x < r.x || y < r.y || x >= r.x + r.w || y >= r.y + r.h) return false;
    xuiTexture* texture = background == kelMatchThreeBackground::Gone ? textures[0] : stateTexture();
    // Without a picture to test, the whole rectangle counts as hit.
    if (!texture || !texture->getTexture()) return true;
    return texture->pixelAlpha(x - r.x, y - r.y) != 0;
}

void kelMatchThreeGameTile::setAlpha(float a) {
    alpha = a;
    invalidate();
}

std::int32_t kelMatchThreeGameTile::itemType() const { return item ? item->typeNumber : 0; }

void kelMatchThreeGameTile::setName() {
    auto text = [](std::int32_t n) {
        std::u16string t;
        for (char c : std::to_string(n)) t += static_cast<char16_t>(c);
        return t;
    };
    name = u"r" + text(row) + u"c" + text(col);
}

void kelMatchThreeGameTile::makePowerUpPicture() {
    if (powerUp_ || !powerUpContainer) return;
    auto picture = std::make_unique<xuiImage>();
    // Kept before the move, because the container owns the picture afterwards. Without a container
    // none is made, so callers check powerUp_ again.
    powerUp_ = picture.get();
    powerUpContainer->addChild(std::move(picture));
}

void kelMatchThreeGameTile::setPowerUp(xuiTexture* texture, std::int32_t kind) {
    // Leaves a present power-up as it is, while setPowerUpPicture() takes the same input as an
    // order to hide it.
    if (kind == kelMatchThreePowerUp::None || !texture) return;
    powerUpKind = kind;
    makePowerUpPicture();
    showPowerUpPicture(texture);
}

void kelMatchThreeGameTile::setPowerUpPicture(std::int32_t kind, xuiTexture* texture) {
    powerUpKind = kind;
    makePowerUpPicture();
    if (kind == kelMatchThreePowerUp::None || !texture) {
        if (powerUp_) kelSetNodeFlags(powerUp_, xuiNodeFlags::Visible, false);
        return;
    }
    showPowerUpPicture(texture);
}

void kelMatchThreeGameTile::showPowerUpPicture(xuiTexture* texture) {
    if (!powerUp_) return;
    xuiImage& p = *powerUp_;
    p.setTexture(texture);
    p.setFrameSize(powerUpW, powerUpH);
    p.frameDuration = powerUpFrameDuration;
    p.playCount = -1;
    p.playType = xuiPlayType::Repeat;
    const xuiRect r = getRect(false);
    const std::int32_t w = powerUpW > 0 ? powerUpW : (texture ? texture->width() : 0);
    const std::int32_t h = powerUpH > 0 ? powerUpH : (texture ? texture->height() : 0);
    // Centres the picture on the cell: 60 wide on a 40 wide cell at x 100 starts at 100 - 20 / 2 =
    // 90.
    p.setRect(r.x - (w - r.w) / 2, r.y - (h - r.h) / 2, w, h, false);
    kelSetNodeFlags(&p, xuiNodeFlags::Update | xuiNodeFlags::Render, true);
}

void kelMatchThreeGameTile::clearPowerUp() {
    powerUpKind = kelMatchThreePowerUp::None;
    if (powerUp_) kelSetNodeFlags(powerUp_, xuiNodeFlags::Visible, false);
}

void kelMatchThreeGameTile::swapPowerUps(kelMatchThreeGameTile& a, kelMatchThreeGameTile& b) {
    // Kinds and textures are read from both cells before either is written. A cell of kind None
    // gives null, since clearPowerUp() hides the picture but leaves its old texture in it.
    const std::int32_t kindA = a.powerUpKind, kindB = b.powerUpKind;
    xuiTexture* texA = a.powerUp_ && kindA != kelMatchThreePowerUp::None ? a.powerUp_->getTexture() : nullptr;
    xuiTexture* texB = b.powerUp_ && kindB != kelMatchThreePowerUp::None ? b.powerUp_->getTexture() : nullptr;
    a.setPowerUpPicture(kindB, texB);
    b.setPowerUpPicture(kindA, texA);
}

void kelMatchThreeGameTile::startFade(std::int32_t backgroundState, float duration) {
    background = backgroundState;
    setAlpha(1.0f);
    fading = true;
    fadeDuration = duration;
    targetAlpha = 0.0f;
    fadeElapsed = 0.0f;
}

}  // namespace kel
