/*
 * Checks the POSIX side of the platform layer: paths, clock, lock, message boxes and system texts.
 * Tests set environment variables through EnvVar to choose the data folder and whether a display
 * is seen. The program defines its own SDL_ShowSimpleMessageBox, which records its arguments in
 * shownBox and opens no window. The count in shownBox is not reset, so the display test relies on
 * being the first to reach the box.
 */
#include "platform/system/System.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TestSupport.h"

using namespace plat;

namespace {

// Meant for comparing ASCII text: every other code unit becomes a question mark, so a surrogate
// pair gives two of them.
std::string narrow(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

using kel::test::EnvVar;

TEST(System, ExecutablePath) {
    std::string path = narrow(executablePath());
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path[0], '/');
    // The name of the test program itself; renaming the build target means changing it here.
    EXPECT_EQ(path.substr(path.rfind('/') + 1), "platform_test");
    EXPECT_EQ(access(path.c_str(), X_OK), 0);
}

TEST(System, AppDataFolder) {
    {
        EnvVar xdg("XDG_DATA_HOME", "/srv/data");
        EnvVar home("HOME", "/home/someone");
        EXPECT_EQ(appDataFolder(), u"/srv/data");
    }
    {
        EnvVar xdg("XDG_DATA_HOME", "relative/data");  // not absolute: ignored
        EnvVar home("HOME", "/home/someone");
        EXPECT_EQ(appDataFolder(), u"/home/someone/.local/share");
    }
    {
        EnvVar xdg("XDG_DATA_HOME", nullptr);
        // The trailing slash must not turn up as a double slash in the result.
        EnvVar home("HOME", "/home/someone/");
        EXPECT_EQ(appDataFolder(), u"/home/someone/.local/share");
    }
    {
        // An empty value counts like an unset one, and without HOME there is nothing to fall back
        // on, so the result is empty.
        EnvVar xdg("XDG_DATA_HOME", "");
        EnvVar home("HOME", nullptr);
        EXPECT_EQ(appDataFolder(), u"");
    }
}

TEST(System, TimeGetTimeAdvances) {
    std::uint32_t a = timeGetTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    std::uint32_t elapsed = timeGetTime() - a;  // unsigned difference survives the wrap
    // Allows one millisecond less than the 30 slept. The upper bound catches a wrong unit: in
    // microseconds the difference would be about 30000.
    EXPECT_GE(elapsed, 29u);
    EXPECT_LT(elapsed, 10000u);
}

TEST(System, LockIsRecursiveAndExclusive) {
    Lock lock;
    lock.lock();
    ASSERT_TRUE(lock.try_lock());  // the owner may enter again
    // Starts as the wrong answer, so the check below passes only if the thread stored a result.
    bool otherGot = true;
    // The attempt has to come from another thread, since the owner would get in again. Joining
    // first makes its result safe to read.
    std::thread([&] { otherGot = lock.try_lock(); }).join();
    EXPECT_FALSE(otherGot);
    lock.unlock();
    std::thread([&] { otherGot = lock.try_lock(); }).join();
    EXPECT_FALSE(otherGot);  // still held once
    lock.unlock();
    std::thread([&] {
        otherGot = lock.try_lock();
        // The thread must release what it took, because only the owner may unlock and this thread
        // is about to end.
        if (otherGot) lock.unlock();
    }).join();
    EXPECT_TRUE(otherGot);
}

// The hook is a plain function pointer and cannot capture anything, so the calls are collected
// here.
std::vector<std::u16string> shown;
void recordBox(const std::u16string& text, const std::u16string& caption) {
    shown.push_back(caption + u"|" + text);
}
// Does nothing; it is a second address, so that the returned previous hook can be told from
// recordBox.
void otherBox(const std::u16string&, const std::u16string&) {}

TEST(System, MessageBoxHook) {
    shown.clear();
    // Setting a hook returns the one before it, and null stands for the default.
    EXPECT_EQ(setMessageBoxHook(&recordBox), nullptr);
    messageBox(u"unable to load library", u"Exception");
    EXPECT_EQ(shown, std::vector<std::u16string>{u"Exception|unable to load library"});
    EXPECT_EQ(setMessageBoxHook(&otherBox), &recordBox);
    EXPECT_EQ(setMessageBoxHook(nullptr), &otherBox);

    // The default always writes to standard error; no display here, so no box.
    EnvVar driver("SDL_VIDEODRIVER", "dummy");
    testing::internal::CaptureStderr();
    messageBox(u"caf\u00e9 text", u"Caption");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Caption: caf\xc3\xa9 text\n");
    // Still the one entry from above: the recording hook is no longer called.
    EXPECT_EQ(shown.size(), 1u);
}

// The library's box, taken over for this program: what it was asked to show.
struct ShownBox {
    Uint32 flags = 0;
    std::string title, message;
    int count = 0;
} shownBox;

}  // namespace

// Has the name and C linkage of SDL's function, so calls from this program link to it. It stands
// outside the unnamed namespace, which would give it internal linkage. Returning 0 reports
// success.
extern "C" int SDL_ShowSimpleMessageBox(Uint32 flags, const char* title, const char* message, SDL_Window*) {
    shownBox.flags = flags;
    shownBox.title = title;
    shownBox.message = message;
    ++shownBox.count;
    return 0;
}

namespace {

TEST(System, WithADisplayTheBoxShowsTheErrorIcon) {
    EnvVar display("DISPLAY", ":77");
    // Unset, because a dummy driver left in the environment would rule out the box, as the end of
    // this test shows.
    EnvVar driver("SDL_VIDEODRIVER", nullptr);
    ASSERT_TRUE(canShowMessageBox());
    testing::internal::CaptureStderr();
    messageBox(u"unable to load library", u"Exception");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Exception: unable to load library\n");
    EXPECT_EQ(shownBox.count, 1);
    EXPECT_EQ(shownBox.flags, Uint32(SDL_MESSAGEBOX_ERROR));
    EXPECT_EQ(shownBox.title, "Exception");
    EXPECT_EQ(shownBox.message, "unable to load library");

    // The box alone writes nothing.
    testing::internal::CaptureStderr();
    showMessageBoxWindow(u"EXCEPTION_ACCESS_VIOLATION", u"Exception");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(shownBox.count, 2);

    EnvVar dummy("SDL_VIDEODRIVER", "dummy");
    EXPECT_FALSE(canShowMessageBox());
    showMessageBoxWindow(u"not shown", u"Exception");
    EXPECT_EQ(shownBox.count, 2);
}

TEST(System, ErrorAndVersionTexts) {
    EXPECT_EQ(systemErrorText(ENOENT), u"No such file or directory");
    // An unknown code gives an empty text, not the C library's wording for unknown errors.
    EXPECT_EQ(systemErrorText(987654), u"");
    // Built from the build's own macros, so parts 1, 2, 3 and 4 would be expected as V1.2.3.4.
    std::string version = "V" + std::to_string(MIR_VERSION_MAJOR) + "." + std::to_string(MIR_VERSION_MINOR) + "." +
                          std::to_string(MIR_VERSION_PATCH) + "." + std::to_string(MIR_VERSION_TWEAK);
    EXPECT_EQ(narrow(fileVersionText()), version);
    EXPECT_EQ(narrow(productVersionText()), version);
}

}  // namespace
