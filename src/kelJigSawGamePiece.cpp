/*
 * Draws, turns, moves and re-parents one jigsaw piece together with its shadows and emboss. Each
 * frame, update runs the fade and then hands the result of motion.step to applyMotion, which
 * pushes the new scale, position and angle into the image. The motion record and the image both
 * hold the angle and scale, so changes go through setScale and setRotation, which write both.
 * Dragging lifts the piece and its shadows into the game and notes their old places in savedParent
 * and savedIndices, from which setDragged and returnToOrigin put them back; the three placing
 * methods end in finishPlacing.
 */
#include "src/kelJigSawGamePiece.h"

#include <algorithm>

#include "engine/xuiContainer.h"
#include "engine/xuiCursor.h"
#include "engine/xuiRenderContext.h"
#include "engine/xuiTexture.h"
#include "src/kelJigSawGame.h"
#include "src/kelJigSawGameScrollBox.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

namespace {

constexpr std::uint32_t kShownFlags = xuiNodeFlags::Update | xuiNodeFlags::Render | xuiNodeFlags::Events;

// Draws the whole texture at its own size: only the corner of the rectangle counts, not its width
// or height. A null texture, or one without pixels behind it, draws nothing.
void blitWhole(xuiRenderContext& context, xuiTexture* texture, const xuiRect& at) {
    if (texture && texture->getTexture()) context.blit(xuiRect(0, 0, texture->width(), texture->height()), texture, at.x, at.y);
}

// Truncates rather than rounds, so 0.5 gives 127, and clamps values outside 0 to 1.
std::int32_t alphaByte(float alpha) { return std::clamp(static_cast<std::int32_t>(alpha * 255.0f), 0, 255); }

}  // namespace

kelJigSawGamePiece::kelJigSawGamePiece(std::int32_t type) : kelNode<xuiImage>(type) {}

kelJigSawGamePiece::~kelJigSawGamePiece() {
    // The image lets go of the cut texture before it goes.
    if (texture == cut_.get()) texture = nullptr;
}

void kelJigSawGamePiece::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a, xuiXMLNodeCache&) {
    imageInfoId = xuiGetTextAttribute(a, u"imageinfo");
}

// The image's pointer is cleared first so that it never refers to the texture being destroyed.
void kelJigSawGamePiece::setCutTexture(std::unique_ptr<xuiTexture> t, std::unique_ptr<std::uint32_t[]> pixels) {
    texture = nullptr;
    cut_ = std::move(t);  // the old texture goes before the memory under it
    cutPixels_ = std::move(pixels);
    setTexture(cut_.get());
    // The frame size belongs to the previous texture, so it is zeroed before updateFrameCount runs
    // on the new one.
    frameWidth = frameHeight = 0;
    updateFrameCount();
    invalidate();
}

// 360 counts as unturned, like 0, so a full turn is drawn from the plain texture.
bool kelJigSawGamePiece::isTurnedOrScaled() const {
    return !((angle == 0.0f || angle == 360.0f) && scaleX == 1.0f && scaleY == 1.0f);
}

xuiTexture* kelJigSawGamePiece::displayedTexture() const { return isTurnedOrScaled() ? derived.get() : texture; }

// Takes the point in the same space as getRect(false), right and bottom edges excluded. While
// turned or scaled it tests the derived picture, and without one nothing is hit.
bool kelJigSawGamePiece::hitsPixel(std::int32_t x, std::int32_t y) const {
    const xuiRect r = const_cast<kelJigSawGamePiece*>(this)->getRect(false);
    if (x < r.x || y < r.y || x >= r.x + r.w || y >= r.y + r.h) return false;
    xuiTexture* shown = displayedTexture();
    return shown && shown->pixelAlpha(x - r.x, y - r.y) > 0;
}

// ---- turning and scaling ---------------------------------------------------------------

void kelJigSawGamePiece::setRotation(float degrees) {
    motion.angle = degrees;
    xuiImage::setRotation(degrees);
    // Back at rest the texture is drawn as it is; no stale turned copy stays.
    if (degrees == 0.0f && scaleX == 1.0f && scaleY == 1.0f) derived.reset();
    // The emboss copy and the shadows are redone from motion.angle and motion.scale, which must
    // therefore be up to date by now.
    rebuildEmbossTexture();
    syncShadowScale();
    if (!cut_) return;
    std::int32_t w = cut_->width(), h = cut_->height();
    // The rectangle takes the larger side of the cut and the turned picture, with the corner kept.
    // A cut of 80 by 60 whose derived picture is 60 by 80 gets 80 by 80; back at rest it is 80 by
    // 60 again.
    if (derived && !(degrees == 0.0f && motion.scale == 1.0f)) {
        w = std::max(w, derived->width());
        h = std::max(h, derived->height());
    }
    const xuiRect r = getRect(false);
    setRect(r.x, r.y, w, h, true);
    for (xuiImage* s : {shadow, shadow2})
        if (s) s->setRect(r.x, r.y, w, h, true);
}

// The scale is stored first because setRotation rebuilds the emboss, the shadows and the rectangle
// from it, even when the angle stays the same.
void kelJigSawGamePiece::setScale(float scale) {
    motion.scale = scale;
    xuiImage::setScale(scale, scale);
    setRotation(motion.angle);
}

void kelJigSawGamePiece::syncShadowScale() {
    for (xuiImage* s : {shadow, shadow2}) {
        if (!s) continue;
        s->setScale(motion.scale, motion.scale);
        s->setRotation(motion.angle);
    }
}

// Leaves no copy at rest or when the emboss has no source; render then falls back to the plain
// emboss.
void kelJigSawGamePiece::rebuildEmbossTexture() {
    if (!emboss) return;
    transformedEmboss_.reset();
    if (motion.angle == 0.0f && motion.scale == 1.0f) return;
    gfTexture* source = emboss->getTexture();
    if (!source) return;
    gfTexture* made = motion.scale != 1.0f ? gfTransformTexture(source, motion.angle, motion.scale, motion.scale)
                                           : gfRotateTexture(source, motion.angle);
    if (made) transformedEmboss_ = std::make_unique<xuiTexture>(made);
}

void kelJigSawGamePiece::startRotation(float target, float duration) { motion.startRotation(target, duration); }

bool kelJigSawGamePiece::fitsHome() const {
    return kelJigSawFitsHome(const_cast<kelJigSawGamePiece*>(this)->getRect(false), motion.home, motion.angle);
}

// ---- moving ----------------------------------------------------------------------------

void kelJigSawGamePiece::moveTo(std::int32_t x, std::int32_t y) {
    setPosition(x, y);
    motion.position = {x, y};
    moveShadows(x, y);
}

void kelJigSawGamePiece::moveShadows(std::int32_t x, std::int32_t y) {
    for (xuiImage* s : {shadow, shadow2})
        if (s) s->setPosition(x, y);
}

// Index -2 means append. The index in the old parent is read before the removal, because it is the
// way back when the insertion fails; held still owns the node then.
void kelJigSawGamePiece::moveNode(xuiControl* node, xuiContainer* to, std::int32_t index) {
    if (!node || !to) return;
    xuiContainer* from = xuiContainer::fromNode(node->getParent());
    if (!from) return;  // nobody to take it from, so nobody gives up owning it
    const std::int32_t oldIndex = from->indexOfChild(node);
    std::unique_ptr<xuiControl> held = from->removeChild(node);
    if (!held) return;
    if (index == -2) {
        to->addChild(std::move(held));
    } else if (!to->insertChild(std::move(held), index)) {
        if (!from->insertChild(std::move(held), std::max(oldIndex, 0))) from->addChild(std::move(held));
    }
}

// Without an owner nothing happens, since the game is the container a dragged piece lives in.
void kelJigSawGamePiece::setDragged(bool taken, bool flyBack) {
    if (!owner) return;
    motion.state = taken ? kelJigSawPieceState::Dragged : kelJigSawPieceState::Loose;
    xuiContainer* game = owner;
    if (taken) {
        if (xuiContainer* parent = xuiContainer::fromNode(getParent())) {
            savedParent = parent;
            auto indexIn = [parent](xuiNode* n) { return n ? parent->indexOfChild(n) : -1; };
            // All three indices are read before the first move, since each removal shifts the
            // siblings behind it.
            savedIndices[0] = parent->indexOfChild(this);
            savedIndices[1] = indexIn(shadow);
            savedIndices[2] = indexIn(shadow2);
            for (xuiControl* n : {static_cast<xuiControl*>(shadow2), static_cast<xuiControl*>(shadow),
                                  static_cast<xuiControl*>(this)})
                if (n && n->getParent() == parent) moveNode(n, game);
        }
    } else if (savedParent) {
        // Reinserted in the order second shadow, shadow, piece. If they stood at 4, 5 and 6, each
        // saved index is right again at the moment it is used.
        const std::pair<xuiControl*, std::int32_t> back[] = {
            {shadow2, savedIndices[2]}, {shadow, savedIndices[1]}, {this, savedIndices[0]}};
        for (const auto& [n, index] : back)
            if (n && n->getParent() == game) moveNode(n, savedParent, index);
        if (flyBack) {
            const xuiRect r = getRect(false);
            // Replaces the Loose state set above with FlyingBack; the flight ends at
            // motion.scatter and turns the piece Loose again.
            motion.startFlyBack({r.x, r.y}, 0.25f);
        }
    }
    if (shadow2) shadow2->setFlags(xuiNodeFlags::Update | xuiNodeFlags::Render, taken);
    const xuiRect r = getRect(false);
    moveShadows(r.x, r.y);
}

// Works with a null container too: state and position change, but the nodes stay where they are.
void kelJigSawGamePiece::finishPlacing(xuiContainer* completed) {
    motion.state = kelJigSawPieceState::Placed;
    moveTo(motion.home.x, motion.home.y);
    if (completed) {
        // The piece is appended and both shadows go to the front, the second one before the first,
        // so in this container shadows gather ahead of the pieces.
        moveNode(this, completed);
        moveNode(shadow, completed, 0);
        moveNode(shadow2, completed, 0);
    }
    if (shadow2) shadow2->setFlags(kShownFlags, false);
}

void kelJigSawGamePiece::placeAtHome() { finishPlacing(owner ? owner->completedPieces() : nullptr); }

void kelJigSawGamePiece::lockAtHome(xuiContainer* completed) { finishPlacing(completed); }

void kelJigSawGamePiece::placeAfterFlight(xuiContainer* completed) { finishPlacing(completed); }

// The shadow goes back before the piece, so the piece's saved index counts it. An index of -1
// becomes 0, the front. The second shadow and the state are left alone.
void kelJigSawGamePiece::returnToOrigin(kelJigSawGameScrollBox*) {
    inTray = false;
    if (!savedParent) return;
    moveNode(shadow, savedParent, std::max(savedIndices[1], 0));
    moveNode(this, savedParent, std::max(savedIndices[0], 0));
}

// The result says whether the piece wants the hand, even when no cursor is passed in.
bool kelJigSawGamePiece::updateTrayCursor(xuiCursor* cursor) {
    if (motion.state != kelJigSawPieceState::Loose || !inTray) return false;
    if (cursor) cursor->setSystemCursor(u"hand");
    return true;
}

// Starts from the present alpha, so a fade begun in the middle of another one does not jump.
void kelJigSawGamePiece::fadeAlphaTo(float target, float seconds) {
    fadeStart = alpha;
    targetAlpha = target;
    fadeDuration = seconds;
    fadeElapsed = 0.0f;
    fadeDelay = 0.0f;
}

// ---- frames ----------------------------------------------------------------------------

bool kelJigSawGamePiece::stepFade(float dt) {
    if (fadeDuration <= 0.0f) return false;
    fadeElapsed += dt;
    // Computed before the duration is zeroed below, because it divides by it; the cap at 1 makes
    // the last value the target itself.
    const float a = fadeStart + (targetAlpha - fadeStart) * std::min(fadeElapsed / fadeDuration, 1.0f);
    if (fadeElapsed >= fadeDuration) {
        fadeStart = targetAlpha;
        fadeDuration = 0.0f;
    }
    for (xuiTexture* t : {emboss, transformedEmboss_.get()})
        if (t) t->setAlpha(alphaByte(a), 1);
    if (shadow) shadow->setAlpha(a);
    setAlpha(a);
    return true;
}

// On arrival the piece is placed before setRotation runs, which keeps the corner it finds, so the
// piece stays at home.
void kelJigSawGamePiece::applyMotion(const kelJigSawPieceMotion::Step& step) {
    if (step.scaleChanged) setScale(motion.scale);
    if (step.moved) {
        // Only the flight back carries the shadows along. On the flight home the piece moves alone
        // and the shadows join it in finishPlacing.
        if (step.moveShadows) moveTo(motion.position.x, motion.position.y);
        else setPosition(motion.position.x, motion.position.y);
    }
    if (step.arrivedHome) {
        if (owner) placeAfterFlight(owner->completedPieces());
        else motion.state = kelJigSawPieceState::Placed;
    }
    if (step.angleChanged) setRotation(motion.angle);
}

void kelJigSawGamePiece::update(float dt) {
    stepFade(dt);
    applyMotion(motion.step(dt));
}

// Layers from the bottom up: the selected shadow until placed, the picture, the emboss, and the
// highlight in the Dragged state alone, so not while the piece is rotating or growing.
void kelJigSawGamePiece::render(xuiRenderContext& context) {
    const xuiRect r = getRect(false);
    const bool placed = motion.state == kelJigSawPieceState::Placed;
    if (!placed) blitWhole(context, shadowTextures[std::clamp(shadowSelector, 0, 3)], r);
    xuiImage::render(context);
    if (placed || (owner && owner->embossLoosePieces())) {
        xuiTexture* layer = isTurnedOrScaled() && transformedEmboss_ ? transformedEmboss_.get() : emboss;
        blitWhole(context, layer, r);
    }
    if (motion.state == kelJigSawPieceState::Dragged) blitWhole(context, highlight, r);
}

}  // namespace kel
