/*
 * Drives the menu through one state variable that update reads on each call. It starts in
 * WaitingForAnimation, goes to WaitingToSweep once the picture's own frames have stopped, and then
 * alternates between waiting and Sweeping. fadeIn replaces whichever state is current and ends in
 * Idle, which update does not leave, so the sweep does not resume by itself. The node pointers
 * come from readAttributes, and the methods that use them skip those that are null.
 */
#include "src/kelMainMenu.h"

#include "engine/xuiButton.h"
#include "engine/xuiImage.h"
#include "engine/xuiLabel.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiRenderContext.h"
#include "engine/xuiXMLExtension.h"
#include "src/kelAllButton.h"
#include "src/kelFormat.h"
#include "src/kelImageFader.h"
#include "src/kelNodeTypes.h"
#include "src/kelPlayEvents.h"
#include "src/kelXMLExtension.h"

namespace kel {

namespace {

constexpr std::size_t kWelcomeLength = 255;
constexpr std::int32_t kGenderGap = 10;  // pixels between the picture and the welcome line

// Its frame animation has ended, or it never had one to run.
bool animationStopped(const xuiImage& image) {
    // A picture with fewer than two frames counts as stopped whatever its play type, so a still
    // image cannot hold the menu in WaitingForAnimation.
    return image.getPlayType() == xuiPlayType::Stop || image.getFrameCount() < 2;
}

}  // namespace

kelMainMenu::kelMainMenu() : kelNode<xuiContainer>(kelNodeType::MainMenu) {}

void kelMainMenu::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a, xuiXMLNodeCache& cache) {
    auto button = [&](std::u16string_view name) {
        return xuiGetReference<kelAllButton>(a, name, cache, kelNodeType::AllButton);
    };
    auto fader = [&](std::u16string_view name) {
        return xuiGetReference<kelImageFader>(a, name, cache, kelNodeType::ImageFader);
    };
    auto image = [&](std::u16string_view name) {
        return xuiGetReference<xuiImage>(a, name, cache, xuiNodeType::Image);
    };
    disabledUnlimitedButton = button(u"disunlimitedbtn");
    unlimitedButton = button(u"unlimitedbtn");
    disabledBonusButton = button(u"disunlimitedbonusbtn");
    bonusButton = button(u"unlimitedbonusbtn");
    levelsStart = fader(u"levelsstart");
    levelsPlayed = fader(u"levelsplayed");
    unlimitedLocked = fader(u"unlimitedlocked");
    unlimitedStart = fader(u"unlimitedstart");
    bonusLocked = fader(u"unlimitedbonuslocked");
    bonusStart = fader(u"unlimitedbonusstart");
    genderPictures[0] = image(u"generic");
    genderPictures[1] = image(u"male");
    genderPictures[2] = image(u"female");
    certified = image(u"certified");
    lockUnlimited = image(u"imagelockunlimited");
    lockBonus = image(u"imagelockbonusgame");
    anim = image(u"anim");
    link = image(u"mmlink");
    playerName = xuiGetReference<xuiLabel>(a, u"playername", cache, xuiNodeType::Label);
    welcomeText = xmlGetAttribute(u"", a, u"welcomestring");
    mainStartText = xmlGetAttribute(u"", a, u"mainstartstring");
    mainText = xmlGetAttribute(u"", a, u"mainstring");
}

// Gives 0 at x = 400, 0.5 at 450, 1 from 500 to 574 and 0.5 at 622. The result is not clamped:
// outside 400 to 670 it is negative.
float kelMainMenu::sweepAlpha(float x) {
    if (x < 500.0f) return 1.0f - (500.0f - x) / 100.0f;
    if (x <= 574.0f) return 1.0f;
    return (kSweepEnd - x) / 96.0f;
}

void kelMainMenu::setAlpha(float alpha) {
    xuiContainer::setAlpha(alpha);
    // A caption keeps its own alpha otherwise, and would stand on a plate
    // that is not drawn.
    for (std::int32_t i = 0; i < childCount(); ++i) {
        auto* button = dynamic_cast<xuiButton*>(childAt(i));
        if (!button) continue;
        // A disabled button's caption is dimmed to 0.6 of the menu's alpha, so at alpha 0.5 it
        // gets 0.3 and an enabled one 0.5.
        button->captionAlpha = alpha * (button->getState() == xuiButtonState::Disabled ? 0.6f : 1.0f);
    }
}

void kelMainMenu::fadeIn() {
    setAlpha(0.0f);
    fadeTo(1.0f, kFadeInSeconds, 0.0f);
    state = kelMenuState::FadingIn;
}

// Hides the picture until the next sweep step, which turns both flags on again.
void kelMainMenu::hideAnimation() {
    if (!anim) return;
    anim->setFlags(xuiNodeFlags::Update | xuiNodeFlags::Render, false);
    anim->invalidate();
}

void kelMainMenu::stopFade() {
    setAlpha(0.0f);
    targetAlpha_ = 0.0f;
    fadeDuration_ = 0.0f;
    fadeDelay_ = 0.0f;
    auto* background =
        dynamic_cast<xuiImage*>(xuiNodeSearchTraversal::findById(this, xuiNodeType::Image, u"mmbackground"));
    if (!background) return;
    background->setAlpha(1.0f);
    background->invalidate();
}

void kelMainMenu::setWelcomeText(const std::u16string& name) {
    if (!playerName) return;
    std::u16string text = kelFormat(welcomeText, {name});
    // The limit applies to the finished line, so a long name costs the end of the text, not only
    // of the name.
    if (text.size() > kWelcomeLength) text.resize(kWelcomeLength);
    playerName->setText(text);
    playerName->setFlags(xuiNodeFlags::Update | xuiNodeFlags::Render, true);
    // The pictures are placed from the label's measured text, so this must follow setText.
    placeGenderPictures();
}

void kelMainMenu::placeGenderPictures() {
    if (!playerName || !playerName->getFont() || playerName->getHAlign() != xuiHAlign::Center) return;
    xuiRenderContext measure(nullptr);
    measure.setFont(playerName->getFont());
    const xuiRect line = playerName->getRect(false);
    // Left edge of the centred text. With a line at x = 100, 200 wide, and text 80 wide it is 100
    // + 100 - 1 - 40 = 159; a picture 30 wide then goes to 159 - 10 - 30 = 119.
    const std::int32_t textLeft = line.x + line.w / 2 - 1 - measure.textWidth(playerName->getText()) / 2;
    for (xuiImage* picture : genderPictures) {
        if (!picture) continue;
        const xuiRect r = picture->getRect(false);
        picture->setPosition(textLeft - kGenderGap - r.w, r.y);
    }
}

void kelMainMenu::sweepStep() {
    sweepX += kSweepStep;
    if (anim) {
        anim->setFlags(xuiNodeFlags::Update | xuiNodeFlags::Render, true);
        anim->setAlpha(sweepAlpha(sweepX));
        anim->setPosition(static_cast<std::int32_t>(sweepX), anim->getRect(false).y);
    }
    // From 400 in steps of 3.5 the end is passed on the 78th update, at 673, where the alpha is
    // already just below zero.
    if (sweepX >= kSweepEnd) {
        state = kelMenuState::WaitingToSweep;
        sweepTimer = 0.0f;
    }
}

void kelMainMenu::update(float dt) {
    xuiContainer::update(dt);
    switch (state) {
        case kelMenuState::FadingIn:
            if (getAlpha() < 1.0f) break;
            // The state changes before the notice is requested, so the request is made once per
            // fade-in, even when there is no event object.
            state = kelMenuState::Idle;
            if (kelPlayEvents* events = kelPlayEvents::of(getApplication())) events->showFirstTimeRestartNotice();
            break;
        case kelMenuState::WaitingForAnimation:
            if (!anim || !animationStopped(*anim)) break;
            anim->setFlags(xuiNodeFlags::Update | xuiNodeFlags::Render, false);
            // Replaces the initial 2 seconds, so the first sweep also waits the full interval.
            sweepWait = kSweepInterval;
            sweepTimer = 0.0f;
            state = kelMenuState::WaitingToSweep;
            break;
        case kelMenuState::WaitingToSweep:
            sweepTimer += dt;
            if (sweepTimer < sweepWait) break;
            state = kelMenuState::Sweeping;
            sweepWait = kSweepInterval;
            sweepX = kSweepStart;
            break;
        case kelMenuState::Sweeping:
            sweepStep();
            break;
        default:
            break;
    }
}

}  // namespace kel
