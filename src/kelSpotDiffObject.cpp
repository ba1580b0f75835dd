/*
 * Carries a found piece through its animation and back. startFoundAnimation records its place and
 * lifts it into the owning game, each update then advances the pulse and applies the resulting
 * scale or alpha, and returnHome undoes the move, hides the piece and tells the application. The
 * found flag stays set afterwards, so a settled piece is one that is found with an idle pulse.
 */
#include "src/kelSpotDiffObject.h"

#include <memory>

#include "engine/xuiContainer.h"
#include "engine/xuiRenderContext.h"
#include "engine/xuiTexture.h"
#include "engine/xuiXMLExtension.h"
#include "src/kelApplication.h"
#include "src/kelNodeTypes.h"
#include "src/kelNodeVisibility.h"
#include "src/kelSpotDiffGame.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelSpotDiffObject::kelSpotDiffObject() : kelNode<xuiImage>(kelNodeType::SpotDiffObject) {}

kelSpotDiffObject* kelSpotDiffObject::fromNode(xuiNode* node) {
    return node && node->isA(kelNodeType::SpotDiffObject) ? dynamic_cast<kelSpotDiffObject*>(node) : nullptr;
}

void kelSpotDiffObject::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a, xuiXMLNodeCache&) {
    kelReadPictureSide(a, side, *this);
    invalidate();
}

void kelSpotDiffObject::startFoundAnimation() {
    pulse.start();
    found = true;
    const xuiRect r = getRect(false);
    home = xuiPoint(r.x, r.y);
    // Above both pictures while it pulses; without a game to hold it, it
    // pulses where it is.
    auto* parent = xuiContainer::fromNode(getParent());
    // When either is missing, previousParent stays null, which later tells returnHome that there
    // is no move to undo.
    if (parent && owner) {
        previousParent = parent;
        // The index has to be read before removeChild, while the piece still has a place among its
        // siblings.
        previousIndex = parent->indexOfChild(this);
        owner->addChild(parent->removeChild(this));
    }
    setRect(home.x, home.y, frameWidth, frameHeight, true);
}

void kelSpotDiffObject::update(float dt) {
    xuiImage::update(dt);
    if (!found) return;
    // The current alpha is passed in so that the fade starts from the piece's own opacity; the
    // pulse takes it over when the last shrink ends.
    switch (pulse.advance(dt, getAlpha())) {
        case kelSpotDiffPulse::Step::Scaled: applyScale(); break;
        case kelSpotDiffPulse::Step::Faded:
            setAlpha(pulse.alpha);
            invalidate();
            break;
        case kelSpotDiffPulse::Step::Ended: returnHome(); break;
        default: break;
    }
}

void kelSpotDiffObject::finishFoundAnimation() {
    // Without this check an idle piece would be hidden and reported to the application again.
    if (!isAnimating()) return;
    pulse.finish();
    returnHome();
}

void kelSpotDiffObject::applyScale() {
    setScale(pulse.scale, pulse.scale);
    setRotation(0.0f);
    // Centred on its place, so it swells both ways; back at its place at 1.
    const std::int32_t tw = texture ? texture->width() : 0;
    const std::int32_t th = texture ? texture->height() : 0;
    // Half the difference between texture and drawn size: a 100 wide texture drawn 120 wide moves
    // 10 to the left of home.
    setPosition(home.x + static_cast<std::int32_t>(0.5f * static_cast<float>(tw - width())),
                home.y + static_cast<std::int32_t>(0.5f * static_cast<float>(th - height())));
}

void kelSpotDiffObject::returnHome() {
    kelApplication* app = owner ? owner->getApplication() : nullptr;
    // Back to its picture, hidden, at its own size and alpha, so that a
    // later round may show it again.
    auto* holder = xuiContainer::fromNode(getParent());
    if (previousParent && holder && holder != previousParent) {
        std::unique_ptr<xuiControl> self = holder->removeChild(this);
        if (!previousParent->insertChild(std::move(self), previousIndex)) previousParent->addChild(std::move(self));
    }
    previousParent = nullptr;
    // Idle is set before onDifferenceFound is called, so isSettled() already holds for this piece
    // when the application hears of it.
    pulse.phase = kelSpotDiffPulse::Idle;
    setScale(1.0f, 1.0f);
    setRotation(0.0f);
    setPosition(home.x, home.y);
    setAlpha(1.0f);
    kelHideNode(this);
    if (app) app->onDifferenceFound();
}

void kelSpotDiffObject::render(xuiRenderContext& context) {
    // Fading is left out because the scale is back at 1 by then and the ordinary drawing fits.
    const bool pulsing = found && (pulse.phase == kelSpotDiffPulse::Growing || pulse.phase == kelSpotDiffPulse::Shrinking);
    if (!pulsing) {
        xuiImage::render(context);
        return;
    }
    const xuiRect r = getRect(false);
    context.pushClip();
    context.setClipRect(xuiRect(r.x, r.y, width(), height()));
    xuiImage::render(context);
    context.popClip();
    context.applyClip();
}

}  // namespace kel
