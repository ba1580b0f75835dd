// The real program, run headless from a temporary install folder: start-up,
// frames, a clean quit, and every way start-up can fail.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/gfvfs.h"
#include "tests/support/Pictures.h"
#include "tests/support/TestSupport.h"
#include "tools/packer/mirpack.h"

namespace fs = std::filesystem;

namespace {

// Starts the built game as a child process from a throwaway install folder and judges it by its
// exit status, its stderr and the files it leaves. The fixture makes a new install before a test,
// and a test that damages or swaps something does so after makeInstall, which wipes the folder.
// run() then starts the child, waits for it and returns an Outcome, whose code means something
// only when exited is true. The last test runs the game under a virtual X server instead, and
// checks the pixels of a dumped window against known colours.
struct Outcome {
    bool exited = false;
    int code = -1;
    bool timedOut = false;
    std::string err;
};

// A file that is absent or cannot be opened gives an empty string, not an error. A screenshot that
// was never written therefore shows up as a failed Screenshot::load.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class StartupTest : public ::testing::Test {
protected:
    // A missing MIR_BIN_DIR is a failure, while a build product that is not there merely skips the
    // test. Either way gtest does not go on to the test body, so the tests can rely on install
    // being filled.
    void SetUp() override {
        const char* bin = std::getenv("MIR_BIN_DIR");
        ASSERT_NE(bin, nullptr) << "MIR_BIN_DIR not set";
        binDir = bin;
        for (const char* needed : {"mirelune", "libgf.so", "config.xml", "data/Mirelune.z"})
            if (!fs::exists(binDir / needed)) GTEST_SKIP() << needed << " is not built";
        temp.emplace("mirelune_e2e");
        root = temp->path();
        install = root / "install";
        makeInstall();
        // The home folder exists before the game starts, but the share folder that XDG_DATA_HOME
        // points to does not. The game has to create its save folder itself unless a test has made
        // it.
        fs::create_directories(root / "home");
    }

    // A fresh copy of the built game in install.
    void makeInstall() const {
        // The old folder goes first because fs::copy throws when a target file exists, and because
        // damage done by an earlier case must not carry over. Saves lie under share, outside
        // install, so they survive from one run to the next within a test.
        fs::remove_all(install);
        fs::create_directories(install);
        for (const char* f : {"mirelune", "libgf.so", "config.xml"}) fs::copy(binDir / f, install / f);
        fs::copy(binDir / "data", install / "data", fs::copy_options::recursive);
    }
    // soundDevice: SDL looks for a sound device as on a player's machine.
    std::vector<std::string> environment(bool headless, bool soundDevice = false) const {
        // The child sees these variables and no others, since execve replaces the whole
        // environment. Pointing HOME and XDG_DATA_HOME below root keeps the saves of whoever runs
        // the tests out of play.
        std::vector<std::string> env = {"HOME=" + (root / "home").string(), "XDG_DATA_HOME=" + (root / "share").string(),
                                        "MIR_TRACE_EXIT=1"};
        if (!soundDevice) env.push_back("SDL_AUDIODRIVER=dummy");
        if (headless) env.push_back("SDL_VIDEODRIVER=dummy");
        for (const char* pass : {"PATH", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
            if (const char* v = std::getenv(pass)) env.push_back(std::string(pass) + "=" + v);
        // The X11 and D-Bus client libraries keep allocations until the process
        // ends; leak checking stays on for the headless runs.
        std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
        // Options are separated by colons, so an inherited "a=1" becomes "a=1:detect_leaks=0", and
        // an empty value becomes plain "detect_leaks=0" without a leading colon.
        if (!headless) asan += std::string(asan.empty() ? "" : ":") + "detect_leaks=0";
        if (!asan.empty()) env.push_back("ASAN_OPTIONS=" + asan);
        return env;
    }

    // Runs argv with env; SIGTERM after quitAfterMs (0: never); killed after 60 s.
    Outcome run(const std::vector<std::string>& argv, const std::vector<std::string>& env, int quitAfterMs) {
        // The same path serves each run. Opening it with "w" empties it, so an Outcome holds the
        // output of its own run and nothing from the case before.
        const fs::path errPath = root / "stderr.txt";
        pid_t pid = fork();
        if (pid == 0) {
            FILE* err = std::fopen(errPath.c_str(), "w");
            if (err) dup2(fileno(err), 2);
            FILE* out = std::fopen("/dev/null", "w");
            if (out) dup2(fileno(out), 1);
            std::vector<char*> a, e;
            // The arrays borrow the characters of argv and env, which stay alive until execve
            // copies them into the new program. The casts are there because execve takes pointers
            // to non-const char, and the null pointers added below mark where the lists end.
            for (const auto& s : argv) a.push_back(const_cast<char*>(s.c_str()));
            for (const auto& s : env) e.push_back(const_cast<char*>(s.c_str()));
            a.push_back(nullptr);
            e.push_back(nullptr);
            // execve does not search PATH, so argv[0] has to be a full path. It returns only on
            // failure, and _exit then ends the child without running the test program's exit
            // handlers or flushing its copied stdio buffers.
            execve(a[0], a.data(), e.data());
            _exit(127);
        }
        Outcome r;
        auto started = std::chrono::steady_clock::now();
        bool termSent = false;
        int status = 0;
        for (;;) {
            // WNOHANG makes this a poll, so the same loop can watch the clock. A child that ends
            // by itself is noticed within about 20 ms, whether or not a SIGTERM was due.
            pid_t done = waitpid(pid, &status, WNOHANG);
            if (done == pid) break;
            auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
                          .count();
            // termSent keeps the signal to a single one. With quitAfterMs 3000 it goes out at the
            // first poll at or after 3000 ms, and the child then has the rest of the 60 seconds to
            // shut down.
            if (quitAfterMs > 0 && !termSent && ms >= quitAfterMs) {
                kill(pid, SIGTERM);
                termSent = true;
            }
            if (ms > 60000) {
                kill(pid, SIGKILL);
                // This wait blocks, which is fine after SIGKILL, and it reaps the child so that no
                // zombie is left. The status tells of a signal, so exited stays false beside
                // timedOut.
                waitpid(pid, &status, 0);
                r.timedOut = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // WEXITSTATUS has a meaning only for a normal exit. A game that died of SIGTERM instead of
        // handling it gives exited false and code -1, which the tests for a clean quit reject.
        r.exited = WIFEXITED(status);
        r.code = r.exited ? WEXITSTATUS(status) : -1;
        r.err = readFile(errPath);
        return r;
    }

    Outcome runGame(int quitAfterMs) { return run({(install / "mirelune").string()}, environment(true), quitAfterMs); }

    std::optional<kel::test::TempFolder> temp;  // made only when the test runs
    fs::path binDir, root, install;
};

// "exit routine done (frames run N, drawn M)"
bool framesOf(const std::string& err, long& run, long& drawn) {
    const std::size_t at = err.find("exit routine done (");
    if (at == std::string::npos) return false;
    // sscanf counts converted numbers, so 2 means that both were read. "exit routine done (frames
    // run 120, drawn 2)" gives run 120 and drawn 2.
    return std::sscanf(err.c_str() + at, "exit routine done (frames run %ld, drawn %ld)", &run, &drawn) == 2;
}

TEST_F(StartupTest, StartsRunsFramesAndQuitsCleanly) {
    Outcome r = runGame(3000);
    ASSERT_FALSE(r.timedOut) << r.err;
    EXPECT_TRUE(r.exited) << r.err;
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err.find("Exception"), std::string::npos) << r.err;
    long frames = 0, drawn = 0;
    ASSERT_TRUE(framesOf(r.err, frames, drawn)) << r.err;
    EXPECT_GT(frames, 5);
    // The splash is drawn, and a still screen is not drawn again every frame.
    EXPECT_GE(drawn, 1);
    // The division is a whole-number one: 120 frames allow at most 59 drawings, and 7 frames allow
    // 2.
    EXPECT_LT(drawn, frames / 2);
    // Start-up put the window mode into the options file in the save folder.
    const fs::path options = root / "share" / "Lumen Harbor" / "Mirelune" / "options.vko";
    ASSERT_TRUE(fs::exists(options));
    EXPECT_NE(readFile(options).find("<label id=\"fullscreen\" caption=\"false\"/>"), std::string::npos);
}

TEST_F(StartupTest, WithoutASoundDeviceTheGameStartsQuietly) {
    // The second true leaves SDL_AUDIODRIVER unset, so SDL does its real search for a device
    // instead of using the dummy driver.
    Outcome r = run({(install / "mirelune").string()}, environment(true, true), 2000);
    ASSERT_FALSE(r.timedOut) << r.err;
    EXPECT_EQ(r.code, 0) << r.err;
    // Nothing on stderr but the exit routine's own line (the sound device search says nothing).
    const std::size_t at = r.err.find("exit routine done (");
    ASSERT_NE(at, std::string::npos) << r.err;
    EXPECT_EQ(r.err.substr(0, at), "");
    // The first newline must also be the last character. Together with the check before it, this
    // proves that stderr is exactly one line.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
}

TEST_F(StartupTest, AnOptionsFileThatCannotBeWrittenDoesNotStopTheGame) {
    // A folder where the options file belongs, and a save cut short by a kill
    // (of a process id above any the system hands out).
    const fs::path folder = root / "share" / "Lumen Harbor" / "Mirelune";
    // A directory cannot be opened for writing as a file, not even by root, so the save fails
    // whatever rights the tests run with.
    fs::create_directories(folder / "options.vko");
    const fs::path cutOff = folder / "players.vke.99999999-0.saving";
    kel::test::writeFile(cutOff, "<players");
    Outcome r = runGame(2000);
    ASSERT_FALSE(r.timedOut) << r.err;
    EXPECT_TRUE(r.exited) << r.err;
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("cannot save \"" + (folder / "options.vko").string() + "\""), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Exception"), std::string::npos) << r.err;
    long frames = 0, drawn = 0;
    ASSERT_TRUE(framesOf(r.err, frames, drawn)) << r.err;
    EXPECT_GT(frames, 5);
    EXPECT_TRUE(fs::is_directory(folder / "options.vko"));
    // The leftover of the interrupted save must be gone after the run, although the options file
    // could not be saved.
    EXPECT_FALSE(fs::exists(cutOff));
}

TEST_F(StartupTest, FailuresAreReportedAndEndWithAnErrorStatus) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
        // A piece of text that stderr must contain. One of them names a source file and line, so
        // it has to follow when code above that throw in engine/gfvfs.cpp is moved.
        const char* expected;
    };
    const Case cases[] = {
        {"no display library", [](const fs::path& dir) { fs::remove(dir / "libgf.so"); }, "unable to load library"},
        {"no data folder", [](const fs::path& dir) { fs::remove_all(dir / "data"); }, "line 77"},
        {"no archive", [](const fs::path& dir) { fs::remove(dir / "data" / "Mirelune.z"); },
         "'missing or bad splash screens file!'"},
        {"damaged archive",
         [](const fs::path& dir) {
             kel::test::writeFile(dir / "data" / "Mirelune.z", {0xff, 0xff, 0xff, 0x7f, 1, 2, 3, 4, 5, 6, 7, 8});
         },
         "Exception : '"},
        {"negative entry count",  // damaged, not an archive without "splashscreens.xui"
         [](const fs::path& dir) { kel::test::writeFile(dir / "data" / "Mirelune.z", {0, 0, 0, 0x80}); },
         "Mirelune.z' in engine/gfvfs.cpp line 150"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeInstall();
        c.damage(install);
        // With 0 no SIGTERM is sent, so the game has to end by itself. If it started in spite of
        // the damage, it would run into the 60 second limit and fail as timed out.
        Outcome r = runGame(0);
        ASSERT_FALSE(r.timedOut) << r.err;
        EXPECT_TRUE(r.exited) << r.err;
        EXPECT_NE(r.code, 0) << r.err;
        // The message box's text goes to stderr under its caption.
        EXPECT_NE(r.err.find("Exception: Exception : '"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("exit routine done"), std::string::npos) << r.err;
    }
}

// The built archive again, with the bytes of the entry whose name ends in
// tail replaced; false when no such entry exists.
bool replaceInArchive(const fs::path& archive, std::u16string_view tail, const kel::test::Bytes& bytes) {
    using namespace kel;
    // The archive is mounted in the test's own process, not in the game's. Everything is read into
    // entries and the mount is dropped before the same file is written again.
    gfvfsMountArchive(u"orig", archive.u16string());
    std::vector<mirpack::Entry> entries;
    bool replaced = false;
    for (const auto& [name, entry] : gfvfsMountTable.mounts.at(u"orig")->entryIndex) {
        if (name.ends_with(tail)) {
            entries.push_back({name, bytes, false});
            replaced = true;
            continue;
        }
        gfvfsHandlePtr h(gfvfsOpen((u"orig:" + name).c_str(), u"rb"));
        const auto* data = static_cast<const unsigned char*>(gfvfsGetData(h.get()));
        // The bytes are copied while the handle is open, because h closes it at the end of this
        // pass. The entries then depend on neither the handle nor the mount.
        entries.push_back({name, test::Bytes(data, data + gfvfsGetSize(h.get())), false});
    }
    gfvfsUnmount(u"orig");
    mirpack::writeFile(archive, mirpack::build(entries));
    return replaced;
}

TEST_F(StartupTest, ASplashPictureThatDoesNotDecodeIsNamedAndTheGameRuns) {
    const std::string xpm = "/* XPM */\nstatic char *p[] = {\n\"2 2 1 1\",\n\". c #ff0000\",\n\"\",\n\"\",\n};\n";
    const kel::test::Bytes png = kel::test::plainPng(640, 360);
    const std::pair<const char*, kel::test::Bytes> pictures[] = {
        {"an XPM whose rows are too short", kel::test::Bytes(xpm.begin(), xpm.end())},
        {"a PNG cut in half", kel::test::Bytes(png.begin(), png.begin() + std::ptrdiff_t(png.size() / 2))},
    };
    for (const auto& [what, bytes] : pictures) {
        SCOPED_TRACE(what);
        makeInstall();
        ASSERT_TRUE(replaceInArchive(install / "data" / "Mirelune.z", u"distributor.png", bytes));
        Outcome r = runGame(2000);
        ASSERT_FALSE(r.timedOut) << r.err;
        EXPECT_EQ(r.code, 0) << r.err;
        const std::string warning = "warning: picture \"splash/distributor.png\" could not be decoded";
        const std::size_t at = r.err.find(warning);
        EXPECT_NE(at, std::string::npos) << r.err;
        // Searching on from at + 1 proves that the warning comes once. If it never came, at + 1
        // wraps round to 0 and this check passes, leaving the one above to report the failure.
        EXPECT_EQ(r.err.find(warning, at + 1), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("exit routine done"), std::string::npos) << r.err;
    }
}

// XWD dump of one window: a big-endian header, the window's colour map, then
// the pixels. A direct-colour window's channels index its colour map.
struct Screenshot {
    std::uint32_t width = 0, height = 0, bytesPerLine = 0, bitsPerPixel = 0, byteOrder = 0, visualClass = 0;
    std::uint32_t redMask = 0, greenMask = 0, blueMask = 0;
    std::vector<std::array<std::uint16_t, 3>> colours;  // red, green, blue
    std::string pixels;

    // Header fields are four-byte words, so word(5 * 4) reads bytes 20 to 23. On false some fields
    // may already be set while pixels is not, so at() may be used only after true.
    bool load(const std::string& data) {
        auto byte = [&](std::size_t i) { return std::uint32_t(static_cast<unsigned char>(data[i])); };
        auto word = [&](std::size_t i) { return byte(i) << 24 | byte(i + 1) << 16 | byte(i + 2) << 8 | byte(i + 3); };
        auto half = [&](std::size_t i) { return std::uint16_t(byte(i) << 8 | byte(i + 1)); };
        if (data.size() < 100) return false;
        std::uint32_t headerSize = word(0);
        width = word(4 * 4);
        height = word(5 * 4);
        byteOrder = word(7 * 4);
        bitsPerPixel = word(11 * 4);
        bytesPerLine = word(12 * 4);
        visualClass = word(13 * 4);
        redMask = word(14 * 4);
        greenMask = word(15 * 4);
        blueMask = word(16 * 4);
        std::uint32_t count = word(19 * 4);
        // The header gives its own length, and 12 bytes for each colour follow it. A length of 112
        // with 256 colours puts the pixels at 112 + 3072 = 3184.
        std::size_t start = headerSize + std::size_t(count) * 12;
        if (bitsPerPixel != 32 || data.size() < start + std::size_t(bytesPerLine) * height) return false;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::size_t at = headerSize + std::size_t(i) * 12;
            colours.push_back({half(at + 4), half(at + 6), half(at + 8)});
        }
        pixels = data.substr(start);
        return true;
    }
    // 0xRRGGBB
    std::uint32_t at(std::uint32_t x, std::uint32_t y) const {
        // Rows are stepped by bytesPerLine, not width * 4, because they may be padded. Nothing
        // checks x and y here, so the caller has to know the size first.
        const unsigned char* p = reinterpret_cast<const unsigned char*>(pixels.data()) + y * bytesPerLine + x * 4;
        std::uint32_t v = byteOrder == 0 ? (p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24)
                                         : (std::uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]);
        constexpr std::uint32_t kDirectColor = 5;
        // Shifts a channel down to bit 0 and scales it to 0..255. With mask 0xff0000 and pixel
        // 0xe63946 the index is 230, which stays 230; a five-bit channel at 31 becomes 31 * 255 /
        // 31 = 255. A zero mask returns early because __builtin_ctz(0) is undefined.
        auto channel = [&](std::uint32_t mask, int which) {
            if (!mask) return 0u;
            const std::uint32_t index = (v & mask) >> __builtin_ctz(mask);
            if (visualClass == kDirectColor && index < colours.size()) return std::uint32_t(colours[index][which] >> 8);
            return index * 255 / (mask >> __builtin_ctz(mask));
        };
        return channel(redMask, 0) << 16 | channel(greenMask, 1) << 8 | channel(blueMask, 2);
    }
};

// Compares channel by channel and allows a difference of 3: 0xe63946 is near 0xe43a46, but not
// 0xe23946, whose red is 4 off.
bool near(std::uint32_t a, std::uint32_t b) {
    for (int s = 0; s <= 16; s += 8)
        if (std::abs(int((a >> s) & 0xff) - int((b >> s) & 0xff)) > 3) return false;
    return true;
}

TEST_F(StartupTest, WindowShowsTheDistributorSplash) {
    for (const char* tool : {"/usr/bin/xvfb-run", "/usr/bin/xwd", "/usr/bin/xwininfo"})
        if (!fs::exists(tool)) GTEST_SKIP() << tool << " is not installed";
    const fs::path shot = root / "shot.xwd";
    // The game's own window, found by its caption (a dump of the root is
    // garbled while it is mapped). Shot once a second until it holds still,
    // so a slow start on a busy machine is waited for.
    const std::string script =
        "\"$0\" & pid=$!; id=; "
        "for i in $(seq 1 30); do sleep 1; "
        "id=$(xwininfo -root -tree | awk '/\"Mirelune\": \\(/ { print $1; exit }'); [ -n \"$id\" ] && break; done; "
        "for i in $(seq 1 30); do sleep 1; xwd -id \"$id\" -silent > \"$1\"; "
        "if [ -e \"$1.prev\" ] && cmp -s \"$1\" \"$1.prev\"; then break; fi; "
        "cp \"$1\" \"$1.prev\"; done; kill -TERM $pid; wait $pid";
    // The shell takes the arguments after the script as $0, the game, and $1, the dump file. The
    // script sends SIGTERM itself, hence the 0, and ends with wait, so the game's exit status
    // becomes the script's.
    Outcome r = run({"/usr/bin/xvfb-run", "-a", "-s", "-screen 0 1024x768x24", "/bin/sh", "-c", script,
                 (install / "mirelune").string(), shot.string()},
                environment(false), 0);
    ASSERT_FALSE(r.timedOut) << r.err;
    EXPECT_EQ(r.code, 0) << r.err;
    Screenshot s;
    ASSERT_TRUE(s.load(readFile(shot))) << r.err;
    ASSERT_EQ(s.width, 1024u);
    ASSERT_EQ(s.height, 768u);
    // The 640 x 360 splash is centred at (192, 204): its red border, its gold
    // disc, and the black screen around it.
    struct Pixel {
        std::uint32_t x, y, colour;
    };
    // The splash covers x 192 to 831 and y 204 to 563. The first two points lie 5 pixels inside
    // its left and right edges, the next two near its centre at (512, 384), and the last two
    // outside it.
    const Pixel expected[] = {
        {197, 384, 0xe63946}, {826, 300, 0xe63946}, {512, 354, 0xf4d35e}, {480, 330, 0xf4d35e},
        {100, 100, 0x000000}, {900, 700, 0x000000},
    };
    for (const Pixel& p : expected) {
        std::uint32_t got = s.at(p.x, p.y);
        EXPECT_TRUE(near(got, p.colour)) << "at " << p.x << "," << p.y << ": " << std::hex << got << " not "
                                         << p.colour;
    }
}

}  // namespace
