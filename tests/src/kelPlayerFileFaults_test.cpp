// A player save that fails at any step (the temporary file's open, any of
// its writes, the sync, the close, the rename) leaves the old file as it
// was and nothing beside it, reports the failure and lets the game go on
// saving. The file calls are wrapped at link time (see tests/CMakeLists.txt)
// so that each step can be made to fail in turn.
#include <fcntl.h>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Utf.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelPlayerFile.h"
#include "tests/support/TestSupport.h"

namespace {

enum class Step { None, Open, Write, Sync, Close, Rename };

// Which call fails while a save runs; calls are counted per step.
struct FaultPlan {
    Step step = Step::None;
    int nth = 0;  // the failing call of that step, from 1
    bool armed = false;
    int counts[6] = {};
    int savingFd = -1;  // the temporary file being written
    std::vector<std::string> steps;  // "rename <to>", "sync folder <inode>", in order
};
FaultPlan plan;

// Each write hands over at most this much, so a save is many writes.
constexpr std::size_t kWriteChunk = 512;

bool failNow(Step step) {
    if (!plan.armed) return false;
    const int n = ++plan.counts[static_cast<int>(step)];
    return plan.step == step && n == plan.nth;
}

}  // namespace

extern "C" {
int __real_open(const char* path, int flags, ...);
ssize_t __real_write(int fd, const void* data, size_t size);
int __real_fsync(int fd);
int __real_close(int fd);
int __real_rename(const char* from, const char* to);

int __wrap_open(const char* path, int flags, ...) {
    mode_t mode = 0;
    const bool makesFile = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE;
    if (makesFile) {
        va_list args;
        va_start(args, flags);
        mode = static_cast<mode_t>(va_arg(args, int));
        va_end(args);
    }
    const bool creating = plan.armed && makesFile;
    if (creating && failNow(Step::Open)) {
        errno = EACCES;
        return -1;
    }
    const int fd = __real_open(path, flags, mode);
    if (creating) plan.savingFd = fd;
    return fd;
}

ssize_t __wrap_write(int fd, const void* data, size_t size) {
    if (!plan.armed || fd != plan.savingFd) return __real_write(fd, data, size);
    if (failNow(Step::Write)) {
        errno = ENOSPC;
        return -1;
    }
    return __real_write(fd, data, size < kWriteChunk ? size : kWriteChunk);
}

int __wrap_fsync(int fd) {
    struct stat info {};
    if (plan.armed && ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode))
        plan.steps.push_back("sync folder " + std::to_string(info.st_ino));
    if (plan.armed && fd == plan.savingFd && failNow(Step::Sync)) {
        errno = EIO;
        return -1;
    }
    return __real_fsync(fd);
}

int __wrap_close(int fd) {
    if (plan.armed && fd == plan.savingFd) {
        plan.savingFd = -1;
        const int result = __real_close(fd);  // the descriptor goes either way
        if (failNow(Step::Close)) {
            errno = EIO;
            return -1;
        }
        return result;
    }
    return __real_close(fd);
}

int __wrap_rename(const char* from, const char* to) {
    if (plan.armed) plan.steps.push_back(std::string("rename ") + to);
    if (failNow(Step::Rename)) {
        errno = EXDEV;
        return -1;
    }
    return __real_rename(from, to);
}
}

namespace {

using namespace kel;
namespace fs = std::filesystem;

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
}

// A profile large enough for a save to take many writes.
void fill(kelMirelunePlayerProfile& p, const std::u16string& name) {
    p.username = name;
    for (int scene = 0; scene < 20; ++scene)
        p.storePickedList(u"scene" + fromAscii(std::to_string(scene)),
                          kelTextList(10, u"object:" + fromAscii(std::to_string(scene))), false);
}

// Saves with the plan armed; answers the save's result.
bool saveArmed(kelPlayerProfile& p, const std::u16string& path, Step step, int nth) {
    plan = FaultPlan{step, nth, true};
    const bool saved = kelPlayerFile::save(p, path, {u"V1.0.0.0", u"V1.0.0.0"});
    plan.armed = false;
    return saved;
}

TEST(kelPlayerFileFaults, AFailedStepKeepsTheOldFileAndTheGameGoesOn) {
    test::TempFolder folder("kelPlayerFileFaults_test");
    const fs::path file = folder.path() / "save1.vke";
    const std::u16string path = fromUtf8(file.string());
    kelMirelunePlayerProfile oldProfile, newProfile;
    fill(oldProfile, u"before");
    fill(newProfile, u"after");

    // A clean save, counting the calls of each step.
    ASSERT_TRUE(saveArmed(oldProfile, path, Step::None, 0));
    const FaultPlan counted = plan;
    const std::string oldBytes = test::readFile(file);
    ASSERT_EQ(counted.counts[static_cast<int>(Step::Open)], 1);
    const int writes = counted.counts[static_cast<int>(Step::Write)];
    ASSERT_GE(writes, static_cast<int>(oldBytes.size() / kWriteChunk));

    std::vector<std::pair<Step, int>> faults = {{Step::Open, 1}, {Step::Sync, 1}, {Step::Close, 1}, {Step::Rename, 1}};
    for (int i = 1; i <= writes; ++i) faults.emplace_back(Step::Write, i);
    for (auto [step, nth] : faults) {
        SCOPED_TRACE(::testing::Message() << "step " << static_cast<int>(step) << " call " << nth);
        EXPECT_FALSE(saveArmed(newProfile, path, step, nth));
        EXPECT_EQ(test::readFile(file), oldBytes);
        EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"save1.vke"});
        // The next save point works as usual.
        ASSERT_TRUE(kelPlayerFile::save(newProfile, path, {u"V1.0.0.0", u"V1.0.0.0"}));
        EXPECT_EQ(kelPlayerFile::load(path).profile->username, u"after");
        ASSERT_TRUE(kelPlayerFile::save(oldProfile, path, {u"V1.0.0.0", u"V1.0.0.0"}));
    }
}

TEST(kelPlayerFileFaults, TheFolderIsSyncedAfterTheRename) {
    test::TempFolder folder("kelPlayerFileFaults_test");
    const fs::path file = folder.path() / "save1.vke";
    kelMirelunePlayerProfile p;
    fill(p, u"synced");
    ASSERT_TRUE(saveArmed(p, fromUtf8(file.string()), Step::None, 0));
    struct stat info {};
    ASSERT_EQ(::stat(folder.path().c_str(), &info), 0);
    // Without the folder's sync a save that returned could roll back on a power loss.
    EXPECT_EQ(plan.steps, (std::vector<std::string>{"rename " + file.string(),
                                                    "sync folder " + std::to_string(info.st_ino)}));
}

}  // namespace
