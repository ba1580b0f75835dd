/*
 * Checks that a save either replaces the file whole or leaves the old one as it was, and that
 * temporary files from cut-off saves are cleared. Each test works in its own temporary folder and
 * compares the names in it, so a leftover temporary file counts as a failure. The failing saves
 * run through one loop, which lists the folder before the save and compares after it. The last
 * test builds file names from real process ids, because removal depends on whether the process in
 * the name still runs.
 */
#include "platform/system/SaveFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/system/Utf.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Returns a set because a directory iterator gives its entries in no fixed order. Subfolders are
// listed by name but not entered.
std::set<std::string> names(const fs::path& dir) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
    return out;
}

TEST(SaveFile, ReplacesTheOldFileAndLeavesNothingBeside) {
    kel::test::TempFolder temp("SaveFile_test");
    const fs::path file = temp.path() / "options.vko";
    ASSERT_TRUE(plat::saveFile(plat::fromUtf8(file.string()), "first"));
    // The first save creates the file; this one meets an existing file and so tests the replacing.
    ASSERT_TRUE(plat::saveFile(plat::fromUtf8(file.string()), "second, longer"));
    EXPECT_EQ(kel::test::readFile(file), "second, longer");
    EXPECT_EQ(names(temp.path()), std::set<std::string>{"options.vko"});
}

TEST(SaveFile, AFailedSaveKeepsTheOldFileAndIsReported) {
    enum class Old { File, Folder, None };
    struct Case {
        const char* name;
        const char* file;  // in the test's folder
        Old old;
        // Gets the folder as well as the file, so that a case can change the folder around the
        // save.
        std::function<bool(const fs::path& folder, const fs::path& file)> save;
    };
    // Longer than the 1000-byte limit set below, so that case's save cannot be written whole.
    const std::string bytes(4096, 'x');
    auto plain = [&](const fs::path&, const fs::path& file) { return plat::saveFile(plat::fromUtf8(file.string()), bytes); };
    std::vector<Case> cases = {
        {"a folder in the file's place", "options.vko", Old::Folder, plain},
        {"no folder", "missing/options.vko", Old::None, plain},
        {"the disk full half way", "options.vko", Old::File,
         [&](const fs::path& folder, const fs::path& file) {
             kel::test::FileSizeLimit full(1000);
             return plain(folder, file);
         }},
    };
    // Root writes into a read-only folder anyway.
    if (geteuid() != 0)
        cases.push_back({"a read-only folder", "options.vko", Old::File, [&](const fs::path& folder, const fs::path& file) {
                             // Read and execute without write: the entries can still be listed and
                             // reached, but no file can be created beside them.
                             fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
                             bool ok = plain(folder, file);
                             // Given back before returning, because without write permission the
                             // folder's entries could not be deleted afterwards.
                             fs::permissions(folder, fs::perms::owner_all);
                             return ok;
                         }});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kel::test::TempFolder temp("SaveFile_test");
        const fs::path file = temp.path() / c.file;
        if (c.old == Old::Folder) fs::create_directory(file);
        if (c.old == Old::File) kel::test::writeFile(file, "old");
        // Taken after the old file or folder is in place, so it is part of what must remain.
        const auto before = names(temp.path());
        testing::internal::CaptureStderr();
        EXPECT_FALSE(c.save(temp.path(), file));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("cannot save \"" + file.string() + "\""), std::string::npos) << err;
        EXPECT_EQ(names(temp.path()), before);
        if (c.old == Old::File) {
            EXPECT_EQ(kel::test::readFile(file), "old");
        }
        if (c.old == Old::Folder) {
            EXPECT_TRUE(fs::is_directory(file));
        }
    }
}

TEST(SaveFile, StaleTemporaryFilesAreRemoved) {
    kel::test::TempFolder temp("SaveFile_test");
    // A process that has ended: its id names no running process (until reused).
    pid_t ended = fork();
    // _exit skips the exit handlers and buffered output that the child shares with the test
    // program.
    if (ended == 0) _exit(0);
    // Until it is waited for, an ended child keeps its process id, and a check for a running
    // process would still find it.
    waitpid(ended, nullptr, 0);
    const std::string gone = std::to_string(ended), self = std::to_string(getpid()),
                      parent = std::to_string(getppid());
    // This process's own id counts as stale too, although the process is running.
    const std::string stale[] = {"options.vko." + gone + "-0.saving", "players.vke." + self + "-3.saving"};
    const std::string kept[] = {
        "options.vko",
        "highscore.vke." + parent + "-1.saving",  // another game's save in progress
        "notes.saving", "x.12-a.saving", "options.vko.12-1.saving.txt",
    };
    for (const auto& n : stale) kel::test::writeFile(temp.path() / n, "cut short");
    for (const auto& n : kept) kel::test::writeFile(temp.path() / n, "keep");
    EXPECT_EQ(plat::removeStaleSaveFiles(plat::fromUtf8(temp.string())), 2);
    EXPECT_EQ(names(temp.path()), std::set<std::string>(std::begin(kept), std::end(kept)));

    // Old enough, even another running process's file is left over from a cut-off save.
    const fs::path old = temp.path() / kept[1];
    // The parent process still runs, so only the file's age can explain the removal that follows.
    fs::last_write_time(old, fs::last_write_time(old) - std::chrono::minutes(5));
    EXPECT_EQ(plat::removeStaleSaveFiles(plat::fromUtf8(temp.string())), 1);
    EXPECT_FALSE(fs::exists(old));
}

}  // namespace
