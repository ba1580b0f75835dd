/*
 * Ties the round logic to the level's buttons and to the application. Time and button presses go
 * down to rounds_, which calls back through the Stage methods to highlight buttons, open or close
 * input and report the end. A level is linked with setLevelData and then set up by loadLevel. The
 * position of a button in buttons_ is the number the rounds know it by, so that list must not
 * change while they run.
 */
#include "src/kelSimonSaysGame.h"

#include <string>

#include "engine/Utf.h"
#include "engine/nblPath.h"
#include "engine/xuiImage.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiSFX.h"
#include "src/kelApplication.h"
#include "src/kelMirelunePda.h"
#include "src/kelNodeTypes.h"
#include "src/kelSimonSaysGameObject.h"
#include "src/kelSimonSaysGameObjects.h"
#include "src/kelXMLExtension.h"

namespace kel {

namespace {

// Share of a step that the highlight fades in; it holds as long again.
constexpr float kHighlightShare = 0.4f;
constexpr float kRoundPictureFade = 0.2f;
constexpr float kLevelFadeOut = 1.0f;

}  // namespace

kelSimonSaysGame::kelSimonSaysGame() : kelNode<xuiContainer>(kelNodeType::SimonSaysGame), rounds_(*this, rand01) {}

kelSimonSaysGame::~kelSimonSaysGame() = default;

// A missing number counts as 0. The timing is gathered completely before it is handed to the
// rounds in one call.
void kelSimonSaysGame::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a, xuiXMLNodeCache& cache) {
    auto sound = [&](std::u16string_view name) { return xuiGetReference<xuiSFX>(a, name, cache, xuiNodeType::SFX); };
    stepSound = sound(u"simonsayssfx");
    completedSound = sound(u"completedsfx");
    kelSimonSaysRounds::Timing timing;
    timing.createDelay = xuiGetFloatAttribute(a, u"createdelaytime", u"0");
    timing.periodBetweenSteps = xuiGetFloatAttribute(a, u"periodbetweenanim", u"0");
    timing.stepPeriod = xuiGetFloatAttribute(a, u"animperiod", u"0");
    timing.rounds = xuiGetIntAttribute(a, u"numrounds", u"0");
    rounds_.setTiming(timing);
}

// Null when no level is linked or the linked node is of another type.
kelSimonSaysGameObjects* kelSimonSaysGame::level() const {
    return dynamic_cast<kelSimonSaysGameObjects*>(getLevelData());
}

float kelSimonSaysGame::highlightSeconds() const { return rounds_.timing().stepPeriod * kHighlightShare; }

void kelSimonSaysGame::setLevelData(xuiNode* node) {
    // Linking the same node again leaves a running game untouched.
    if (node == getLevelData()) return;
    // The level's picture gets back its alpha and goes while its level is still here.
    if (levelImage_) {
        levelImage_->setAlpha(levelImageAlpha_);
        levelImage_->setFlags(xuiNodeFlags::Visible, false);
    }
    levelImage_ = nullptr;
    // The buttons belong to the old level, so they are dropped and the rounds stopped before the
    // base class takes the new node.
    buttons_.clear();
    rounds_.stop();
    kelMiniGameLevel::setLevelData(node);
}

void kelSimonSaysGame::loadLevel(const std::u16string& levelName) {
    recordSetUp(levelName);
    kelSimonSaysGameObjects* objects = level();
    if (!objects) return;
    // Loading again without a new level node comes through here with the earlier picture still
    // set. Its alpha is restored before it is read again below, so a half-faded value is not
    // remembered as the original.
    if (levelImage_) {
        levelImage_->setAlpha(levelImageAlpha_);
        levelImage_->setFlags(xuiNodeFlags::Visible, false);
    }
    // Looked up in the level, wherever the screen puts it among the game's children.
    levelImage_ = dynamic_cast<xuiImage*>(
        xuiNodeSearchTraversal::findById(objects, xuiNodeType::Image, u"minigame_" + levelName));
    if (levelImage_) {
        levelImageAlpha_ = levelImage_->getAlpha();
        levelImage_->setAlpha(levelImageAlpha_);
        // A target equal to the present alpha and a duration of 0 leave no earlier fade to carry
        // on.
        levelImage_->targetAlpha = levelImageAlpha_;
        levelImage_->fadeDuration = 0.0f;
        levelImage_->setFlags(xuiNodeFlags::Update | xuiNodeFlags::Render, true);
        levelImage_->invalidate();
    }
    buttons_ = objects->buttons();
    for (kelSimonSaysGameObject* button : buttons_) {
        button->setMode(kelSimonSaysGameObject::Mode::Active);
        button->setGame(this);
    }
    // Comes last, because the callbacks of the rounds work on buttons_, and the number of buttons
    // passed here has to match that list.
    rounds_.start(objects->startingSequenceLength, static_cast<std::int32_t>(buttons_.size()));
}

void kelSimonSaysGame::update(float dt) {
    xuiContainer::update(dt);
    rounds_.update(dt);
}

// Turns the button into its index for the rounds; a button that is not in the list is ignored.
void kelSimonSaysGame::onObjectPressed(kelSimonSaysGameObject* button) {
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i] == button) rounds_.press(static_cast<std::int32_t>(i));
}

// Both a win, through completeGame, and a skip end here. The finish is recorded on each call,
// while the test of running keeps the sound, the locked buttons and the fade to a level still in
// play.
void kelSimonSaysGame::complete() {
    recordFinish();
    if (!rounds_.running()) return;
    if (completedSound) completedSound->play();
    kelApplication* app = getApplication();
    if (app && app->pda) {
        for (std::int32_t i = 0; i < kelPdaButton::Count; ++i) app->pda->setButtonEnabled(i, false);
        app->pda->setClockStopped(true);
    }
    if (kelSimonSaysGameObjects* objects = level()) objects->fadeTo(0.0f, kLevelFadeOut, 0.0f);
    rounds_.finish();
}

// Rendering is not switched off, so the buttons stay visible during a pause.
void kelSimonSaysGame::setPaused(bool paused) {
    kelMiniGameLevel::setPaused(paused);
    for (kelSimonSaysGameObject* button : buttons_) {
        button->setFlags(xuiNodeFlags::Update | xuiNodeFlags::Events, !paused);
        button->invalidate();
    }
}

// The Events flag decides whether clicks reach a button; the mode is changed along with it so that
// the two agree.
void kelSimonSaysGame::setButtonsActive(bool active) {
    for (kelSimonSaysGameObject* button : buttons_) {
        button->setFlags(xuiNodeFlags::Events, active);
        button->setMode(active ? kelSimonSaysGameObject::Mode::Active : kelSimonSaysGameObject::Mode::Inactive);
    }
}

// The range is tested before the sound, so an index without a button passes in silence.
void kelSimonSaysGame::startStep(std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= buttons_.size()) return;
    if (stepSound) stepSound->play();
    buttons_[static_cast<std::size_t>(index)]->startHighlight(highlightSeconds());
}

// Only asks for a redraw; the length of the highlight was already given to the button in
// startStep.
void kelSimonSaysGame::endStep(std::int32_t index) {
    if (index >= 0 && static_cast<std::size_t>(index) < buttons_.size())
        buttons_[static_cast<std::size_t>(index)]->invalidate();
}

// After the second round the picture looked for is "simon2complete". A level without such a
// picture simply shows none.
void kelSimonSaysGame::roundFinished(std::int32_t roundsDone) {
    const std::u16string id = u"simon" + fromAscii(std::to_string(roundsDone)) + u"complete";
    auto* picture = dynamic_cast<xuiImage*>(xuiNodeSearchTraversal::findById(level(), xuiNodeType::Image, id));
    if (!picture) return;
    picture->setFlags(xuiNodeFlags::Update | xuiNodeFlags::Render, true);
    // Starts from transparent so that the fade runs its full range; the Update flag set above lets
    // the picture take time.
    picture->setAlpha(0.0f);
    picture->fadeTo(1.0f, kRoundPictureFade, 0.0f);
    picture->invalidate();
}

bool kelSimonSaysGame::canReport() const { return getApplication() != nullptr; }

void kelSimonSaysGame::completeGame() { complete(); }

void kelSimonSaysGame::levelComplete() {
    if (kelApplication* app = getApplication()) app->onLevelComplete();
}

}  // namespace kel
