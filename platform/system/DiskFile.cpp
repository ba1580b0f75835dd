/*
 * Opens regular files by paths whose separators and letter case may differ from those on disk. The
 * mode text becomes open flags, the path is resolved one component at a time, and the descriptor
 * is checked before it becomes a stream. Truncation is kept apart from the flags, so that opening
 * alone cannot empty a file.
 */
#include "platform/system/DiskFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace plat {

namespace {

bool exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

bool sameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

struct DirCloser {
    void operator()(DIR* d) const { ::closedir(d); }
};

// The entry of folder whose name matches ignoring case; empty when none does.
std::string matchInFolder(const std::string& folder, std::string_view name) {
    std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.empty() ? "." : folder.c_str()));
    if (!dir) return {};
    std::string best;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view candidate(entry->d_name);
        // readdir promises no order, so keeping the smallest match makes the choice repeatable:
        // with "DATA" and "Data" present, "data" gives "DATA".
        if (sameIgnoringAsciiCase(candidate, name) && (best.empty() || candidate < best)) best = candidate;
    }
    return best;
}

struct OpenMode {
    int flags = 0;
    bool truncate = false;
    bool valid = false;
};

OpenMode parseMode(const char* mode) {
    OpenMode m;
    if (!mode) return m;
    const std::string_view text(mode);
    const bool update = text.find('+') != std::string_view::npos;
    switch (text.empty() ? '\0' : text[0]) {
        case 'r': m.flags = update ? O_RDWR : O_RDONLY; break;
        case 'w': m.flags = (update ? O_RDWR : O_WRONLY) | O_CREAT, m.truncate = true; break;
        case 'a': m.flags = (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND; break;
        default: return m;
    }
    // "x" counts only for modes that create: "wx" fails on an existing file, while "rx" opens like
    // "r".
    if (text.find('x') != std::string_view::npos && (m.flags & O_CREAT)) m.flags |= O_EXCL;
    m.valid = true;
    return m;
}

}  // namespace

// Given "Data\Map.txt" with "data/MAP.TXT" on disk, found grows from "data/" to "data/MAP.TXT".
// Each lookup uses the folder already corrected. Repeated slashes collapse in this walk, but a
// trailing one stays.
std::string findDiskPath(std::string_view path) {
    std::string written(path);
    std::replace(written.begin(), written.end(), '\\', '/');
    if (written.empty() || exists(written)) return written;

    std::string found = written[0] == '/' ? "/" : "";
    std::size_t start = 0;
    bool searching = true;  // false once a component exists nowhere
    while (start <= written.size()) {
        std::size_t end = written.find('/', start);
        if (end == std::string::npos) end = written.size();
        const std::string_view part(written.data() + start, end - start);
        if (!part.empty()) {
            std::string next = found + std::string(part);
            if (searching && part != "." && part != ".." && !exists(next)) {
                const std::string match = matchInFolder(found, part);
                // Nothing can exist below a missing component, so the rest is appended as written.
                // A write mode can thus create a new file inside a folder whose case was
                // corrected.
                if (match.empty()) searching = false;
                else next = found + match;
            }
            found = std::move(next);
            if (end < written.size()) found += '/';
        }
        start = end + 1;
    }
    return found;
}

std::FILE* openRegularFile(std::string_view path, const char* mode) {
    const OpenMode m = parseMode(mode);
    if (!m.valid || path.empty()) {
        errno = EINVAL;
        return nullptr;
    }
    const std::string resolved = findDiskPath(path);
    // Non-blocking, so a FIFO without a writer cannot hold the open.
    const int fd = ::open(resolved.c_str(), m.flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) return nullptr;
    struct stat info {};
    // Checking the descriptor, not the path, ties the answer to the file actually opened. If fstat
    // fails, the zeroed info is no folder and the error is EINVAL.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        errno = error;
        return nullptr;
    }
    const int status = ::fcntl(fd, F_GETFL);
    // Only the non-blocking flag is cleared, so append mode survives.
    if (status == -1 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == -1 || (m.truncate && ::ftruncate(fd, 0) != 0)) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return nullptr;
    }
    // On success the stream owns the descriptor and fclose closes it; on failure it is still ours
    // to close, with errno saved across that close.
    std::FILE* file = ::fdopen(fd, mode);
    if (!file) {
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    return file;
}

}  // namespace plat
