// The main loop on events pushed into the display library's queue, and whole
// runs of the game in a child process on the built data folder.
#include "engine/startup.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Exception.h"
#include "engine/Utf.h"
#include "engine/xuiControl.h"
#include "engine/xuiEvent.h"
#include "src/kelMirelune.h"
#include "tests/support/TestSupport.h"

using namespace kel;
namespace fs = std::filesystem;

namespace {

// Value-initialisation zeroes the whole event, so the builders below set only the fields that
// matter to them.
gfEvent eventOf(std::int32_t kind) {
    gfEvent e{};
    e.kind = kind;
    return e;
}

gfEvent windowMessage(std::uint32_t message, std::uint32_t wParam) {
    gfEvent e = eventOf(gfEventWindowMessage);
    e.message.message = message;
    e.message.wParam = wParam;
    return e;
}

gfEvent press(int x, int y) {
    gfEvent e = eventOf(gfEventButtonDown);
    e.button.button = gfButtonLeft;
    e.button.state = 1;
    e.button.x = static_cast<std::uint16_t>(x);
    e.button.y = static_cast<std::uint16_t>(y);
    return e;
}

gfEvent frameTick() {
    gfEvent e = eventOf(gfEventUser);
    e.user.code = 1;
    return e;
}

// Counts button presses and answers true for every event, whatever its type. The counter is
// borrowed: it belongs to the fixture and has to outlive this control.
class PressCounter : public xuiControl {
public:
    explicit PressCounter(int* presses) : presses_(presses) {}
    bool handleEvent(const xuiEvent& event) override {
        if (event.type == xuiEventType::MouseButtonDown) ++*presses_;
        return true;
    }

private:
    int* presses_;
};

// The application object is global, so SetUp and TearDown put the flags these tests change back to
// a known state. The control tree takes ownership of the counting control, and the fixture keeps a
// plain pointer only to remove it again.
class MainLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(test::startDisplayLibrary());
        auto counter = std::make_unique<PressCounter>(&presses);
        counter->setRect(0, 0, 1024, 768, false);
        // Taken before the move below, which leaves counter empty.
        probe = counter.get();
        app.root.addChild(std::move(counter));
        // Saved options go to the temporary folder, where a test can look for the file.
        app.options.path = fromUtf8((temp.path() / "options.vko").string());
        app.activeScene = 1;  // a running game pauses
        // Empties the queue in batches of up to 100, so events left from earlier work cannot reach
        // the loop under test.
        while (gfSDLPollEvents(nullptr, 100, gfPollGet, 0) > 0) {
        }
    }
    void TearDown() override {
        (void)app.root.removeChild(probe);
        app.quit = app.gamePaused = app.options.fullscreen = false;
        app.activeScene = 0;
    }
    // Queues the events, then runs the loop until it returns.
    void run(std::initializer_list<gfEvent> events) {
        // A refused push ends the helper here, before a loop that might never receive its quit
        // event is started. Lists passed in need a quit event followed by one more, because the
        // loop ends on the event after the quit.
        for (const gfEvent& e : events) ASSERT_EQ(gfSDLPushEvent(&e), 1);
        runMainLoop();
    }

    kelApplication& app = kelApplicationInstance;
    test::TempFolder temp{"startup_test"};
    int presses = 0;
    xuiControl* probe = nullptr;
};

TEST_F(MainLoopTest, QuitEndsTheLoopOnTheNextEventWhichIsNotHandled) {
    // The first press is counted, the quit sets the flag, and the third event ends the loop
    // without being handled. The last press is never needed, so the count stays at 1.
    run({press(5, 5), eventOf(gfEventQuit), press(5, 5), press(5, 5)});
    EXPECT_TRUE(app.quit);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(app.framesRun, 0u);
}

TEST_F(MainLoopTest, FrameTicksThatQueuedUpRunOnce) {
    // The frame count lives in the global application, so the check is on its growth: five queued
    // ticks must add exactly one.
    const std::uint64_t before = app.framesRun;
    run({frameTick(), frameTick(), frameTick(), frameTick(), frameTick(), eventOf(gfEventQuit), press(5, 5)});
    EXPECT_EQ(app.framesRun, before + 1);
}

TEST_F(MainLoopTest, WindowMessagesPauseResumeAndMaximise) {
    struct Case {
        const char* name;
        gfEvent message;
        bool pausedBefore, pausedAfter, fullscreenAfter;
    };
    // An activation value of 0 pauses and 1 resumes. The maximise row sets an extra low bit, which
    // must not hide the command. The last row carries the maximise value under a different message
    // number and must change nothing.
    const Case cases[] = {
        {"deactivated", windowMessage(gfMessageActivate, 0), false, true, false},
        {"activated", windowMessage(gfMessageActivate, 1), true, false, false},
        {"maximised", windowMessage(gfMessageSysCommand, gfCommandMaximize | 0x2), false, false, true},
        {"minimised", windowMessage(gfMessageSysCommand, 0xF020), false, false, false},
        {"another message", windowMessage(0x5, gfCommandMaximize), true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.quit = app.options.fullscreen = false;
        app.gamePaused = c.pausedBefore;
        // Removed before each row, so a file found afterwards was written by that row.
        fs::remove(temp.path() / "options.vko");
        run({c.message, eventOf(gfEventQuit), press(5, 5)});
        EXPECT_EQ(app.gamePaused, c.pausedAfter);
        EXPECT_EQ(app.options.fullscreen, c.fullscreenAfter);
        // Full screen is kept in the options file.
        EXPECT_EQ(fs::exists(temp.path() / "options.vko"), c.fullscreenAfter);
        if (c.fullscreenAfter) {
            EXPECT_NE(test::readFile(temp.path() / "options.vko").find("\"fullscreen\" caption=\"true\""), std::string::npos);
        }
    }
}

TEST_F(MainLoopTest, TerminationSignalQuitsOnTheFrameTimer) {
    installTerminationHandlers();
    frameTickEvent = frameTick();
    frameTimerId = gfSetTimer(timerTick);
    ASSERT_NE(frameTimerId, 0);
    // The signal is raised before the loop starts and no event is pushed by hand, so the loop
    // depends on the running timer to wake it and notice the request.
    raise(SIGTERM);
    runMainLoop();
    // Stops the timer and restores default signal handling, so neither carries over into later
    // tests.
    gfRemoveTimer(frameTimerId);
    frameTimerId = 0;
    signal(SIGTERM, SIG_DFL);
    EXPECT_TRUE(app.quit);
}

void throwDuringPlay(void*, void*, float) { throw Exception(u"play", 7, u"thrown during play"); }

void throwOnAnotherThread(void*, void*, float) {
    // An exception that escapes a thread's function would terminate the process, so it is caught
    // there and handed over as an exception pointer. Joining at once makes sure it has been stored
    // before the frame callback returns.
    std::thread([] {
        try {
            throw Exception(u"audio", 9, u"thrown on another thread");
        } catch (...) {
            keepThreadException(std::current_exception());
        }
    }).join();
}

// The whole game in a child process: start-up on the built data, then the
// frame callback raises.
[[noreturn]] void runGameWith(kelFrameCallback callback, const fs::path& saves) {
    // These settings and the callback are in place before the game starts, and they change only
    // the child process. Its data goes under the folder given by the caller.
    setenv("XDG_DATA_HOME", saves.c_str(), 1);
    setenv("MIR_TRACE_EXIT", "1", 1);
    kelApplicationInstance.frameCallback = callback;
    // Turns the game's return value into the exit code that the parent checks.
    std::exit(runGame());
}

TEST(GameRun, AnExceptionDuringPlayIsShownAndEndsTheGameThroughTheExitRoutine) {
    // This style starts the test program afresh for each child instead of only forking, which
    // suits a process that may already have threads running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const char* needed : {"libgf.so", "config.xml", "data/Mirelune.z"})
        if (!fs::exists(fs::path(test::binDir()) / needed)) GTEST_SKIP() << needed << " is not built";
    test::TempFolder saves("startup_test");
    // The pattern is matched against the child's error output. It needs the exception text first
    // and the exit routine's line after it, with 0 frames run because the callback throws during
    // the first one. The exit code must be 1.
    EXPECT_EXIT(runGameWith(throwDuringPlay, saves.path()), testing::ExitedWithCode(1),
                "Exception: Exception : 'thrown during play' in play line 7\n.*exit routine done \\(frames run 0,");
    EXPECT_EXIT(runGameWith(throwOnAnotherThread, saves.path()), testing::ExitedWithCode(1),
                "Exception: Exception : 'thrown on another thread' in audio line 9\n.*exit routine done");
}

// The library's box, taken over for this program.
std::vector<std::string> shownBoxes;

}  // namespace

// C linkage gives this definition the library's symbol name, so calls bind here and no real box
// opens. Flags, title and text are joined with bars into one string to compare, and 0 reports
// success.
extern "C" int SDL_ShowSimpleMessageBox(Uint32 flags, const char* title, const char* message, SDL_Window*) {
    shownBoxes.push_back(std::to_string(flags) + "|" + title + "|" + message);
    return 0;
}

namespace {

// How the fault handler's report process shows its box: nothing else starts.
TEST(GameRun, StartedToShowABoxItShowsOnlyThatBox) {
    test::EnvVar display("DISPLAY", ":77");
    test::EnvVar driver("SDL_VIDEODRIVER", nullptr);
    // Writable arrays are used because main-style arguments are not const. The argument list ends
    // in a null pointer that the count of 4 leaves out.
    char program[] = "mirelune", argument[] = "--show-message-box", caption[] = "Exception",
         text[] = "EXCEPTION_ACCESS_VIOLATION";
    char* argv[] = {program, argument, caption, text, nullptr};
    testing::internal::CaptureStderr();
    EXPECT_EQ(gameMain(4, argv), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // Comparing the whole list proves that one box was shown, and no more.
    EXPECT_EQ(shownBoxes, std::vector<std::string>{std::to_string(SDL_MESSAGEBOX_ERROR) +
                                                   "|Exception|EXCEPTION_ACCESS_VIOLATION"});
}

}  // namespace
