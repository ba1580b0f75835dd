/*
 * Checks the countdown clock by stepping it in fixed quarter seconds and comparing what it reports
 * with an exact, ordered list. SetUp wires the clock to a recording application, which in turn
 * reaches a player profile and a warning dialog holding four sounds. run() then turns recorded
 * events and changes of sound channel into lines stamped with the clock's second. Two plain tests
 * need no audio: one checks the digits shown, the other how the font attribute is resolved.
 */
#include "src/kelClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/xuiFont.h"
#include "engine/xuiSFX.h"
#include "src/kelLeaveDialog.h"
#include "src/kelMirelunePlayerProfile.h"
#include "tests/support/GameDocument.h"
#include "tests/support/PlayRecorder.h"
#include "tests/support/TestSupport.h"

using namespace kel;

namespace {

// A clock of 600 s on a recording application with a player and the warning
// dialog's four sounds, each a real sample so that a play shows as a channel.
class ClockRun : public ::testing::Test {
protected:
    void SetUp() override {
        test::mountTestArchive({{u"beep.wav", test::wav(100), false}});
        ASSERT_NO_FATAL_FAILURE(test::startAudio(100, 100));
        for (auto& s : sounds) {
            s.load(u"beep.wav");
            ASSERT_NE(s.getSample(), 0u);
        }
        for (int i = 0; i < 4; ++i) dialog.specialSounds[i] = &sounds[i];
        app.timeWarningDlg = &dialog;
        app.profile = &profile;
        clock.setApplication(&app);
        clock.limit = 600.0f;
        clock.setElapsed(0.0f);
    }
    void TearDown() override {
        app.profile = nullptr;
        app.timeWarningDlg = nullptr;
        // The fixture's members are destroyed only after this body, so the sounds outlive the
        // audio they were loaded under.
        shutdownAudio();
        test::clearMounts();
    }

    // Runs the clock in quarter seconds up to `until`, noting each report and
    // each warning sound ("sound N") with the whole second it came at.
    std::vector<std::string> run(float until) {
        // Each play gives a sound a new last channel, so comparing with the remembered one detects
        // it. Events of a step are noted before its sounds. The loop ends only if update()
        // advances elapsed, also when the clock is relaxed or already past its limit.
        std::vector<std::string> seen;
        std::uint32_t channels[4];
        for (int i = 0; i < 4; ++i) channels[i] = sounds[i].getLastChannel();
        while (clock.elapsed < until) {
            const std::size_t before = app.events.size();
            clock.update(0.25f);
            const std::string at = " at " + std::to_string(static_cast<int>(clock.elapsed));
            for (std::size_t e = before; e < app.events.size(); ++e) seen.push_back(app.events[e] + at);
            for (int i = 0; i < 4; ++i) {
                if (sounds[i].getLastChannel() == channels[i]) continue;
                channels[i] = sounds[i].getLastChannel();
                seen.push_back("sound " + std::to_string(i + 1) + at);
            }
        }
        return seen;
    }

    test::ScratchDirectory scratch{"clock"};
    xuiSFX sounds[4];
    kelLeaveDialog dialog;
    kelMirelunePlayerProfile profile;
    test::PlayRecorder app;
    // Declared last and so destroyed first, while the application, profile and dialog it can reach
    // still exist.
    kelClock clock;
};

TEST_F(ClockRun, WarnsAtThreeMinutesPlaysTheSoundsAndReportsTimeUpOnce) {
    // With a limit of 600 s, these fall at 180, 120, 60 and 10 s left and at zero. Running on to
    // 610 makes 40 more steps, in which a repeated time-up report would show.
    const std::vector<std::string> expected = {"warning 3 at 420", "sound 2 at 480", "sound 1 at 540", "sound 4 at 590",
                                               "time up at 600"};
    EXPECT_EQ(run(610.0f), expected);
    EXPECT_EQ(clock.shownSeconds(), 0);

    // Restarting the clock lets the next run end again.
    clock.setElapsed(599.0f);
    // The limit is reached at the fourth step, 599 + 4 x 0.25. Although under 10 s are left at the
    // start, no warning sound is expected.
    EXPECT_EQ(run(603.0f), std::vector<std::string>{"time up at 600"});
}

TEST_F(ClockRun, RelaxedAndUnlimitedPlayCountButNeverWarnOrEnd) {
    clock.relaxed = true;
    EXPECT_TRUE(run(605.0f).empty());
    EXPECT_FLOAT_EQ(clock.elapsed, 605.0f);

    clock.relaxed = false;
    profile.playingUnlimited = true;
    // Without this reset elapsed would still be 605, run() would return at once and the empty
    // result would prove nothing.
    clock.setElapsed(0.0f);
    EXPECT_TRUE(run(605.0f).empty());
    EXPECT_EQ(clock.shownSeconds(), 605) << "unlimited play shows the time spent";
}

TEST(kelClock, ShowsHoursMinutesAndSecondsLeft) {
    struct Case {
        float limit, elapsed;
        const char16_t* shown;
    };
    // Half a second left shows as 1, yet 3725.4 s left shows as 3725, so the remainder is neither
    // simply cut nor rounded up. Past the limit the display stays at zero.
    const Case cases[] = {
        {3725.0f, 0.0f, u"01:02:05"},
        {3725.9f, 0.5f, u"01:02:05"},
        {600.0f, 599.5f, u"00:00:01"},
        {10.0f, 20.0f, u"00:00:00"},
    };
    for (const Case& c : cases) {
        kelClock clock;
        clock.limit = c.limit;
        clock.elapsed = c.elapsed;
        EXPECT_EQ(kelClock::formatTime(clock.shownSeconds()), c.shown) << c.limit << " " << c.elapsed;
    }
}

TEST(kelClock, ReadsItsFont) {
    auto doc = test::loadGameDocument("<font id=\"f\"/><mir:clock id=\"c\" font=\"f\" x=\"1\" y=\"2\" w=\"90\" h=\"20\"/>"
                                      "<mir:clock id=\"d\" font=\"c\"/>");
    ASSERT_NE(doc, nullptr);
    auto* c = test::findGameNode<kelClock>(doc.get(), kelNodeType::Clock, u"c");
    auto* d = test::findGameNode<kelClock>(doc.get(), kelNodeType::Clock, u"d");
    ASSERT_TRUE(c && d);
    ASSERT_NE(c->timeLabel.getFont(), nullptr);
    EXPECT_EQ(c->timeLabel.getFont()->getId(), u"f");
    EXPECT_EQ(d->timeLabel.getFont(), nullptr) << "not a font";
    EXPECT_FLOAT_EQ(c->limit, 600.0f);
}

}  // namespace
