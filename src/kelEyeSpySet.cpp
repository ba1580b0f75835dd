/*
 * Runs one name of the object list through its states and draws it. Each update adds to elapsed
 * and takes one step, which derives alpha and decides on the next state. A new name fades in;
 * startCrossOff later sends it through Dimming and Striking to CrossedOff, and the playlist is
 * told on the way. With a replacement it goes on through HandingOver and FadingOut, and replaceSet
 * takes over its cell. The playlist must have set area and objectList first, and several states
 * also wait for the area's sceneState.
 */
#include "src/kelEyeSpySet.h"

#include <algorithm>

#include "engine/nblPath.h"
#include "engine/xuiAlpha.h"
#include "engine/xuiFont.h"
#include "engine/xuiLabel.h"
#include "engine/xuiRenderContext.h"
#include "src/kelEyeSpyArea.h"
#include "src/kelEyeSpyImage.h"
#include "src/kelEyeSpyPlaylist.h"
#include "src/kelImage.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

namespace {

constexpr std::int32_t kNameWidthLimit = 130;
constexpr float kDimSeconds = 0.12f;
constexpr float kLineSeconds = 1.0f;
constexpr float kHandOverSeconds = 0.2f;
constexpr std::uint32_t kShown = xuiNodeFlags::Update | xuiNodeFlags::Render;

// The elapsed share of a fade, 1 for a fade of no length.
float share(float elapsed, float duration) { return duration > 0.0f ? std::min(elapsed / duration, 1.0f) : 1.0f; }

}  // namespace

kelEyeSpySet::kelEyeSpySet() : kelNode<xuiControl>(kelNodeType::EyeSpySet) {}

kelEyeSpySet::kelEyeSpySet(std::int32_t type) : kelNode<xuiControl>(type) {}

// Read when the element starts: its pieces come earlier in the document.
void kelEyeSpySet::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& attributes,
                                  xuiXMLNodeCache& cache) {
    names.clear();
    splitOnComma(xmlGetAttribute(u"", attributes, u"itemnamelist"), names);
    std::vector<std::u16string> ids;
    splitOnComma(xmlGetAttribute(u"", attributes, u"objects"), ids);
    for (const std::u16string& id : ids) {
        auto* piece = dynamic_cast<kelEyeSpyImage*>(kelFindNodeByIdOfType(id, cache, kelNodeType::EyeSpyImage));
        // An id without a matching piece is skipped, so pieces can be shorter than the id list.
        // Each piece kept gets a pointer back to its set.
        if (!piece) continue;
        pieces.push_back(piece);
        piece->set = this;
    }
}

bool kelEyeSpySet::isComplete() {
    complete = std::all_of(pieces.begin(), pieces.end(), [](const kelEyeSpyImage* p) { return p->found; });
    return complete;
}

bool kelEyeSpySet::allPiecesDone() const {
    return std::all_of(pieces.begin(), pieces.end(), [](const kelEyeSpyImage* p) { return p->done; });
}

bool kelEyeSpySet::hasCluePiece() const {
    return std::any_of(pieces.begin(), pieces.end(), [](const kelEyeSpyImage* p) { return p->isClue; });
}

std::int32_t kelEyeSpySet::pieceIndex(const std::u16string& id) const {
    for (std::size_t i = 0; i < pieces.size(); ++i)
        if (pieces[i]->getId() == id) return static_cast<std::int32_t>(i);
    return -1;
}

void kelEyeSpySet::showPieces(bool skipDone) {
    // With skipDone, done pieces keep the flags they have; they are not hidden here.
    for (kelEyeSpyImage* piece : pieces)
        if (!skipDone || !piece->done) piece->setFlags(kShown, true);
    invalidate();
}

void kelEyeSpySet::disablePieces() {
    for (kelEyeSpyImage* piece : pieces) piece->setFlags(xuiNodeFlags::Update | xuiNodeFlags::Events, false);
    invalidate();
}

void kelEyeSpySet::startListFade(float seconds) {
    listState = kelListState::FadingIn;
    elapsed = 0.0f;
    alpha = 0.0f;
    duration = seconds;
    if (!lineImage) return;
    // The line may come from the set just struck off in this cell, so its gauge, alpha and fade
    // target are cleared before it is shown again.
    lineImage->setFlags(xuiNodeFlags::Visible, false);
    lineImage->gaugeValue = 0.0f;
    lineImage->setAlpha(0.0f);
    lineImage->targetAlpha = 0.0f;
    lineImage->fadeDuration = 0.0f;
}

void kelEyeSpySet::startCrossOff() {
    // Calls before the last piece is done change nothing, so it can be called after each piece.
    if (!allPiecesDone()) return;
    listState = kelListState::Dimming;
    elapsed = 0.0f;
    duration = kDimSeconds;
    alpha = 1.0f;
}

void kelEyeSpySet::showLine(float lineAlpha) {
    if (!lineImage) return;
    lineImage->setAlpha(lineAlpha);
    lineImage->targetAlpha = lineAlpha;
    lineImage->startGauge(0.0f, 1.0f, kLineSeconds);
    lineImage->setFlags(xuiNodeFlags::Visible, true);
}

void kelEyeSpySet::update(float dt) {
    if (!area || !objectList) return;
    // The clock runs on in every scene state, even while the step itself has to wait.
    elapsed += dt;
    const float before = alpha;
    const std::int32_t state = listState;
    stepListState();
    // Only a changed name is drawn again: a set at rest costs its frame nothing.
    if (alpha != before || listState != state) invalidate();
}

void kelEyeSpySet::stepListState() {
    // Crossed-off names rest at half strength, so their fades aim at 0.5.
    const float target = crossedOff ? 0.5f : 1.0f;
    switch (listState) {
        case kelListState::Shown:
            if (area->sceneState != kelSceneState::Filling || elapsed < delay) return;
            // With delay 0.3 and duration 0.2, an elapsed of 0.4 is half the fade: alpha 0.5, or
            // 0.25 for a crossed-off name.
            alpha = std::clamp(share(elapsed - delay, duration) * target, 0.0f, target);
            // A set laid out already crossed off skips Striking, so onSetCrossedOff is not called
            // for it.
            if (alpha >= target && crossedOff) {
                listState = kelListState::CrossedOff;
                showLine(1.0f);
            }
            return;
        case kelListState::FadingIn:
            alpha = std::clamp(share(elapsed, duration) * target, 0.0f, target);
            if (alpha < target) return;
            listState = crossedOff ? kelListState::CrossedOff : kelListState::Shown;
            if (crossedOff) showLine(0.5f);
            return;
        case kelListState::Dimming:
            if (area->sceneState != kelSceneState::Playing) return;
            // Halfway, at 0.06 of 0.12 seconds, alpha is 0.75. After a longer wait for Playing,
            // the name drops to 0.5 in a single step.
            alpha = std::clamp(1.0f - 0.5f * share(elapsed, duration), 0.5f, 1.0f);
            if (alpha > 0.5f) return;
            listState = kelListState::Striking;
            showLine(1.0f);
            return;
        case kelListState::Striking:
            if (area->sceneState != kelSceneState::Playing || !lineImage || lineImage->mode != kelImageMode::Plain)
                return;
            // Set before the call, because the playlist reads crossedOff to see whether the whole
            // list is finished.
            crossedOff = true;
            listState = kelListState::CrossedOff;
            objectList->onSetCrossedOff(this);
            return;
        case kelListState::CrossedOff:
            alpha = 0.5f;
            // Without a replacement the set stops updating, so one assigned later is noticed after
            // Update is turned on again, as layoutSlots does.
            if (replacement) listState = kelListState::HandingOver;
            else setFlags(xuiNodeFlags::Update | xuiNodeFlags::Events, false);
            return;
        case kelListState::HandingOver:
            if (lineImage) {
                lineImage->setAlpha(1.0f);
                lineImage->fadeTo(0.0f, kHandOverSeconds, 0.0f);
            }
            listState = kelListState::FadingOut;
            return;
        case kelListState::FadingOut:
            // The name follows the line at half its strength: a line at 0.6 gives 0.3. Without a
            // line the name is gone at once.
            alpha = lineImage ? lineImage->getAlpha() * 0.5f : 0.0f;
            if (alpha > 0.0f) return;
            setFlags(xuiNodeFlags::Visible, false);
            // The replacement takes the slot before the list is laid out again, so the set hidden
            // here is not shown by that layout.
            objectList->replaceSet(this);
            return;
        default:
            return;
    }
}

const std::u16string& kelEyeSpySet::currentName() {
    static const std::u16string none;
    if (names.empty()) return none;
    const auto undone = static_cast<std::int32_t>(
        std::count_if(pieces.begin(), pieces.end(), [](const kelEyeSpyImage* p) { return !p->done; }));
    // With three pieces, three undone give index 0 and one undone gives 2; the inner floor of 1
    // keeps it at 2 when none is left. The outer floor covers a set without pieces, which would
    // give -1.
    currentPieceIndex = std::max(static_cast<std::int32_t>(pieces.size()) - std::max(undone, 1), 0);
    // Fewer names than pieces: the last name stands for the later stages.
    return names[std::min(static_cast<std::size_t>(currentPieceIndex), names.size() - 1)];
}

xuiFont* kelEyeSpySet::nameFont(xuiRenderContext& context, const std::u16string& name) const {
    if (!area || !area->font1) return nullptr;
    xuiFont* font = area->font1;
    context.setFont(font);
    // The stored width test holds until the font, its revision or the name changes. font1 is set
    // in the context beforehand so that the measurement uses it; a width of exactly 130 still
    // fits.
    if (measured_.font.get() != font || measured_.revision != font->revision() || measured_.name != name) {
        std::int32_t w = 0;
        std::int32_t h = 0;
        context.measureText(name, w, h);
        measured_.name = name;
        measured_.font.watch(font);
        measured_.revision = font->revision();
        measured_.wide = w > kNameWidthLimit;
    }
    return measured_.wide ? area->font2 : font;
}

void kelEyeSpySet::render(xuiRenderContext& context) {
    if (!area) return;
    const std::u16string& name = currentName();
    xuiFont* font = nameFont(context, name);
    if (!font) return;
    // nameFont leaves font1 set in the context even when it returns font2, so the chosen font is
    // set here.
    context.setFont(font);
    context.setTextHAlign(xuiHAlign::Center);
    const xuiPoint at = xuiLabel::textAnchor(getRect(false), xuiHAlign::Center, xuiVAlign::Middle);
    context.setTextVAlign(xuiLabel::textMode(xuiVAlign::Middle));
    context.setTextAlpha(xuiDrawAlpha(alpha));
    namePicture_.draw(context, name, at.x, at.y);
}

}  // namespace kel
