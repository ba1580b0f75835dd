/*
 * Drives the rounds as a state machine advanced by update: Creating makes a sequence, Playing and
 * StepShowing alternate until it has been shown, and PlayersTurn waits for press to match it. A
 * finished round leads back to Creating or on to AllRoundsDone, and finish leads through Ending to
 * Idle. cursor_ serves both the showing and the player's repeat, so it returns to 0 at each
 * handover between them.
 */
#include "src/kelSimonSaysRounds.h"

#include <utility>

namespace kel {

kelSimonSaysRounds::kelSimonSaysRounds(Stage& stage, Random random) : stage_(stage), random_(std::move(random)) {}

void kelSimonSaysRounds::start(std::int32_t startingLength, std::int32_t buttonCount) {
    buttonCount_ = buttonCount;
    roundsDone_ = 0;
    correctClicks_ = 0;
    currentLength_ = startingLength;
    // Every level waits the full create delay, whatever the last one left.
    createDelay_ = timing_.createDelay;
    state_ = State::Creating;
}

// Scales the random value to an index; the modulo catches a value of exactly 1. With 4 buttons,
// 0.6 gives 2, and 1.0 gives 4, which wraps to 0. Needs at least one button.
std::int32_t kelSimonSaysRounds::draw() const {
    const float r = random_ ? random_() : 0.0f;
    return static_cast<std::int32_t>(r * static_cast<float>(buttonCount_)) % buttonCount_;
}

void kelSimonSaysRounds::makeSequence(std::int32_t length) {
    sequence_.clear();
    // Without buttons, draw would take a modulo by zero.
    if (buttonCount_ < 1) return;
    // One button can only make a single step.
    if (buttonCount_ < kLeastButtons && length > 1) length = 1;
    for (std::int32_t i = 0; i < length; ++i) {
        std::int32_t index = draw();
        if (!sequence_.empty()) {
            // A generator stuck on one value must not hold the game for ever.
            for (int tries = 0; index == sequence_.back() && tries < 1000; ++tries) index = draw();
            // Steps to the neighbour when the draws keep repeating: with 4 buttons and a generator
            // stuck on index 3 the sequence becomes 3, 0, 3, 0.
            if (index == sequence_.back()) index = (index + 1) % buttonCount_;
        }
        sequence_.push_back(index);
    }
}

void kelSimonSaysRounds::update(float dt) {
    elapsed_ += dt;
    switch (state_) {
    case State::Creating:
        createDelay_ -= dt;
        if (createDelay_ > 0.0f) return;
        createDelay_ = 0.0f;
        stage_.setButtonsActive(false);
        makeSequence(currentLength_);
        playDelay_ = kFirstStepDelay;
        correctClicks_ = 0;
        elapsed_ = 0.0f;
        cursor_ = 0;
        state_ = State::Playing;
        return;
    case State::Playing:
        playDelay_ -= dt;
        if (playDelay_ > 0.0f) return;
        playDelay_ = 0.0f;
        if (!cursorPastEnd()) {
            // The first step waits for playDelay_ alone; later ones also wait for the period since
            // the previous step began.
            if (cursor_ == 0 || elapsed_ > timing_.periodBetweenSteps) {
                stage_.startStep(sequence_[static_cast<std::size_t>(cursor_)]);
                elapsed_ = 0.0f;
                state_ = State::StepShowing;
            }
            return;
        }
        stage_.setButtonsActive(true);
        elapsed_ = 0.0f;
        cursor_ = 0;
        state_ = State::PlayersTurn;
        return;
    case State::StepShowing:
        // elapsed keeps running, so the period between steps counts from this step's start.
        if (elapsed_ <= timing_.stepPeriod) return;
        stage_.endStep(sequence_[static_cast<std::size_t>(cursor_)]);
        ++cursor_;
        state_ = State::Playing;
        return;
    case State::PlayersTurn:
        // press just counts, so a round ends in the update after the last correct click.
        if (correctClicks_ < static_cast<std::int32_t>(sequence_.size())) return;
        stage_.setButtonsActive(false);
        ++roundsDone_;
        if (roundsDone_ >= timing_.rounds) {
            state_ = State::AllRoundsDone;
        } else {
            createDelay_ = kNextRoundDelay;
            ++currentLength_;
            state_ = State::Creating;
        }
        // Called after the next state is set, so a finish from inside this call is not
        // overwritten.
        stage_.roundFinished(roundsDone_);
        return;
    case State::AllRoundsDone:
        if (stage_.canReport()) stage_.completeGame();
        return;
    case State::Ending:
        if (elapsed_ <= endDelay_ || !stage_.canReport()) return;
        // Idle is set first, so a start made from within levelComplete keeps its new state.
        state_ = State::Idle;
        stage_.levelComplete();
        return;
    case State::Idle:
        return;
    }
}

void kelSimonSaysRounds::press(std::int32_t button) {
    if (state_ != State::PlayersTurn || cursorPastEnd()) return;
    if (button == sequence_[static_cast<std::size_t>(cursor_)]) {
        ++correctClicks_;
        ++cursor_;
        return;
    }
    // A wrong click leaves sequence_ and currentLength_ alone, so the same steps are shown again
    // after the replay delay.
    stage_.setButtonsActive(false);
    playDelay_ = kReplayDelay;
    cursor_ = 0;
    elapsed_ = 0.0f;
    correctClicks_ = 0;
    state_ = State::Playing;
}

bool kelSimonSaysRounds::finish() {
    // AllRoundsDone still counts as running, which lets completeGame end the level through this
    // method.
    if (!running()) return false;
    stage_.setButtonsActive(false);
    endDelay_ = kEndDelay;
    state_ = State::Ending;
    elapsed_ = 0.0f;
    return true;
}

}  // namespace kel
