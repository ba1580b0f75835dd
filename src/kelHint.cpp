/*
 * Passes a press on to the game of the active scene and then keeps the button shut while it
 * recharges. update picks up a pending click and calls onClick, which finds the game through
 * kHintGames and, with limited hints, sets recharging and clears elapsed. Later updates add to
 * elapsed until it reaches rechargeTime. Meanwhile handleEvent and updateCursor turn the pointer
 * away, and render draws the gauge from the same two times.
 */
#include "src/kelHint.h"

#include <algorithm>
#include <cmath>

#include "engine/xuiAlpha.h"
#include "engine/xuiCursor.h"
#include "engine/xuiImage.h"
#include "engine/xuiRenderContext.h"
#include "engine/xuiSFX.h"
#include "engine/xuiTexture.h"
#include "src/kelApplication.h"
#include "src/kelFinalPuzzle.h"
#include "src/kelHintTarget.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

namespace {

// Each game's attribute, the node type it must have and the active scene in
// which the button asks it.
struct kelHintGameRow {
    const char16_t* attribute;
    std::int32_t type;
    kelSceneId scene;
};
// The rows must keep the order of kelHintGame: the row number is also the index into games, and
// onClick looks up the final puzzle by its enumerator.
constexpr kelHintGameRow kHintGames[kelHintGame::Count] = {
    {u"area", kelNodeType::EyeSpyArea, Scene::SearchScene},
    {u"spotdiffgame", kelNodeType::SpotDiffGame, Scene::SpotDifference},
    {u"tilegame", kelNodeType::TileGame, Scene::TileSwap},
    {u"placegame", kelNodeType::PlaceGame, Scene::Placement},
    {u"wordsearchgame", kelNodeType::WordSearchGame, Scene::WordSearch},
    {u"mahjonggame", kelNodeType::MahjongGame, Scene::Mahjong},
    {u"matchthreegame", kelNodeType::MatchThreeGame, Scene::MatchThree},
    {u"finalpuzzle", kelNodeType::FinalPuzzle, Scene::FinalPuzzle},
};

}  // namespace

kelHint::kelHint() : kelNode<xuiButton>(kelNodeType::Hint) {}

void kelHint::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a, xuiXMLNodeCache& cache) {
    hintMeterSound = xuiGetReference<xuiSFX>(a, u"hintmetersfx", cache, xuiNodeType::SFX);
    for (std::int32_t i = 0; i < kelHintGame::Count; ++i)
        games[i] = cache.findOfKind(xmlGetAttributeView(u"", a, kHintGames[i].attribute), kHintGames[i].type);
    hintDivider = xuiGetReference<xuiImage>(a, u"hintdivider", cache, xuiNodeType::Image);
}

// Without an application hints count as limited.
bool kelHint::unlimitedHints() const {
    kelApplication* app = getApplication();
    return app && app->options.unlimitedhints;
}

// Also drops the growth gained so far: a time that had reached 45 s goes back to 20 s, or to 1 s
// with unlimited hints.
void kelHint::applyHintMode() { rechargeTime = unlimitedHints() ? kUnlimitedRecharge : kFirstRecharge; }

void kelHint::reset() {
    elapsed = 0.0f;
    recharging = false;
    applyHintMode();
    setState(xuiButtonState::Normal);
}

void kelHint::onClick() {
    if (kelApplication* app = getApplication()) {
        // The finale's hint is its mahjong game's, and none is linked: the
        // press shows nothing and costs nothing.
        if (app->activeScene == Scene::FinalPuzzle) {
            auto* puzzle = dynamic_cast<kelFinalPuzzle*>(games[kelHintGame::FinalPuzzle]);
            if (!puzzle || !puzzle->finalMahjong) return;
        }
        // askHint's result is not used, so with limited hints the recharge below starts even if no
        // game answered.
        for (std::int32_t i = 0; i < kelHintGame::Count; ++i)
            if (kHintGames[i].scene == app->activeScene) kelHintTarget::askHint(games[i]);
        if (!app->options.unlimitedhints) {
            recharging = true;
            elapsed = 0.0f;
        }
    }
    if (hintDivider) hintDivider->setFlags(xuiNodeFlags::Update | xuiNodeFlags::Render | xuiNodeFlags::Events, true);
    invalidate();
}

void kelHint::update(float dt) {
    if (clickReady) {
        // Cleared before the call, so that one press is handled once.
        clickReady = false;
        releaseSeen = false;
        onClick();
    }
    if (hintDivider) hintDivider->setAlpha(0.0f);
    // A disabled button keeps its elapsed time, and the recharge goes on from there when it is
    // enabled again.
    if (!recharging || state == xuiButtonState::Disabled) return;
    elapsed += dt;
    if (elapsed >= rechargeTime) {
        if (hintMeterSound) hintMeterSound->play();
        // The growth applies to the next recharge, as this one is just over: 20, 30, 45, 67.5,
        // then 90 s, since 101.25 is over the ceiling.
        if (getApplication() && !unlimitedHints())
            rechargeTime = std::min(rechargeTime * kRechargeGrowth, kLongestRecharge);
        recharging = false;
        setState(xuiButtonState::Normal);
    }
    invalidate();
}

// During a recharge the event is reported as unhandled, and the base button never sees it, so no
// new press can begin.
bool kelHint::handleEvent(const xuiEvent& event) { return recharging ? false : xuiButton::handleEvent(event); }

bool kelHint::updateCursor(xuiCursor* cursor) {
    if (recharging || state == xuiButtonState::Disabled) return false;
    if (cursor) cursor->setSystemCursor(u"hand");
    return true;
}

// One state's picture over the button's rectangle, with the button's own alpha.
void kelHint::drawState(xuiRenderContext& context, std::int32_t index) {
    xuiTexture* picture = textures[index];
    if (!picture) return;
    const xuiRect r = getRect(false);
    // The alpha belongs to the texture, which others may draw too, so the value found is put back
    // after the blit.
    gfTexture* raw = picture->getTexture();
    const std::uint8_t saved = raw ? raw->alpha : 255;
    picture->setAlpha(xuiDrawAlpha(alpha), 1);
    context.blit(xuiRect(0, 0, r.w, r.h), picture, r.x, r.y);
    if (raw) raw->alpha = saved;
}

void kelHint::render(xuiRenderContext& context) {
    const bool disabled = state == xuiButtonState::Disabled;
    if (disabled) {
        // The normal picture goes underneath, and the base button then draws its disabled state
        // over it.
        drawState(context, xuiButtonState::Normal);
        xuiButton::render(context);
        return;
    }
    if (!recharging) {
        xuiButton::render(context);
        return;
    }
    // The gauge: the normal picture grows from the left over the disabled one.
    const xuiRect r = getRect(false);
    // The cap keeps the gauge within the button. 5 s of 20 s give 0.25, which fills 50 pixels of a
    // button 200 wide.
    const float f = std::min(elapsed / rechargeTime, 1.0f);
    drawState(context, xuiButtonState::Disabled);
    const std::int32_t filled = static_cast<std::int32_t>(std::lround(r.w * f));
    if (filled > 0) {
        context.pushClip();
        // Clipping uncovers the picture without squeezing it, and intersecting keeps within the
        // clip already in force. The push and the pop must stay paired.
        context.intersectClip(xuiRect(r.x, r.y, filled, r.h));
        drawState(context, xuiButtonState::Normal);
        context.popClip();
        context.applyClip();
    }
    // The base render is not called on this path, so the caption has to be drawn here; it uses the
    // disabled font if there is one, else the common font.
    xuiFont* f4 = fonts[xuiButtonState::Disabled] ? fonts[xuiButtonState::Disabled] : font;
    context.setFont(f4);
    context.setTextHAlign(1);
    context.setTextVAlign(2);
    // Centre of the button less one pixel, plus the offsets: with x 100, width 81 and no offsets
    // this gives 139.
    const std::int32_t x = r.x + r.w / 2 - 1 + globalCaptionOffsetX + captionOffsets[xuiButtonState::Normal].x;
    const std::int32_t y = r.y + r.h / 2 - 1 + globalCaptionOffsetY + captionOffsets[xuiButtonState::Normal].y;
    // The caption fades by its own alpha, apart from the one drawState uses for the pictures.
    context.setTextAlpha(xuiDrawAlpha(captionAlpha));
    if (!caption.empty()) context.drawTextBlock(caption, x, y);
}

}  // namespace kel
