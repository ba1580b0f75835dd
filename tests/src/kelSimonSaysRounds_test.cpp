/*
 * Tests the rules and timing of the rounds without buttons or a document. The rounds are driven by
 * start, update, press and finish, and they answer through a Stage, here a recorder that stamps
 * each step with its own clock. Fixture ties the two together and moves clock and rounds by the
 * same fixed frame. Random draws come from a script, so a run is repeatable. Sequences are
 * compared as button indices and times as differences between stamps.
 */
#include "src/kelSimonSaysRounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

using namespace kel;
using State = kelSimonSaysRounds::State;

namespace {

// Records what the rounds ask for, with the time it was asked.
struct Stage : kelSimonSaysRounds::Stage {
    struct Step {
        std::int32_t button;
        float at;
    };
    // Moved by Fixture::frame, not by the rounds, so stamps are sums of whole frames.
    float now = 0.0f;
    bool reporting = true;
    bool active = false;
    std::vector<Step> starts, ends;
    std::vector<std::int32_t> roundsFinished;
    std::vector<float> activations;
    int completions = 0, levelCompletions = 0;
    kelSimonSaysRounds* rounds = nullptr;

    void setButtonsActive(bool on) override {
        active = on;
        if (on) activations.push_back(now);
    }
    void startStep(std::int32_t b) override { starts.push_back({b, now}); }
    void endStep(std::int32_t b) override { ends.push_back({b, now}); }
    void roundFinished(std::int32_t n) override { roundsFinished.push_back(n); }
    // While this is false a finished level stays in Ending, which lets a test hold back the final
    // report.
    bool canReport() const override { return reporting; }
    // Calls back into the rounds from inside their update. That is why the state is already Ending
    // after the frame that reports completion.
    void completeGame() override {
        ++completions;
        rounds->finish();
    }
    void levelComplete() override { ++levelCompletions; }
};

// A generator that walks through the given values, over and over.
struct Script {
    std::vector<float> values;
    std::size_t next = 0;
    // The index wraps by the number of values, so the list must not be empty.
    float operator()() { return values[next++ % values.size()]; }
};

// Events can land only on frame ends, so the time checks allow one frame plus 1e-4 for float
// rounding.
constexpr float kDt = 0.05f;

// The stage is declared before the rounds because they take it in their constructor. The pointer
// back is set in the body, once both exist; it points into this object, so a copy would still
// refer to the first one.
struct Fixture {
    explicit Fixture(kelSimonSaysRounds::Timing timing, std::vector<float> randoms = {0.1f, 0.6f, 0.3f, 0.9f, 0.45f})
        : rounds(stage, Script{std::move(randoms)}) {
        stage.rounds = &rounds;
        rounds.setTiming(timing);
    }
    void frame() {
        // The clock moves before the update, so whatever the rounds report in a frame carries the
        // time at that frame's end.
        stage.now += kDt;
        rounds.update(kDt);
    }
    // Frames until the state is reached; false when it never came.
    bool runUntil(State state, int limit = 2000) {
        for (int i = 0; i < limit && rounds.state() != state; ++i) frame();
        return rounds.state() == state;
    }
    // Presses the right buttons but runs no frame. The round is still open afterwards, and the
    // next frame() closes it.
    void repeatSequence() {
        for (std::int32_t b : rounds.sequence()) rounds.press(b);
    }
    Stage stage;
    kelSimonSaysRounds rounds;
};

kelSimonSaysRounds::Timing timing(float create, float between, float step, std::int32_t rounds) {
    kelSimonSaysRounds::Timing t;
    t.createDelay = create;
    t.periodBetweenSteps = between;
    t.stepPeriod = step;
    t.rounds = rounds;
    return t;
}

TEST(kelSimonSaysRounds, EachRoundIsOneStepLongerAndTheLastEndsTheGame) {
    Fixture f(timing(0.5f, 0.3f, 0.2f, 4));
    // The first argument is the length of the first sequence, the second the number of buttons.
    // Four rounds from 3 give 3, 4, 5 and 6 steps.
    f.rounds.start(3, 4);
    std::vector<std::size_t> lengths;
    for (int round = 1; round <= 4; ++round) {
        ASSERT_TRUE(f.runUntil(State::PlayersTurn));
        lengths.push_back(f.rounds.sequence().size());
        EXPECT_TRUE(f.stage.active);
        f.repeatSequence();
        // The last press alone must not complete the game, not even in round 4.
        EXPECT_EQ(f.stage.completions, 0);
        f.frame();
        EXPECT_FALSE(f.stage.active);
        EXPECT_EQ(f.stage.roundsFinished.back(), round);
    }
    EXPECT_EQ(lengths, (std::vector<std::size_t>{3, 4, 5, 6}));
    EXPECT_EQ(f.rounds.state(), State::AllRoundsDone);
    f.frame();  // completed on the frame after the last round
    EXPECT_EQ(f.stage.completions, 1);
    EXPECT_EQ(f.rounds.state(), State::Ending);
}

// The draws are chosen to provoke repeats. With two buttons a draw of 1.0 must still give index 0
// or 1, and a generator stuck at 0.5 shows that making the sequence cannot depend on drawing until
// a different button comes up.
TEST(kelSimonSaysRounds, NoButtonFollowsItself) {
    struct Case {
        const char* name;
        std::vector<float> randoms;
        std::int32_t buttons;
    };
    for (const Case& c : {Case{"repeating draws", {0.3f, 0.3f, 0.3f, 0.8f, 0.8f, 0.1f}, 4},
                          Case{"both ends of the range", {0.0f, 1.0f, 1.0f, 0.0f}, 2},
                          Case{"stuck generator", {0.5f}, 3}}) {
        SCOPED_TRACE(c.name);
        Fixture f(timing(0, 0, 0, 1), c.randoms);
        f.rounds.start(0, c.buttons);
        f.rounds.makeSequence(40);
        ASSERT_EQ(f.rounds.sequence().size(), 40u);
        for (std::size_t i = 0; i < 40; ++i) {
            EXPECT_GE(f.rounds.sequence()[i], 0);
            EXPECT_LT(f.rounds.sequence()[i], c.buttons);
            if (i > 0) EXPECT_NE(f.rounds.sequence()[i], f.rounds.sequence()[i - 1]) << "at " << i;
        }
    }
}

TEST(kelSimonSaysRounds, AWrongClickShowsTheSameSequenceAgain) {
    Fixture f(timing(0.2f, 0.3f, 0.2f, 2));
    f.rounds.start(4, 5);
    ASSERT_TRUE(f.runUntil(State::PlayersTurn));
    // A copy, so the replay can be compared with what was shown before the mistake.
    const std::vector<std::int32_t> shown = f.rounds.sequence();
    f.rounds.press(shown[0]);
    f.rounds.press(shown[1]);
    EXPECT_EQ(f.rounds.correctClicks(), 2);
    // The remainder keeps the index valid and always different: with 5 buttons, 4 becomes 0 and 2
    // becomes 3.
    f.rounds.press((shown[2] + 1) % 5);  // wrong
    // The press itself takes the turn away and clears the progress; no frame has run yet.
    EXPECT_EQ(f.rounds.state(), State::Playing);
    EXPECT_FALSE(f.stage.active);
    EXPECT_EQ(f.rounds.cursor(), 0);
    EXPECT_EQ(f.rounds.correctClicks(), 0);
    const float wrongAt = f.stage.now;
    const std::size_t before = f.stage.starts.size();
    ASSERT_TRUE(f.runUntil(State::PlayersTurn));
    EXPECT_EQ(f.rounds.sequence(), shown);
    ASSERT_EQ(f.stage.starts.size(), before + shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(f.stage.starts[before + i].button, shown[i]);
    // After a mistake the first step comes again about 1.6 s later, give or take a frame.
    EXPECT_NEAR(f.stage.starts[before].at - wrongAt, 1.6f, kDt + 1e-4f);
    EXPECT_EQ(f.rounds.roundsDone(), 0);
}

TEST(kelSimonSaysRounds, Timings) {
    // The first round after the create delay, later ones after 1.75 s; the
    // first step 0.1 s after the sequence; steps start the period apart, or
    // on the frame after the last one ended when the period is shorter.
    struct Case {
        float between, step;
        float gap;  // between step starts
    };
    // With a period of 1.0 s and steps of 0.5 s the starts are 1.0 s apart. With 0.2 s the step
    // outlasts the period, so the gap is 0.5 s plus one frame, 0.55 s.
    for (const Case& c : {Case{1.0f, 0.5f, 1.0f}, Case{0.2f, 0.5f, 0.5f + kDt}}) {
        SCOPED_TRACE(c.between);
        Fixture f(timing(0.8f, c.between, c.step, 2));
        f.rounds.start(3, 4);
        ASSERT_TRUE(f.runUntil(State::PlayersTurn));
        ASSERT_EQ(f.stage.starts.size(), 3u);
        EXPECT_NEAR(f.stage.starts[0].at, 0.8f + 0.1f, kDt + 1e-4f);
        for (std::size_t i = 1; i < 3; ++i)
            EXPECT_NEAR(f.stage.starts[i].at - f.stage.starts[i - 1].at, c.gap, kDt + 1e-4f);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(f.stage.ends[i].button, f.stage.starts[i].button);
            EXPECT_NEAR(f.stage.ends[i].at - f.stage.starts[i].at, c.step, kDt + 1e-4f);
        }
        f.repeatSequence();
        f.frame();
        // Taken after the frame that closes the round, since the wait for the next one counts from
        // there.
        const float roundEnd = f.stage.now;
        ASSERT_TRUE(f.runUntil(State::PlayersTurn));
        // The first round used starts 0 to 2, so index 3 is the first step of the second round,
        // due 1.85 s after the first ended.
        EXPECT_NEAR(f.stage.starts[3].at - roundEnd, 1.75f + 0.1f, kDt + 1e-4f);
    }
}

TEST(kelSimonSaysRounds, EveryLevelWaitsTheWholeCreateDelay) {
    Fixture f(timing(2.0f, 0.3f, 0.2f, 3));
    f.rounds.start(2, 3);
    // Uses up 0.5 s of the 2 s wait before the skip. The next start must count from 2 s again, not
    // from the 1.5 s that were left.
    for (int i = 0; i < 10; ++i) f.frame();
    EXPECT_TRUE(f.rounds.finish());
    f.rounds.start(2, 3);
    EXPECT_FLOAT_EQ(f.rounds.createDelay(), 2.0f);
    ASSERT_TRUE(f.runUntil(State::PlayersTurn));
    f.repeatSequence();
    f.frame();
    EXPECT_TRUE(f.rounds.finish());  // a skip in the next round's wait
    f.rounds.start(2, 3);
    EXPECT_FLOAT_EQ(f.rounds.createDelay(), 2.0f);
}

TEST(kelSimonSaysRounds, TheEndIsToldOnceAfterItsDelay) {
    Fixture f(timing(0.5f, 0.3f, 0.2f, 3));
    f.stage.reporting = false;
    f.rounds.start(2, 3);
    ASSERT_TRUE(f.runUntil(State::StepShowing));
    EXPECT_TRUE(f.rounds.finish());
    EXPECT_FALSE(f.stage.active);
    EXPECT_FALSE(f.rounds.finish()) << "a level ends once";
    // 5 s is far past the 1.25 s end delay, so only canReport holds the level in Ending, and one
    // frame is enough once it turns true.
    for (int i = 0; i < 100; ++i) f.frame();
    EXPECT_EQ(f.rounds.state(), State::Ending) << "nobody to tell";
    f.stage.reporting = true;
    f.frame();
    EXPECT_EQ(f.stage.levelCompletions, 1);
    EXPECT_EQ(f.rounds.state(), State::Idle);

    Fixture g(timing(0.5f, 0.3f, 0.2f, 3));
    g.rounds.start(2, 3);
    g.rounds.finish();
    const float at = g.stage.now;
    ASSERT_TRUE(g.runUntil(State::Idle));
    EXPECT_NEAR(g.stage.now - at, 1.25f, kDt + 1e-4f);
    // Keeps running in Idle to show that the report is not repeated.
    for (int i = 0; i < 100; ++i) g.frame();
    EXPECT_EQ(g.stage.levelCompletions, 1);
}

TEST(kelSimonSaysRounds, ClicksCountOnlyInThePlayersTurn) {
    Fixture f(timing(0.3f, 0.3f, 0.2f, 1));
    f.rounds.start(2, 3);
    f.rounds.press(0);  // before the first sequence
    ASSERT_TRUE(f.runUntil(State::StepShowing));
    // The right button at the wrong time: it is neither counted nor taken as a mistake while the
    // sequence is showing.
    f.rounds.press(f.rounds.sequence()[0]);
    EXPECT_EQ(f.rounds.correctClicks(), 0);
    EXPECT_EQ(f.rounds.state(), State::StepShowing);
    ASSERT_TRUE(f.runUntil(State::PlayersTurn));
    f.repeatSequence();
    // Both steps are already right and no frame has closed the round, so this third press falls
    // past the end and must leave the count at 2.
    f.rounds.press(f.rounds.sequence()[0]);  // past the last step
    EXPECT_EQ(f.rounds.correctClicks(), 2);
}

TEST(kelSimonSaysRounds, EmptyFirstRoundAndNoRounds) {
    // A starting length of 0 is done as soon as the player's turn begins;
    // with no rounds the game completes after the first.
    Fixture f(timing(0.2f, 0.3f, 0.2f, 0));
    f.rounds.start(0, 2);
    ASSERT_TRUE(f.runUntil(State::PlayersTurn));
    EXPECT_TRUE(f.stage.starts.empty());
    f.frame();
    // Round 1 is reported even though the number of rounds is 0, because the count is checked
    // after a round ends.
    EXPECT_EQ(f.stage.roundsFinished, (std::vector<std::int32_t>{1}));
    f.frame();
    EXPECT_EQ(f.stage.completions, 1);
}

}  // namespace
