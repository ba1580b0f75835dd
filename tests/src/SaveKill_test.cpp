// The game killed while it saves: the real start-up and save code (the game
// with a save loop from its first frame) run headless on a save folder of
// the test's own and get SIGKILL at random moments, run after run on the
// same folder. After every kill each saved file is a complete one the game
// reads back, and the next start reads the folder without a complaint. Four
// seeds of the kill moments, each on a folder of its own, run side by side.
// A second test stops the game just before each change of the folder in
// turn, through one round of creating, saving and deleting players.
//
//   MIR_KILL_RUNS  runs per seed (default 50)
//   MIR_KILL_SEED  one seed alone instead of the four
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/Utf.h"
#include "engine/xuiXMLParser.h"
#include "engine/xuicmnXMLExtension.h"
#include "platform/system/SaveFile.h"
#include "src/kelHScoreTable.h"
#include "src/kelHighScoreFile.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelPlayerFile.h"
#include "src/kelPlayerList.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using namespace kel;

namespace {

using Clock = std::chrono::steady_clock;

int envNumber(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : fallback;
}

class SaveProcess {
protected:
    // False when the game is not built.
    bool prepare() {
        bin = test::binDir();
        for (const char* needed : {"mirelune_saveloop", "libgf.so", "config.xml", "data/Mirelune.z"})
            if (!fs::exists(bin / needed)) return false;
        folder = home.path() / "share" / "Lumen Harbor" / "Mirelune";
        return true;
    }

    // Starts the game; stderr goes to the file err.
    pid_t start(const char* rounds, int killAtStep = 0) {
        const fs::path err = home.path() / "stderr.txt";
        const pid_t pid = fork();
        if (pid == 0) {
            if (FILE* f = std::fopen(err.c_str(), "w")) dup2(fileno(f), 2);
            if (FILE* f = std::fopen("/dev/null", "w")) dup2(fileno(f), 1);
            setenv("XDG_DATA_HOME", (home.path() / "share").c_str(), 1);
            setenv("HOME", home.path().c_str(), 1);
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            if (rounds) setenv("MIR_SAVE_ROUNDS", rounds, 1);
            else unsetenv("MIR_SAVE_ROUNDS");
            if (killAtStep > 0) setenv("MIR_KILL_AT_STEP", std::to_string(killAtStep).c_str(), 1);
            else unsetenv("MIR_KILL_AT_STEP");
            const std::string program = (bin / "mirelune_saveloop").string();
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        return pid;
    }

    // Waits for the end of the process (killing it after the given time); its status.
    static int wait(pid_t pid, std::chrono::seconds limit = std::chrono::seconds(60)) {
        const auto until = Clock::now() + limit;
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) != pid) {
            if (Clock::now() > until) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                ADD_FAILURE() << "the game did not end";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return status;
    }

    std::string stderrText() const { return test::readFile(home.path() / "stderr.txt"); }

    // Every file of the folder is whole: the list and the high scores read
    // without being moved aside, every player file gives its player. Read
    // from a copy, since reading a damaged file moves it aside.
    void expectWholeFiles() const {
        test::TempFolder copy("savekill_copy");
        fs::copy(folder, copy.path(), fs::copy_options::recursive);
        const std::u16string where = fromUtf8(copy.string());
        for (const auto& entry : fs::directory_iterator(copy.path())) {
            const std::string name = entry.path().filename().string();
            const std::u16string path = fromUtf8(entry.path().string());
            SCOPED_TRACE(name + ":\n" + test::readFile(entry.path()));
            if (plat::isSaveTempName(name)) continue;
            // A deleted player's file between the list and its removal.
            if (name.size() > 8 && name.substr(name.size() - 8) == ".deleted" &&
                kelIsSavedPlayerFileName(fromUtf8(name.substr(0, name.size() - 8))))
                continue;
            if (name == "options.vko") {
                xuiXMLParser parser;
                parser.addExtension(std::make_unique<xuicmnXMLExtension>());
                EXPECT_NE(parser.loadDocument(path), nullptr);
            } else if (name == "players.vke") {
                kelPlayerList list;
                std::int32_t counter = 0;
                EXPECT_FALSE(list.load(where, {}, counter).rebuilt);
            } else if (name == "highscore.vke") {
                kelHScoreTable table;
                EXPECT_EQ(kelHighScoreFile::load(table, path, u"", u"").source, kelHighScoreFile::Source::Saved);
            } else if (kelIsSavedPlayerFileName(fromUtf8(name))) {
                const kelPlayerFileContents contents = kelPlayerFile::load(path);
                ASSERT_NE(contents.profile, nullptr);
                EXPECT_EQ(contents.profile->username.substr(0, 1), u"P");
            } else {
                ADD_FAILURE() << "a file the game does not write";
            }
        }
    }

    // What the next start makes of the folder (read from a copy): every
    // listed player has a file that reads, every player file is listed, and
    // no half-done delete is left.
    void expectEveryPlayerListed() const {
        test::TempFolder copy("savekill_copy");
        fs::copy(folder, copy.path(), fs::copy_options::recursive);
        kelPlayerList list;
        std::int32_t counter = 0;
        list.load(fromUtf8(copy.string()), {}, counter);
        std::set<std::string> listed;
        for (const auto& entry : list) {
            listed.insert(toUtf8(entry->file));
            EXPECT_NE(kelPlayerFile::load(fromUtf8((copy.path() / toUtf8(entry->file)).string())).profile, nullptr)
                << "listed without its file: " << toUtf8(entry->file);
        }
        for (const auto& entry : fs::directory_iterator(copy.path())) {
            const std::string name = entry.path().filename().string();
            EXPECT_EQ(name.find(".deleted"), std::string::npos) << name;
            if (kelIsSavedPlayerFileName(fromUtf8(name))) {
                EXPECT_EQ(listed.count(name), 1u) << "a player file no list names: " << name;
            }
        }
    }

    test::TempFolder home{"savekill"};
    fs::path bin, folder;
};

class SaveKill : public SaveProcess, public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        if (!prepare()) GTEST_SKIP() << "the game is not built";
    }
};

class SaveSteps : public SaveProcess, public ::testing::Test {
protected:
    void SetUp() override {
        if (!prepare()) GTEST_SKIP() << "the game is not built";
    }
};

TEST_P(SaveKill, AKilledSaveLeavesTheOldOrTheNewFileAndTheNextStartReadsIt) {
    const int runs = envNumber("MIR_KILL_RUNS", 50);
    const int seed = envNumber("MIR_KILL_SEED", GetParam());
    if (std::getenv("MIR_KILL_SEED") && GetParam() != 1) GTEST_SKIP() << "one seed alone";
    std::mt19937 random(static_cast<std::uint32_t>(seed));
    int killedMidRun = 0;
    for (int run = 0; run < runs; ++run) {
        SCOPED_TRACE("run " + std::to_string(run) + "; replay: MIR_KILL_SEED=" + std::to_string(seed) +
                     " MIR_KILL_RUNS=" + std::to_string(run + 1) + " build/bin/src_SaveKill_test");
        // Once the first save of this run is in place, the kill comes within
        // a few rounds of saves.
        const fs::path list = folder / "players.vke";
        const auto before = fs::exists(list) ? fs::last_write_time(list) : fs::file_time_type::min();
        const pid_t pid = start(nullptr);
        const auto until = Clock::now() + std::chrono::seconds(30);
        while (Clock::now() < until && (!fs::exists(list) || fs::last_write_time(list) == before) &&
               waitpid(pid, nullptr, WNOHANG) == 0)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 80000));
        kill(pid, SIGKILL);
        const int status = wait(pid);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ++killedMidRun;
        const std::string err = stderrText();
        EXPECT_EQ(err.find("damaged"), std::string::npos) << err;
        EXPECT_EQ(err.find("could not"), std::string::npos) << err;
        ASSERT_NO_FATAL_FAILURE(expectWholeFiles());
        expectEveryPlayerListed();
        if (HasFailure()) return;
    }
    EXPECT_EQ(killedMidRun, runs);

    // A start that ends by itself reads all the killed runs left, complains of
    // nothing and leaves no cut-off save behind.
    const int status = wait(start("3"));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << stderrText();
    EXPECT_EQ(stderrText().find("damaged"), std::string::npos) << stderrText();
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_FALSE(plat::isSaveTempName(entry.path().filename().string())) << entry.path();
    expectWholeFiles();
}

INSTANTIATE_TEST_SUITE_P(Seeds, SaveKill, ::testing::Values(1, 2, 3, 4));

TEST_F(SaveSteps, AStopBeforeAnyStepOfCreatingOrDeletingAPlayerLosesNoneAndKeepsNoneDeleted) {
    // Four players saved, so that the round creates a fifth and deletes the oldest.
    const int status = wait(start("5"));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << stderrText();
    test::TempFolder prepared("savesteps_prepared");
    fs::copy(folder, prepared.path(), fs::copy_options::recursive);
    int step = 1;
    for (;; ++step) {
        SCOPED_TRACE("stopped before step " + std::to_string(step) + "; replay: MIR_KILL_AT_STEP=" +
                     std::to_string(step) + " MIR_SAVE_ROUNDS=1");
        fs::remove_all(folder);
        fs::copy(prepared.path(), folder, fs::copy_options::recursive);
        const int run = wait(start("1", step));
        ASSERT_FALSE(HasFailure());
        if (!(WIFSIGNALED(run) && WTERMSIG(run) == SIGKILL)) {
            EXPECT_TRUE(WIFEXITED(run) && WEXITSTATUS(run) == 0) << stderrText();
            break;  // past the round's last step
        }
        ASSERT_NO_FATAL_FAILURE(expectWholeFiles());
        expectEveryPlayerListed();
        if (HasFailure()) return;
    }
    EXPECT_GT(step, 10) << "a round of creating and deleting takes more steps";
}

TEST_F(SaveSteps, ALongPlayerListIsReadWholeAndSigtermIsAnswered) {
    constexpr int kPlayers = 100000;
    std::string list = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- V1.0.0.0, V1.0.0.0 -->\n<xui>\n";
    for (int i = 0; i < kPlayers; ++i)
        list += "<mir:playeronlist file=\"save" + std::to_string(i) + ".vke\" name=\"Player number " +
                std::to_string(i) + "\" gender=\"female\" default=\"false\"/>\n";
    list += "</xui>\n";
    test::writeFile(folder / "players.vke", list);
    const pid_t pid = start(nullptr);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    kill(pid, SIGTERM);
    const int status = wait(pid, std::chrono::seconds(30));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << stderrText();
    const std::string after = test::readFile(folder / "players.vke");
    std::size_t entries = 0;
    for (std::size_t at = after.find("<mir:playeronlist"); at != std::string::npos;
         at = after.find("<mir:playeronlist", at + 1))
        ++entries;
    // Every entry is kept; a round of saves may have added one and deleted one.
    EXPECT_GE(entries, static_cast<std::size_t>(kPlayers - 1));
}

}  // namespace
