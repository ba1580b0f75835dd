/*
 * Draws one tile as a stack of pictures and runs its two animations, a fade of the whole tile and
 * a pulsing highlight. update moves the alphas on and render draws with them. Both animations use
 * elapsed, rampStart and rampTarget, so starting one overwrites the ramp of the other. A fade-out
 * ends in the Removed state, in which nothing is drawn, and in a call to the owner if there is
 * one.
 */
#include "src/kelMahjongGameTilePiece.h"

#include <algorithm>

#include "engine/gf.h"
#include "engine/xuiAlpha.h"
#include "engine/xuiRenderContext.h"
#include "engine/xuiTexture.h"
#include "src/kelMahjongGame.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelMahjongGameTilePiece::kelMahjongGameTilePiece() : kelNode<xuiControl>(kelNodeType::MahjongGameTilePiece) {}

kelMahjongGameTilePiece::~kelMahjongGameTilePiece() = default;

// Only the set's name is read here; matches stays false until face.set is filled in.
void kelMahjongGameTilePiece::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a,
                                             xuiXMLNodeCache& cache) {
    face.value = xuiGetTextAttribute(a, u"value");
    face.setName = xuiGetTextAttribute(a, u"tileset");
    face.texture = xuiGetReference<xuiTexture>(a, u"tiletex", cache, xuiNodeType::Texture);
    row = xuiGetIntAttribute(a, u"row");
    col = xuiGetIntAttribute(a, u"col");
    layer = xuiGetIntAttribute(a, u"layer");
    locked = kelParseBool(xmlGetAttributeView(u"", a, u"islocked"));
}

void kelMahjongGameTilePiece::swapFace(kelMahjongGameTilePiece& other) {
    kelMahjongTile::swapFace(other);
    invalidate();
    other.invalidate();
}

void kelMahjongGameTilePiece::startHint() {
    state = kelMahjongTileState::Hinting;
    hintTimeLeft = kHintSeconds;
    highlightAlpha = 0.0f;
    rampStart = 0.0f;
    rampTarget = 1.0f;
    hintPeriod = kHintRampSeconds;
    elapsed = 0.0f;
    invalidate();
}

void kelMahjongGameTilePiece::startFadeOut() {
    fadeTo(0.0f, kFadeOutSeconds, 0.0f);
    state = kelMahjongTileState::FadingOut;
}

// The ramp starts from the present alpha, so a fade begun in the middle of another goes on without
// a jump. A duration of 0 starts no fade and leaves alpha where it is.
void kelMahjongGameTilePiece::fadeTo(float target, float duration, float wait) {
    rampStart = alpha;
    rampTarget = target;
    fadeDuration = duration;
    delay = wait;
    elapsed = 0.0f;
    invalidate();
}

void kelMahjongGameTilePiece::setAlphaValue(float value) {
    alpha = value;
    invalidate();
}

void kelMahjongGameTilePiece::setHover(bool on) {
    // A selected tile ignores hover changes, so moving the pointer away does not put out its
    // highlight.
    if (!free || selected) return;
    if (highlighted != on) invalidate();
    highlighted = on;
}

void kelMahjongGameTilePiece::setSelected(bool on) {
    selected = highlighted = on;
    invalidate();
}

// free stays false until the rules refresh the flags; until then the tile is drawn shaded and
// setHover ignores it.
void kelMahjongGameTilePiece::resetMarks() {
    highlighted = selected = free = false;
    state = kelMahjongTileState::Idle;
    invalidate();
}

void kelMahjongGameTilePiece::update(float dt) {
    if (fadeDuration > 0.0f) {
        delay -= dt;
        if (delay <= 0.0f) {
            delay = 0.0f;
            elapsed += dt;
            // In the 0.25 s fade-out from alpha 1, an elapsed time of 0.1 s gives 1 + (0 - 1) *
            // 0.4 = 0.6.
            alpha = rampStart + (rampTarget - rampStart) * std::min(elapsed / fadeDuration, 1.0f);
            if (elapsed >= fadeDuration) {
                alpha = rampTarget;
                fadeDuration = 0.0f;
            }
        }
        invalidate();
    }
    if (state == kelMahjongTileState::Hinting) {
        elapsed += dt;
        hintTimeLeft -= dt;
        highlightAlpha = rampStart + (rampTarget - rampStart) * std::min(elapsed / hintPeriod, 1.0f);
        if (elapsed >= hintPeriod) highlightAlpha = rampTarget;
        // A ramp that reaches its end restarts in the other direction; at 0.2 s a ramp, the 2 s of
        // a hint hold about five pulses.
        if (highlightAlpha >= 1.0f) {
            rampStart = highlightAlpha;
            rampTarget = 0.0f;
            hintPeriod = kHintRampSeconds;
            elapsed = 0.0f;
        } else if (highlightAlpha <= 0.0f) {
            rampStart = highlightAlpha;
            rampTarget = 1.0f;
            hintPeriod = kHintRampSeconds;
            elapsed = 0.0f;
        }
        if (hintTimeLeft <= 0.0f) state = kelMahjongTileState::Idle;
        invalidate();
    } else if (state == kelMahjongTileState::FadingOut && alpha <= 0.0f) {
        // Set before the owner is told, so the owner already sees the tile as leaving and the next
        // update does not report it again.
        state = kelMahjongTileState::Removed;
        invalidate();
        if (owner) owner->onTileRemoved(this);
    }
}

// The whole picture at (x, y) with the opacity asked for; the shared
// picture's own alpha is put back afterwards.
void kelMahjongGameTilePiece::draw(xuiRenderContext& context, xuiTexture* texture, std::int32_t x, std::int32_t y,
                                   float opacity) {
    if (!texture) return;
    gfTexture* raw = texture->getTexture();
    if (!raw) return;
    const std::uint8_t saved = raw->alpha;
    texture->setAlpha(std::clamp(static_cast<std::int32_t>(opacity * 255.0f), 0, 255), 1);
    context.blit(xuiRect(0, 0, texture->width(), texture->height()), texture, x, y);
    raw->alpha = saved;
}

void kelMahjongGameTilePiece::render(xuiRenderContext& context) {
    if (state == kelMahjongTileState::Removed) return;
    const xuiRect r = getRect(false);
    if (layer == 0) draw(context, shadowTexture, r.x, r.y, alpha);
    draw(context, baseTexture, r.x, r.y, alpha);
    // The rectangle already includes the back offset from layoutTile, and faceDx takes it off
    // again: a tile offset of 8 and a back offset of 5 put the face 3 to the right of the corner.
    draw(context, face.texture, r.x + faceDx(), r.y + faceDy(), alpha);
    if (!free) draw(context, shadeTexture, r.x, r.y, alpha);
    if (state == kelMahjongTileState::Hinting) draw(context, highlightTexture, r.x, r.y, highlightAlpha);
    else if (highlighted) draw(context, highlightTexture, r.x, r.y, alpha);
}

bool kelMahjongGameTilePiece::hitTest(std::int32_t x, std::int32_t y) {
    if (!face.texture) return false;
    const xuiRect r = getRect(false);
    // The box is shifted just as render shifts the face, so the pixel tested is the one shown. The
    // tile's state is not looked at, which leaves removed tiles for the caller to skip.
    const xuiRect faceRect(r.x + faceDx(), r.y + faceDy(), r.w, r.h);
    if (x < faceRect.x || y < faceRect.y || x >= faceRect.x + faceRect.w || y >= faceRect.y + faceRect.h) return false;
    return face.texture->pixelAlpha(x - faceRect.x, y - faceRect.y) != 0;
}

}  // namespace kel
