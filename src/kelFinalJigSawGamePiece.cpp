/*
 * Draws and moves a jigsaw piece made of ready pictures, with a pulsing highlight while it is
 * dragged. The angle and scale in motion decide which set is drawn: the given pictures at rest, or
 * turned copies that setRotation rebuilds. Dragging makes the piece a child of its game; a release
 * returns it to the list it came from, while placeAtHome moves it to the completed pieces.
 */
#include "src/kelFinalJigSawGamePiece.h"

#include <algorithm>

#include "engine/xuiContainer.h"
#include "engine/xuiRenderContext.h"
#include "engine/xuiTexture.h"
#include "src/kelJigSawGame.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

namespace {

void blitAt(xuiRenderContext& context, xuiTexture* texture, std::int32_t x, std::int32_t y) {
    if (texture && texture->getTexture()) context.blit(xuiRect(0, 0, texture->width(), texture->height()), texture, x, y);
}

// A turned or scaled copy, or null at rest.
std::unique_ptr<xuiTexture> transformed(xuiTexture* source, float angle, float scale) {
    if (!source || !source->getTexture() || (angle == 0.0f && scale == 1.0f)) return nullptr;
    gfTexture* made = scale != 1.0f ? gfTransformTexture(source->getTexture(), angle, scale, scale)
                                    : gfRotateTexture(source->getTexture(), angle);
    return made ? std::make_unique<xuiTexture>(made) : nullptr;
}

}  // namespace

kelFinalJigSawGamePiece::kelFinalJigSawGamePiece() : kelJigSawGamePiece(kelNodeType::FinalJigSawGamePiece) {}

// The image's texture is not owned here, so the pointer is dropped before the base destructors
// run.
kelFinalJigSawGamePiece::~kelFinalJigSawGamePiece() { texture = nullptr; }

void kelFinalJigSawGamePiece::readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& a,
                                             xuiXMLNodeCache& cache) {
    kelJigSawGamePiece::readAttributes(factory, parent, a, cache);
    auto textureRef = [&](std::u16string_view name) {
        return xuiGetReference<xuiTexture>(a, name, cache, xuiNodeType::Texture);
    };
    texUp = textureRef(u"texup");
    texDown = textureRef(u"texdown");
    highlight = textureRef(u"texhighlight");
    texShadow = textureRef(u"texshadow");
    if (texUp) setTexture(texUp);
}

void kelFinalJigSawGamePiece::rebuildHighlightTexture() {
    transformedHighlight_ = transformed(highlight, motion.angle, motion.scale);
}

void kelFinalJigSawGamePiece::syncShadowScale() {
    transformedShadow_ = transformed(texShadow, motion.angle, motion.scale);
}

void kelFinalJigSawGamePiece::setRotation(float degrees) {
    // Set first: both rebuilds below take the angle from motion, not from the argument.
    motion.angle = degrees;
    xuiImage::setRotation(degrees);
    if (degrees == 0.0f && scaleX == 1.0f && scaleY == 1.0f) derived.reset();
    rebuildHighlightTexture();
    syncShadowScale();
    if (!texUp) return;
    std::int32_t w = texUp->width(), h = texUp->height();
    // The rect grows to hold the turned copy but never falls below the upright size: 60 x 40 with
    // a copy of 50 x 70 gives 60 x 70.
    if (derived && !(degrees == 0.0f && motion.scale == 1.0f)) {
        w = std::max(w, derived->width());
        h = std::max(h, derived->height());
    }
    const xuiRect r = getRect(false);
    setRect(r.x, r.y, w, h, true);
}

void kelFinalJigSawGamePiece::setDragged(bool taken, bool) {
    if (!owner) return;
    motion.state = taken ? kelJigSawPieceState::Dragged : kelJigSawPieceState::Loose;
    if (taken) {
        pulse.restart();
        if (xuiContainer* parent = xuiContainer::fromNode(getParent())) {
            savedParent = parent;
            // The index has to be read before the move; after it the piece is no longer in this
            // list.
            savedIndices[0] = parent->indexOfChild(this);
            moveNode(this, owner);
        }
    } else if (savedParent && getParent() == owner) {
        // An index of -1 becomes 0, the front of the list.
        moveNode(this, savedParent, std::max(savedIndices[0], 0));
    }
}

void kelFinalJigSawGamePiece::placeAtHome() {
    if (owner && owner->completedPieces()) moveNode(this, owner->completedPieces());
    motion.state = kelJigSawPieceState::Placed;
    moveTo(motion.home.x, motion.home.y);
}

void kelFinalJigSawGamePiece::update(float dt) {
    stepFade(dt);
    if (motion.state == kelJigSawPieceState::Dragged) {
        pulse.step(dt);
        // The highlight's alpha changes with the pulse, so a dragged piece is redrawn on each
        // update; its motion step is left out.
        invalidate();
        return;
    }
    applyMotion(motion.step(dt));
}

void kelFinalJigSawGamePiece::render(xuiRenderContext& context) {
    const xuiRect r = getRect(false);
    const bool dragged = motion.state == kelJigSawPieceState::Dragged;
    // A pulse of 0.5 gives 127; the clamp holds values beyond 0 to 1 within the alpha range.
    const std::int32_t glow = std::clamp(static_cast<std::int32_t>(pulse.value * 255.0f), 0, 255);
    if (isTurnedOrScaled()) {
        // The shadow is drawn first so that the piece lies over it.
        blitAt(context, transformedShadow_.get(), r.x + 1, r.y + 2);
        blitAt(context, derived.get(), r.x, r.y);
        if (dragged && transformedHighlight_) {
            transformedHighlight_->setAlpha(glow, 1);
            blitAt(context, transformedHighlight_.get(), r.x, r.y);
        }
        return;
    }
    blitAt(context, texShadow, r.x + 1, r.y + 2);
    if (motion.state == kelJigSawPieceState::Placed) {
        blitAt(context, texDown, r.x, r.y);
        return;
    }
    blitAt(context, texUp, r.x, r.y);
    if (dragged && highlight) {
        highlight->setAlpha(glow, 1);
        blitAt(context, highlight, r.x, r.y);
    }
}

}  // namespace kel
