/*
 * Runs a found piece through its feedback: it leaves its container for the search area, pulses,
 * shrinks to nothing, then goes home hidden. onFound starts this by saving the position, container
 * and child index that the later steps rely on. After that, update drives the phases, and the end
 * of the last one tells the set to start its cross-off. resetToUnfound makes a found piece
 * searchable again from the same saved values.
 */
#include "src/kelEyeSpyImage.h"

#include <algorithm>
#include <memory>

#include "engine/xuiContainer.h"
#include "engine/xuiTexture.h"
#include "src/kelEyeSpyArea.h"
#include "src/kelEyeSpySet.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelEyeSpyImage::kelEyeSpyImage() : kelNode<xuiImage>(kelNodeType::EyeSpyImage) {}

kelEyeSpyImage::kelEyeSpyImage(std::int32_t type) : kelNode<xuiImage>(type) {}

void kelEyeSpyImage::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& attributes,
                                    xuiXMLNodeCache&) {
    isClue = kelParseBool(xmlGetAttributeView(u"false", attributes, u"isclue"));
}

void kelEyeSpyImage::onFound(kelEyeSpyArea* area) {
    auto* parent = xuiContainer::fromNode(getParent());
    if (!parent || !area) return;
    // Position and index must be read before removeChild, because afterwards the piece has no
    // place in its old parent.
    const xuiRect r = getRect(false);
    homeX = r.x;
    homeY = r.y;
    homeContainer = parent;
    homeIndex = parent->indexOfChild(this);
    area->addChild(parent->removeChild(this));
    found = true;
    phase = kelPiecePhase::Growing;
    elapsed = 0.0f;
    pulse.start(0.08f);
    angle = 0.0f;
    scale = 1.0f;
    invalidate();
}

void kelEyeSpyImage::update(float dt) {
    xuiImage::update(dt);
    if (!found || done || phase == kelPiecePhase::Idle) return;
    elapsed += dt;
    stepFoundAnimation();
}

void kelEyeSpyImage::stepFoundAnimation() {
    switch (phase) {
        case kelPiecePhase::Growing:
        case kelPiecePhase::Shrinking:
            // The pulse takes no dt, so it advances once per update call, whereas vanishing is
            // timed in seconds.
            if (pulse.advance()) {
                phase = kelPiecePhase::Vanishing;
                elapsed = 0.0f;
            } else {
                phase = pulse.growing ? kelPiecePhase::Growing : kelPiecePhase::Shrinking;
            }
            scale = pulse.scale;
            break;
        case kelPiecePhase::Vanishing: {
            // With vanishSeconds at 0.5 and elapsed at 0.2, share is 0.4 and the scale 0.6.
            const float share = std::min(elapsed / vanishSeconds, 1.0f);
            scale = std::clamp(1.0f - share, 0.0f, 1.0f);
            if (elapsed >= vanishSeconds || scale <= 0.0f) {
                setFlags(xuiNodeFlags::Visible, false);
                // The piece goes home before the set hears of it, and the return skips applyScale
                // for a piece that has finished.
                returnToHomeContainer();
                done = true;
                if (set) set->startCrossOff();
                return;
            }
            break;
        }
        default:
            return;
    }
    applyScale();
}

void kelEyeSpyImage::applyScale() {
    setScale(scale, scale);
    setRotation(0.0f);
    if (scale == 1.0f) return;
    const std::int32_t tw = texture ? texture->width() : 0;
    const std::int32_t th = texture ? texture->height() : 0;
    const xuiRect r = getRect(false);
    // Keeps the piece centred on its original spot: a texture 100 wide drawn 120 wide gets x =
    // homeX - 10.
    setRect(static_cast<std::int32_t>(homeX + 0.5f * static_cast<float>(tw - width())),
            static_cast<std::int32_t>(homeY + 0.5f * static_cast<float>(th - height())), r.w, r.h, true);
}

void kelEyeSpyImage::returnToHomeContainer() {
    // A piece with no home, or outside every container, is left where it is:
    // it is never dropped here.
    auto* parent = xuiContainer::fromNode(getParent());
    if (!homeContainer || !parent) return;
    std::unique_ptr<xuiControl> self = parent->removeChild(this);
    if (!self) return;
    homeContainer->addChild(std::move(self));
    // Cleared so that a second call does nothing; homeIndex stays for resetToUnfound.
    homeContainer = nullptr;
}

void kelEyeSpyImage::resetToUnfound() {
    if (!found) return;
    // Invalidated before and after the move, so both the old and the new rectangle are redrawn.
    invalidate();
    const xuiRect r = getRect(false);
    setRect(homeX, homeY, r.w, r.h, true);
    invalidate();
    angle = 0.0f;
    phase = kelPiecePhase::Idle;
    found = false;
    scale = 1.0f;
    done = false;
    if (auto* parent = xuiContainer::fromNode(getParent())) {
        std::unique_ptr<xuiControl> self = parent->removeChild(this);
        // Restores the saved place among the siblings, or falls back to addChild when that index
        // is refused.
        if (!parent->insertChild(std::move(self), homeIndex)) parent->addChild(std::move(self));
    }
    setFlags(xuiNodeFlags::Update | xuiNodeFlags::Render, true);
}

}  // namespace kel
