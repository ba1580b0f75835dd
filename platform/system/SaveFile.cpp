#include "platform/system/SaveFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/system/Utf.h"

namespace plat {

namespace {

constexpr char kTempSuffix[] = ".saving";
// A save takes milliseconds; a temporary file this old is left over whatever its process is.
constexpr std::time_t kStaleSeconds = 60;

std::atomic<unsigned> saveNumber{0};

void report(const std::string& path, int error) {
    std::fprintf(stderr, "cannot save \"%s\": %s; the old file is kept\n", path.c_str(), std::strerror(error));
    std::fflush(stderr);
}

int writeAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return 0;
}

// Opens a new temporary file beside target; -1 with errno set when none can be made.
int openTemp(const std::string& target, std::string& temp) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = target + "." + std::to_string(::getpid()) + "-" + std::to_string(saveNumber.fetch_add(1)) + kTempSuffix;
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A file in target's folder that has no name yet; -1 when the file system
// has no such files (the caller then names one at once).
int openUnnamed(const std::string& target) {
#ifdef O_TMPFILE
    const int fd = ::open(folderOf(target).c_str(), O_WRONLY | O_TMPFILE | O_CLOEXEC, 0644);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
#endif
    errno = EOPNOTSUPP;
    return -1;
}

// Gives the unnamed file a temporary name beside target; false with errno set.
bool nameUnnamed(int fd, const std::string& target, std::string& temp) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = target + "." + std::to_string(::getpid()) + "-" + std::to_string(saveNumber.fetch_add(1)) + kTempSuffix;
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
        if (errno != EEXIST) break;
    }
    temp.clear();
    return false;
}

bool allDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The process id in a temporary name; 0 when the name is none of ours.
long tempOwner(std::string_view name) {
    const std::size_t suffix = sizeof kTempSuffix - 1;
    if (name.size() <= suffix || name.substr(name.size() - suffix) != kTempSuffix) return 0;
    std::string_view stem = name.substr(0, name.size() - suffix);
    std::size_t dot = stem.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return 0;
    std::string_view tag = stem.substr(dot + 1);
    std::size_t dash = tag.find('-');
    if (dash == std::string_view::npos || !allDigits(tag.substr(0, dash)) || !allDigits(tag.substr(dash + 1)) ||
        dash > 9)
        return 0;
    return std::strtol(std::string(tag.substr(0, dash)).c_str(), nullptr, 10);
}

bool otherProcessRuns(long pid) {
    if (pid <= 0 || pid == ::getpid()) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

bool saveFile(const std::u16string& path, std::string_view bytes) {
    const std::string target = toUtf8(path);
    if (target.empty() || target.back() == '/') {
        report(target, ENOENT);
        return false;
    }
    // The new file is written without a name where the file system allows
    // it and named only once it is whole and on disk: a save cut short
    // leaves nothing behind, and its sync has no new name to write out.
    std::string temp;
    int fd = openUnnamed(target);
    const bool unnamed = fd >= 0;
    if (!unnamed && errno == EOPNOTSUPP) fd = openTemp(target, temp);
    if (fd < 0) {
        report(target, errno);
        return false;
    }
    int error = writeAll(fd, bytes);
    if (!error && ::fsync(fd) != 0) error = errno;
    if (!error && unnamed && !nameUnnamed(fd, target, temp)) error = errno;
    if (::close(fd) != 0 && !error) error = errno;
    if (!error && ::rename(temp.c_str(), target.c_str()) != 0) error = errno;
    if (error) {
        if (!temp.empty()) ::unlink(temp.c_str());
        report(target, error);
        return false;
    }
    // The rename is on disk only once the folder is: without this, a save
    // that returned could roll back to the old file on a power loss.
    if (!syncFolderOf(target)) {
        std::fprintf(stderr, "cannot sync the folder of \"%s\": %s; the save may not outlast a power loss\n",
                     target.c_str(), std::strerror(errno));
        std::fflush(stderr);
        return false;
    }
    return true;
}

bool syncFolderOf(const std::string& path) {
    const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    errno = error;
    return error == 0;
}

bool isSaveTempName(std::string_view name) { return tempOwner(name) > 0; }

int removeStaleSaveFiles(const std::u16string& folder) {
    std::string dir = toUtf8(folder);
    if (dir.empty()) return 0;
    if (dir.back() != '/') dir += '/';
    DIR* d = ::opendir(dir.c_str());
    if (!d) return 0;
    const std::time_t now = std::time(nullptr);
    int removed = 0;
    while (dirent* entry = ::readdir(d)) {
        const long owner = tempOwner(entry->d_name);
        if (owner <= 0) continue;
        const std::string file = dir + entry->d_name;
        struct stat st;
        if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (otherProcessRuns(owner) && now - st.st_mtime < kStaleSeconds) continue;
        if (::unlink(file.c_str()) == 0) ++removed;
    }
    ::closedir(d);
    return removed;
}

}  // namespace plat
