// The rounds of the memory sequence game: each round a new sequence of
// buttons, one step longer than the last, is shown step by step and then
// repeated by the player; a wrong click shows the same sequence again. The
// game's node drives it with the frame time and the player's clicks and is
// told through Stage what to show.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace kel {

class kelSimonSaysRounds {
public:
    enum class State : std::int32_t {
        Idle = 0,
        Creating = 3,
        Playing = 4,
        StepShowing = 5,
        PlayersTurn = 6,
        AllRoundsDone = 7,
        Ending = 8,
    };

    struct Timing {
        float createDelay = 0.0f;         // before each level's first sequence
        float periodBetweenSteps = 0.0f;  // least time from one step's start to the next
        float stepPeriod = 0.0f;          // how long a step shows
        std::int32_t rounds = 0;
    };

    // Fixed waits of the rounds, in seconds.
    static constexpr float kNextRoundDelay = 1.75f;
    static constexpr float kFirstStepDelay = 0.1f;
    static constexpr float kReplayDelay = 1.6f;
    static constexpr float kEndDelay = 1.25f;

    class Stage {
    public:
        // Every button takes clicks (true) or none (false).
        virtual void setButtonsActive(bool active) = 0;
        virtual void startStep(std::int32_t button) = 0;
        virtual void endStep(std::int32_t button) = 0;
        virtual void roundFinished(std::int32_t roundsDone) = 0;
        // Whether anybody hears of the end; the two below wait for it.
        virtual bool canReport() const = 0;
        // All rounds are done: the game ends itself (and calls finish).
        virtual void completeGame() = 0;
        // The end delay has run out.
        virtual void levelComplete() = 0;

    protected:
        ~Stage() = default;
    };

    // 0..1, both ends possible.
    using Random = std::function<float()>;

    kelSimonSaysRounds(Stage& stage, Random random);

    // A level needs two buttons at least: with fewer no sequence of two
    // steps can avoid repeating a button.
    static constexpr std::int32_t kLeastButtons = 2;
    // The longest first sequence a level may ask for: far past what a player
    // repeats, near enough that making one never holds the frame.
    static constexpr std::int32_t kMostFirstSteps = 1000;

    void setTiming(const Timing& timing) { timing_ = timing; }
    const Timing& timing() const { return timing_; }

    // A new level with that many buttons; the first sequence comes after the
    // create delay.
    void start(std::int32_t startingLength, std::int32_t buttonCount);
    void update(float dt);
    // The player's completed click on a button, by index.
    void press(std::int32_t button);
    // The end, won or skipped: the buttons go off and the end delay runs.
    // Only a running level ends; true when this one did.
    bool finish();
    // The level is gone: nothing more happens until the next start.
    void stop() { state_ = State::Idle; }
    bool running() const { return state_ != State::Idle && state_ != State::Ending; }

    // A new sequence of that length, no button twice in a row.
    void makeSequence(std::int32_t length);

    State state() const { return state_; }
    const std::vector<std::int32_t>& sequence() const { return sequence_; }
    std::int32_t cursor() const { return cursor_; }
    std::int32_t roundsDone() const { return roundsDone_; }
    std::int32_t currentLength() const { return currentLength_; }
    std::int32_t correctClicks() const { return correctClicks_; }
    float createDelay() const { return createDelay_; }

private:
    bool cursorPastEnd() const { return cursor_ >= static_cast<std::int32_t>(sequence_.size()); }
    std::int32_t draw() const;

    Stage& stage_;
    Random random_;
    Timing timing_;
    State state_ = State::Idle;
    std::vector<std::int32_t> sequence_;
    std::int32_t cursor_ = 0;
    std::int32_t buttonCount_ = 0;
    std::int32_t currentLength_ = 0;
    std::int32_t correctClicks_ = 0;
    std::int32_t roundsDone_ = 0;
    float elapsed_ = 0.0f;
    float createDelay_ = 0.0f;
    float playDelay_ = 0.0f;
    float endDelay_ = 0.0f;
};

}  // namespace kel
