/*
 * Ties pick-up items to one listed object, pulses the alpha of its name while it blinks and
 * decides which pieces are visible at each step. Reading the attributes fills pieces and gives
 * every item a pointer back to the set, through which the items start and stop the blink and
 * report a drop. The special step handling needs a multi-step set with exactly two pieces; other
 * sets show their pieces as the base does.
 */
#include "src/kelInteractiveSet.h"

#include <algorithm>

#include "src/kelInteractiveEndItem.h"
#include "src/kelInteractiveStartItem.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

namespace {

constexpr std::uint32_t kShown = xuiNodeFlags::Update | xuiNodeFlags::Render;

void show(xuiNode* node, bool on) {
    if (node) node->setFlags(kShown, on);
}

}  // namespace

kelInteractiveSet::kelInteractiveSet() : kelEyeSpySet(kelNodeType::InteractiveSet) {}

void kelInteractiveSet::readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& a,
                                       xuiXMLNodeCache& cache) {
    // The names; the set's own reader takes only ordinary pieces.
    kelEyeSpySet::readAttributes(factory, parent, a, cache);
    isMultiStep = kelParseBool(xmlGetAttributeView(u"false", a, u"ismultistep"));
    // A multi-step set ignores this attribute, so the two flags are not both set here.
    if (!isMultiStep) isSequenceStep = kelParseBool(xmlGetAttributeView(u"false", a, u"issequencestep"));
    const std::u16string list = xmlGetAttribute(u"", a, u"objects");
    std::size_t start = 0;
    // For "a,b" the cuts fall at 1 and 3, and start ends at 4, past the size of 3. Without a
    // further comma, min turns npos into the list's end.
    while (start <= list.size()) {
        const std::size_t comma = std::min(list.find(u',', start), list.size());
        const std::u16string id = list.substr(start, comma - start);
        start = comma + 1;
        auto* item = dynamic_cast<kelInteractiveStartItem*>(
            kelFindNodeByIdOfType(id, cache, kelNodeType::InteractiveStartItem));
        // Unknown ids are skipped, so piece indices count just the items that were found.
        if (!item) continue;
        pieces.push_back(item);
        item->set = this;
    }
    // One given name serves every item of a single-step set.
    if (!isMultiStep && pieces.size() > 1 && static_cast<std::size_t>(currentPieceIndex) < names.size()) {
        const std::u16string name = names[static_cast<std::size_t>(currentPieceIndex)];
        for (std::size_t i = 1; i < pieces.size(); ++i) names.push_back(name);
    }
}

bool kelInteractiveSet::isStepFound(std::size_t index) const {
    const kelEyeSpyImage* piece = pieceAt(index);
    return piece && piece->found;
}

void kelInteractiveSet::startBlinking() {
    listState = kelListState::Blinking;
    duration = kBlinkSeconds;
    elapsed = 0.0f;
    blinkTarget = kBlinkLow;
    blinkStart = 1.0f;
}

void kelInteractiveSet::stopBlinking() {
    if (listState != kelListState::Blinking) return;
    listState = kelListState::Shown;
    alpha = 1.0f;
    invalidate();
}

void kelInteractiveSet::update(float dt) {
    kelEyeSpySet::update(dt);
    if (listState != kelListState::Blinking) return;
    // The set's own update counts the time only when it is in a list.
    if (!area || !objectList) elapsed += dt;
    const float f = duration > 0.0f ? std::min(elapsed / duration, 1.0f) : 1.0f;
    // Halfway down, at 0.25 s, f is 0.5 and alpha is 1 - 0.5 * 0.5 = 0.75.
    alpha = std::clamp(blinkStart + (blinkTarget - blinkStart) * f, kBlinkLow, 1.0f);
    if (elapsed >= duration) {
        elapsed = 0.0f;
        // A finished leg ends exactly on 1.0 or 0.5, so the equality tells which way to go next.
        const bool atTop = alpha == 1.0f;
        blinkTarget = atTop ? kBlinkLow : 1.0f;
        blinkStart = atTop ? 1.0f : kBlinkLow;
    }
    invalidate();
}

void kelInteractiveSet::showPieces(bool skipDone) {
    if (!isMultiStep || pieces.size() != 2) {
        kelEyeSpySet::showPieces(skipDone);
        return;
    }
    kelEyeSpyImage* first = pieces[0];
    kelEyeSpyImage* second = pieces[1];
    if (!(skipDone && first->done)) show(first, true);
    // The second step stays hidden until showNextStep reveals it after the first drop.
    if (!(skipDone && (first->done || second->done))) show(second, false);
    invalidate();
}

void kelInteractiveSet::showNextStep(const kelInteractiveStartItem* dropped) {
    if (!isMultiStep || pieces.size() != 2 || pieces[0] != dropped) return;
    show(pieces[1], true);
    pieces[1]->setFlags(xuiNodeFlags::Events, true);
    pieces[1]->invalidate();
}

void kelInteractiveSet::showAllTargets() {
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        show(pieces[i], false);
        auto* item = dynamic_cast<kelInteractiveStartItem*>(pieces[i]);
        if (!item) continue;
        // In a multi-step set the last target alone stays visible; otherwise each one does.
        const bool last = i + 1 == pieces.size();
        show(item->target, last || !isMultiStep);
    }
}

}  // namespace kel
