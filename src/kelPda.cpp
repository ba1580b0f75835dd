/*
 * Drives a game panel whose parts are nodes found by document attributes. readAttributes links
 * them, and saveValueLabelCaptions must then copy the loaded captions, since these serve as format
 * strings for every later value. Profile data flows through profileValues into updateValueLabel
 * and formatValue, while visibility changes go through node flags with a redraw. Text panels share
 * one use node that records the current panel. For a sliding entrance, showTextPanelSliding hides
 * the labels and starts bar 0, and update fades them in when slideState and the bar's height show
 * that it has arrived.
 */
#include "src/kelPda.h"

#include "engine/xuiButton.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiSFX.h"
#include "engine/xuiTexture.h"
#include "engine/xuiUse.h"
#include "src/kelApplication.h"
#include "src/kelButtonFade.h"
#include "src/kelClock.h"
#include "src/kelFormatNumber.h"
#include "src/kelImage.h"
#include "src/kelNodeTypes.h"
#include "src/kelPlayerProfile.h"
#include "src/kelScore.h"
#include "src/kelXMLExtension.h"

namespace kel {

namespace {

constexpr std::uint32_t kShown = xuiNodeFlags::Update | xuiNodeFlags::Render;
// Adds Events to kShown, for nodes that must also stop or resume handling events when they are
// switched.
constexpr std::uint32_t kLive = xuiNodeFlags::Update | xuiNodeFlags::Render | xuiNodeFlags::Events;
// A formatted value fits a buffer of 40 characters.
constexpr std::size_t kValueLength = 39;
constexpr float kTextFadeSeconds = 0.25f;
constexpr float kSlideToMapSeconds = 0.25f;
constexpr float kButton3FadeSeconds = 0.2f;

// Shows (update and render flags) or hides a node, redrawing its place.
void showNode(xuiNode* node, bool visible) {
    if (!node) return;
    xuiControl* control = xuiControl::fromNode(node);
    // The redraw is requested while the node still has its render flag: before the flags go when
    // hiding, after they are set when showing.
    if (control && !visible) control->invalidate();
    node->setFlags(kShown, visible);
    if (control && visible) control->invalidate();
}

// Every label directly in the panel.
template <class Visit>
void forEachLabel(xuiContainer* panel, Visit visit) {
    if (!panel) return;
    for (std::int32_t i = 0; i < panel->childCount(); ++i) {
        // Direct children only: a label nested in an inner container is not visited.
        xuiControl* child = panel->childAt(i);
        if (child && child->isA(xuiNodeType::Label))
            if (auto* label = dynamic_cast<xuiLabel*>(child)) visit(*label);
    }
}

struct kelPdaRow {
    std::int32_t index;
    const char16_t* attribute;
};
// Keeps the index and attribute of each X entry and drops the name. The index is stored because
// the tables have gaps, so a row's position is not its slot: the button row at position 3 is
// Shuffle, index 4.
#define KEL_PDA_ROW(index, name, attribute) {index, attribute},
constexpr kelPdaRow kButtonRows[] = {KEL_PDA_BUTTONS(KEL_PDA_ROW)};
constexpr kelPdaRow kValueLabelRows[] = {KEL_PDA_VALUE_LABELS(KEL_PDA_ROW)};
constexpr kelPdaRow kTextPanelRows[] = {KEL_PDA_TEXT_PANELS(KEL_PDA_ROW)};
constexpr kelPdaRow kSoundRows[] = {KEL_PDA_SOUNDS(KEL_PDA_ROW)};
#undef KEL_PDA_ROW

bool validIndex(std::int32_t index, std::int32_t count) { return index >= 0 && index < count; }

}  // namespace

// Starts every button as previously enabled, so wasButtonEnabled answers true for a button that
// setButtonEnabled has not touched yet.
kelPda::kelPda(std::int32_t type) : kelNode<xuiContainer>(type) {
    for (bool& e : wasEnabled_) e = true;
}

kelPda::~kelPda() = default;

void kelPda::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a, xuiXMLNodeCache& cache) {
    score = xuiGetReference<kelScore>(a, u"score", cache, kelNodeType::Score);
    clock = xuiGetReference<kelClock>(a, u"clock", cache, kelNodeType::Clock);
    for (const kelPdaRow& row : kButtonRows)
        buttons[row.index] = xuiGetReference<xuiButton>(a, row.attribute, cache, xuiNodeType::Button);
    for (const kelPdaRow& row : kValueLabelRows)
        valueLabels[row.index] = xuiGetReference<xuiLabel>(a, row.attribute, cache, xuiNodeType::Label);
    for (const kelPdaRow& row : kTextPanelRows)
        textPanels[row.index] = xuiGetReference<xuiContainer>(a, row.attribute, cache, xuiNodeType::Container);
    for (const kelPdaRow& row : kSoundRows)
        sounds[row.index] = xuiGetReference<xuiSFX>(a, row.attribute, cache, xuiNodeType::SFX);
    textUse = xuiGetReference<xuiUse>(a, u"usetext", cache, xuiNodeType::Use);
    static constexpr const char16_t* kBars[] = {u"slidebar0", u"slidebar1", u"slidebar2"};
    // An attribute that names a node of another class leaves a null bar, which the slide methods
    // test for.
    for (std::int32_t i = 0; i < 3; ++i) slideBars[i] = dynamic_cast<kelImage*>(kelGetNodeAttribute(a, kBars[i], cache));
    slideBarUpHeight = xuiGetIntAttribute(a, u"slidebaryup0", u"0");
    slideBarMapHeight = xuiGetIntAttribute(a, u"slidebaryupmap", u"0");
    slideBarDownHeight = xuiGetIntAttribute(a, u"slidebarydown", u"0");
}

// ---- the player's values -----------------------------------------------------------

kelPdaProfileValues kelPda::profileValues() const {
    kelPdaProfileValues v;
    // Without a profile the result is all zeros and empty strings, so callers can read it without
    // a check.
    if (!profile) return v;
    v.level = profile->level;
    v.objects = profile->objects;
    v.pickedObjectsUnlimited = profile->pickedobjectsunlimited;
    v.specialItem1 = profile->specialitem1;
    v.specialItem1Total = profile->specialItem1Total;
    v.specialItem2 = profile->specialitem2;
    v.specialItem2Total = profile->specialItem2Total;
    v.bonusGameLevel = profile->bonusgamelevel;
    v.maxBonusGameLevel = profile->maxbonusgamelevel;
    v.score = profile->score;
    v.playerName = profile->username;
    v.sceneText = profile->locationText;
    return v;
}

std::int32_t kelPda::specialItem1Pickups(const std::u16string&) const { return 0; }

// The index is not checked here, so callers must pass one below Count. Text is cut by UTF-16
// units: a result of 45 units loses its last 6.
std::u16string kelPda::formatValue(std::int32_t index, std::initializer_list<kelFormatArg> values) const {
    std::u16string text = kelFormat(valueFormats_[index].caption, values);
    if (text.size() > kValueLength) text.resize(kValueLength);
    return text;
}

void kelPda::setValueText(std::int32_t index, std::initializer_list<kelFormatArg> values) {
    if (!profile || !valueLabels[index]) return;
    valueLabels[index]->setText(formatValue(index, values));
}

void kelPda::updateValueLabel(std::int32_t index) {
    // All has the same value as Count, 20, so it must be caught before the range test below, which
    // would reject it. The loop passes 0 to 19 through the virtual call, so an override sees each
    // label in turn.
    if (index == kelPdaValueLabel::All) {
        for (std::int32_t i = 0; i < kelPdaValueLabel::Count; ++i) updateValueLabel(i);
        return;
    }
    if (!profile || !validIndex(index, kelPdaValueLabel::Count) || !valueLabels[index]) return;
    const kelPdaProfileValues v = profileValues();
    switch (index) {
        case kelPdaValueLabel::Level: setValueText(index, {v.level}); break;
        // On the map this label shows the location's text; in other scenes it gets its saved
        // caption back, unformatted.
        case kelPdaValueLabel::UnlimitedLevel: {
            kelApplication* app = getApplication();
            // Assigned as is: the caller redraws the panel.
            valueLabels[index]->caption = app && app->activeScene == Scene::Map ? v.sceneText : valueFormats_[index].caption;
            break;
        }
        case kelPdaValueLabel::SpecialItem1PickedData: setValueText(index, {v.specialItem1, v.specialItem1Total}); break;
        case kelPdaValueLabel::SpecialItem2PickedData: setValueText(index, {v.specialItem2, v.specialItem2Total}); break;
        case kelPdaValueLabel::RoundsLeft:
        case kelPdaValueLabel::MatchesLeft: setValueText(index, {v.objects}); break;
        case kelPdaValueLabel::BonusGame: setValueText(index, {v.bonusGameLevel, v.maxBonusGameLevel}); break;
        // The remaining labels have no value here and keep the text they have.
        default: break;
    }
}

// Call this after the labels are linked and before any is updated. Run later, it would take shown
// text for a format, for example the location text that updateValueLabel writes into
// UnlimitedLevel.
void kelPda::saveValueLabelCaptions() {
    for (std::int32_t i = 0; i < kelPdaValueLabel::Count; ++i) {
        const xuiLabel* label = valueLabels[i];
        if (!label) continue;
        xuiLabel& copy = valueFormats_[i];
        copy.caption = label->caption;
        copy.font = label->font;
        copy.hAlign = label->hAlign;
        copy.vAlign = label->vAlign;
        copy.alpha = label->alpha;
    }
}

// The amount is added for display only and the profile stays as it is: a score of 1200 with amount
// 50 shows 1250. Without a profile the name is empty and the amount alone is shown.
void kelPda::updatePlayerInfo(std::int32_t amount) {
    xuiContainer* panel = textPanels[kelPdaTextPanel::Map];
    if (!panel) return;
    const kelPdaProfileValues v = profileValues();
    auto* name = dynamic_cast<xuiLabel*>(xuiNodeSearchTraversal::findById(panel, xuiNodeType::Label, u"playerinfo_playername"));
    if (name) name->setText(v.playerName);
    auto* shown = dynamic_cast<xuiLabel*>(xuiNodeSearchTraversal::findById(panel, xuiNodeType::Label, u"playerinfo_playerscore"));
    // Uses the saved format of the TotalScore label, although the text goes into a different label
    // inside the map panel.
    if (shown) shown->setText(kelFormat(valueFormats_[kelPdaValueLabel::TotalScore].caption, {kelFormatNumber(v.score + amount)}));
}

// ---- special-item indicators ---------------------------------------------------------

xuiNode* kelPda::findChild(std::u16string_view id, std::int32_t type) {
    return xuiNodeSearchTraversal::findById(this, type, id);
}

void kelPda::showImage(std::u16string_view id, bool visible) { showNode(findChild(id, xuiNodeType::Image), visible); }

// At most one of the two pictures is on: flag picks the disabled one, and a false visible hides
// both.
void kelPda::showSpecialItem1Found(bool flag, bool visible) {
    showImage(u"specialitem1founddisabled", visible && flag);
    showImage(u"specialitem1found", visible && !flag);
}

void kelPda::onSpecialItem1Found(const std::u16string&, std::int32_t volume, bool) {
    // The volume only decides whether the sound plays; its size is not passed on.
    if (volume > 0) playSound(kelPdaSound::SpecialItem1Found);
}

void kelPda::showSpecialItem2Full(bool visible, bool) { showNode(findSpecialItem2Image(), visible); }

void kelPda::onSpecialItem2Found(std::int32_t volume, bool) {
    if (volume > 0) playSound(kelPdaSound::SpecialItem2Found);
}

xuiImage* kelPda::findSpecialItem1Image(const std::u16string&) {
    return dynamic_cast<xuiImage*>(findChild(u"specialitem1full", xuiNodeType::Image));
}

xuiImage* kelPda::findSpecialItem2Image() {
    return dynamic_cast<xuiImage*>(findChild(u"specialitem2full", xuiNodeType::Image));
}

// ---- counters ----------------------------------------------------------------------

void kelPda::setCounterMode(bool totals, bool visible, bool unlimited) {
    // The totals part is asked for only when both unlimited and totals hold. Both calls are
    // virtual, so an override of either takes effect here too.
    showItemCounters(totals, visible, unlimited);
    showTotalCounters(unlimited && totals);
}

void kelPda::showItemCounters(bool totals, bool visible, bool unlimited) {
    applyItemCounters(visible && unlimited, totals, visible, unlimited);
}

// With visible true and unlimited false, ItemsLeft and ItemsData are on. With all three flags
// true, showItemCounters passes sceneItems as true, and SceneItems is the only one of these five
// labels left on.
void kelPda::applyItemCounters(bool sceneItems, bool totals, bool visible, bool unlimited) {
    setValueLabelVisible(kelPdaValueLabel::SceneItems, sceneItems);
    setValueLabelVisible(kelPdaValueLabel::ItemsLeft, visible && !unlimited);
    setValueLabelVisible(kelPdaValueLabel::ItemsData, (visible && !unlimited) || (unlimited && !totals));
    setValueLabelVisible(kelPdaValueLabel::RoundsLeft, false);
    setValueLabelVisible(kelPdaValueLabel::MatchesLeft, false);
    invalidate();
}

void kelPda::showTotalCounters(bool show) {
    setValueLabelVisible(kelPdaValueLabel::TotalItems, show);
    // Relies on the four special-item labels having consecutive indices, 2 to 5. They are turned
    // on whatever show says.
    for (std::int32_t i = kelPdaValueLabel::SpecialItem1Picked; i <= kelPdaValueLabel::SpecialItem2PickedData; ++i)
        setValueLabelVisible(i, true);
    setValueLabelVisible(kelPdaValueLabel::RoundsLeft, false);
    setValueLabelVisible(kelPdaValueLabel::MatchesLeft, false);
    invalidate();
}

// ---- buttons, labels, sounds ---------------------------------------------------------

void kelPda::setButtonEnabled(std::int32_t index, bool enabled) {
    if (!validIndex(index, kelPdaButton::Count) || !buttons[index]) return;
    // Must be read before setState replaces it. Only one step is remembered: disabling a normal
    // button twice stores true, then false, so the first answer is lost.
    wasEnabled_[index] = buttons[index]->getState() != xuiButtonState::Disabled;
    buttons[index]->setState(enabled ? xuiButtonState::Normal : xuiButtonState::Disabled);
    buttons[index]->invalidate();
}

bool kelPda::wasButtonEnabled(std::int32_t index) const {
    return validIndex(index, kelPdaButton::Count) && wasEnabled_[index];
}

void kelPda::setButtonVisible(std::int32_t index, bool visible) {
    if (!validIndex(index, kelPdaButton::Count) || !buttons[index]) return;
    if (!visible) buttons[index]->invalidate();
    // Events is switched along with drawing, which showNode does not do.
    buttons[index]->setFlags(kLive, visible);
    if (visible) buttons[index]->invalidate();
}

void kelPda::setValueLabelVisible(std::int32_t index, bool visible) {
    if (validIndex(index, kelPdaValueLabel::Count)) showNode(valueLabels[index], visible);
}

void kelPda::fadeButton3(float alpha) {
    // The two levels mirror each other: alpha 1 passes 0 and 1, alpha 0 passes 1 and 0.
    kelStartButtonFade(dynamic_cast<kelAllButton*>(buttons[3]), 1.0f - alpha, alpha, kButton3FadeSeconds);
}

void kelPda::placePenaltyTexts() {
    if (!score) return;
    struct Row {
        std::int32_t button;
        kelScore::PenaltyPlace place;
    };
    static constexpr Row kRows[] = {{kelPdaButton::Hint, kelScore::HintPlace},
                                    {kelPdaButton::Shuffle, kelScore::ShufflePlace},
                                    {kelPdaButton::Skip, kelScore::SkipPlace}};
    const xuiRect panel = getRect(true);
    for (const Row& row : kRows) {
        xuiButton* button = buttons[row.button];
        // The hover texture supplies the width, so a button without one leaves its penalty place
        // unchanged.
        xuiTexture* hover = button ? button->getTexture(xuiButtonState::Hover) : nullptr;
        if (!hover) continue;
        const xuiRect r = button->getRect(true);
        // Stored relative to the panel's corner: a panel at 100, 500 and a button at 140, 520 give
        // 40, 20.
        score->penaltyPlaces[row.place] = {r.x - panel.x, r.y - panel.y, hover->width()};
    }
}

void kelPda::playSound(std::int32_t index) {
    if (validIndex(index, kelPdaSound::Count) && sounds[index]) sounds[index]->play();
}

// ---- relaxed mode and the clock ------------------------------------------------------

void kelPda::setRelaxedMode(bool relaxed) {
    // Without a clock nothing changes, not even relaxedMode.
    if (!clock) return;
    clock->relaxed = relaxed;
    // Only drawing is switched here; whether the clock updates and handles events is left to
    // setClockStopped.
    clock->setFlags(xuiNodeFlags::Render, !relaxed);
    clock->invalidate();
    setValueLabelVisible(kelPdaValueLabel::Time, !relaxed);
    setValueLabelVisible(kelPdaValueLabel::Relaxed, relaxed);
    relaxedMode = relaxed;
}

void kelPda::reapplyRelaxedMode() {
    if (clock) setRelaxedMode(relaxedMode);
}

void kelPda::setClockStopped(bool stopped) {
    if (!clock) return;
    constexpr std::uint32_t kCounting = xuiNodeFlags::Update | xuiNodeFlags::Events;
    // Stopping leaves the render flag alone, so a visible clock stays on screen. Starting sets it
    // again from relaxedMode, which keeps the clock hidden in relaxed mode.
    if (stopped) {
        if (clock->hasFlags(kCounting)) clock->setFlags(kCounting, false);
        return;
    }
    clock->setFlags(kCounting, true);
    clock->setFlags(xuiNodeFlags::Render, !relaxedMode);
    clock->invalidate();
}

// ---- text panels and slide bars ------------------------------------------------------

xuiContainer* kelPda::currentTextPanel() const {
    return textUse ? xuiContainer::fromNode(textUse->getControl()) : nullptr;
}

void kelPda::showTextPanel(std::int32_t index) {
    if (!textUse) return;
    // The old panel is hidden before the new index is looked at, so passing None clears the text.
    // The use node then still refers to the hidden panel.
    if (xuiContainer* current = currentTextPanel()) showNode(current, false);
    xuiContainer* panel = validIndex(index, kelPdaTextPanel::Count) ? textPanels[index] : nullptr;
    if (!panel) return;
    textUse->setControl(panel);
    showNode(panel, true);
    // During a slide the labels start transparent, because update will fade them in when the bar
    // arrives.
    const float alpha = slideState == kSlidingNone ? 1.0f : 0.0f;
    forEachLabel(panel, [&](xuiLabel& label) {
        label.setAlpha(alpha);
        showNode(&label, true);
    });
    textUse->invalidate();
}

void kelPda::showTextPanelSliding(std::int32_t index) {
    // Without the use node there is no text to bring in: the bar stays too.
    if (!textUse) return;
    // Has to come first: it selects the panel and turns its labels on, at full alpha when idle.
    // The loop below then undoes that for the labels alone.
    showTextPanel(index);
    forEachLabel(currentTextPanel(), [](xuiLabel& label) {
        label.setAlpha(0.0f);
        label.setFlags(kLive, false);
    });
    kelImage* bar = slideBars[0];
    if (!bar) return;
    bar->moveTo(xuiPoint(bar->getRect(false).x, slideBarMapHeight), kSlideToMapSeconds);
    bar->invalidate();
    // update watches the bar named here, so this must match the bar being moved.
    currentSlideBar = 0;
    slideState = kSlidingToMap;
}

void kelPda::update(float) {
    if (slideState != kSlidingToMap) return;
    kelImage* bar = validIndex(currentSlideBar, 3) ? slideBars[currentSlideBar] : nullptr;
    if (!bar) return;
    bar->invalidate();
    // Arrival means exact equality with the map height; at any other height the text goes on
    // waiting.
    if (bar->getRect(false).y != slideBarMapHeight) return;
    xuiContainer* panel = currentTextPanel();
    if (!panel) return;
    forEachLabel(panel, [](xuiLabel& label) {
        label.setFlags(kLive, true);
        label.setAlpha(0.0f);
        label.fadeTo(1.0f, kTextFadeSeconds, 0.0f);
    });
    // Going idle only after the fades have started makes them start once; otherwise every update
    // would reset the labels to alpha 0.
    slideState = kSlidingNone;
}

void kelPda::slideBarDown(float duration, std::int32_t index) {
    kelImage* bar = validIndex(index, 3) ? slideBars[index] : nullptr;
    if (!bar) return;
    const xuiRect r = bar->getRect(false);
    // A larger y is lower on the screen. With a down height of 600, a bar at 450 moves to 600, and
    // one at 600 or beyond stays put.
    if (r.y >= slideBarDownHeight) return;
    bar->moveTo(xuiPoint(r.x, slideBarDownHeight), duration);
    bar->invalidate();
}

void kelPda::slideBarUp(float duration) {
    kelImage* bar = slideBars[0];
    if (!bar) return;
    // Set before the height test, so a hidden bar 0 is shown again even when it is already up.
    bar->setFlags(kLive, true);
    const xuiRect r = bar->getRect(false);
    if (r.y <= slideBarUpHeight) return;
    bar->moveTo(xuiPoint(r.x, slideBarUpHeight), duration);
    bar->invalidate();
}

}  // namespace kel
