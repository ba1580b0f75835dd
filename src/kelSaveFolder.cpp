/*
 * Stores named files in a folder on disk or in a map in memory, behind one interface.
 * keepDamaged() uses only that interface's calls, so damaged copies move along the same way in
 * both. On disk, names become paths through diskPath() before the system calls see them; in
 * memory, the full and readable flags play the full disk and the unreadable file. Neither read()
 * leaves partial content behind: the buffer is cleared first and holds bytes only when the result
 * is Read.
 */
#include "src/kelSaveFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>

#include "engine/Utf.h"
#include "engine/gfvfs.h"
#include "engine/xmlParser.h"
#include "platform/system/DiskFile.h"
#include "platform/system/SaveFile.h"
#include "src/kelSavedDocument.h"

namespace kel {

std::u16string kelSaveFolder::damagedName(std::u16string_view name, int n) {
    std::u16string out(name);
    out += u".bad";
    if (n > 0) out += u'.' + fromAscii(std::to_string(n));
    return out;
}

bool kelSaveFolder::keepDamaged(std::u16string_view name) {
    const std::u16string newest = damagedName(name, 0);
    // Without this, loading the same damaged file again and again would push the older, different
    // copies out.
    if (same(name, newest)) return true;
    std::set<std::u16string, std::less<>> present;
    // Listed once up front, so the steps below touch only copies that exist; a gap in the
    // numbering is simply passed over.
    for (Entry& e : entries()) present.insert(std::move(e.name));
    const std::u16string oldest = damagedName(name, kKeptDamaged - 1);
    if (present.count(oldest)) remove(oldest);
    // From the oldest down, so each copy moves into a slot already left: ".bad.3" goes to ".bad.4"
    // first and ".bad" to ".bad.1" last. Counting up would rename each copy over the next one.
    for (int n = kKeptDamaged - 2; n >= 0; --n) {
        const std::u16string older = damagedName(name, n);
        if (present.count(older)) rename(older, damagedName(name, n + 1));
    }
    return keepAs(name, newest);
}

// On disk.

std::string kelDiskFolder::diskPath(std::u16string_view name) const {
    return plat::findDiskPath(toUtf8(kelSavePath(folder_, name)));
}

std::vector<kelSaveFolder::Entry> kelDiskFolder::entries() const {
    std::vector<Entry> out;
    std::error_code error;
    // An empty folder name stands for the current directory.
    const std::string disk = plat::findDiskPath(toUtf8(folder_.empty() ? std::u16string(u".") : folder_));
    for (std::filesystem::directory_iterator it(disk, error), end; !error && it != end; it.increment(error)) {
        Entry e;
        e.name = fromUtf8(it->path().filename().string());
        struct stat info {};
        // The time in nanoseconds: 5 s and 20 ns give 5000000020. An entry whose lstat fails is
        // still listed, with 0.
        if (::lstat(it->path().c_str(), &info) == 0)
            e.changed = std::int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
        out.push_back(std::move(e));
    }
    return out;
}

kelSaveFolder::Read kelDiskFolder::read(std::u16string_view name, std::string& bytes) const {
    bytes.clear();
    const std::string path = diskPath(name);
    gfvfsFilePtr f(plat::openRegularFile(path, "rb"));
    if (!f) {
        struct stat info {};
        // The open alone does not tell why it failed; a path that stat can still find is there but
        // unreadable.
        return ::stat(path.c_str(), &info) == 0 ? Read::Unreadable : Read::Missing;
    }
    struct stat info {};
    // The size is checked before the buffer is made, so a file larger than the XML limit costs no
    // memory.
    if (fstat(fileno(f.get()), &info) != 0 || static_cast<std::uint64_t>(info.st_size) > xmlMaxDocumentSize)
        return Read::Unreadable;
    bytes.resize(static_cast<std::size_t>(info.st_size));
    // A short read counts as a failure, so half a document is not taken for a whole one.
    if (std::fread(bytes.data(), 1, bytes.size(), f.get()) != bytes.size()) {
        bytes.clear();
        return Read::Unreadable;
    }
    return Read::Read;
}

bool kelDiskFolder::exists(std::u16string_view name) const {
    struct stat info {};
    return ::lstat(diskPath(name).c_str(), &info) == 0;
}

bool kelDiskFolder::save(std::u16string_view name, std::string_view bytes) {
    return plat::saveFile(kelSavePath(folder_, name), bytes);
}

bool kelDiskFolder::rename(std::u16string_view from, std::u16string_view to) {
    const std::string a = diskPath(from);
    const std::string b = plat::findDiskPath(toUtf8(kelSavePath(folder_, to)));
    if (std::rename(a.c_str(), b.c_str()) != 0) {
        std::fprintf(stderr, "Could not rename %s: %s\n", a.c_str(), std::strerror(errno));
        return false;
    }
    plat::syncFolderOf(b);
    return true;
}

bool kelDiskFolder::remove(std::u16string_view name) {
    const std::string path = diskPath(name);
    // ENOENT is a success, since the name is gone either way. Only this name goes: a hard link
    // made by keepAs() still holds the content.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        std::fprintf(stderr, "Could not delete %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    plat::syncFolderOf(path);
    return true;
}

// The old copy is unlinked first because link() refuses a name that exists. If linking fails, the
// content is read and saved under the new name, which works only for a readable file.
bool kelDiskFolder::keepAs(std::u16string_view name, std::u16string_view copy) {
    const std::string from = diskPath(name);
    const std::string to = plat::findDiskPath(toUtf8(kelSavePath(folder_, copy)));
    ::unlink(to.c_str());
    // A second link keeps the very file, readable or not, at no cost of room.
    if (::link(from.c_str(), to.c_str()) == 0) {
        plat::syncFolderOf(to);
        return true;
    }
    std::string bytes;
    if (read(name, bytes) == Read::Read && save(copy, bytes)) return true;
    std::fprintf(stderr, "Could not keep %s aside: %s\n", from.c_str(), std::strerror(errno));
    return false;
}

bool kelDiskFolder::same(std::u16string_view a, std::u16string_view b) const {
    struct stat x {}, y {};
    if (::stat(diskPath(a).c_str(), &x) != 0 || ::stat(diskPath(b).c_str(), &y) != 0) return false;
    // A hard link from keepAs() is recognised here by device and inode, without opening it, so
    // this works for unreadable files too.
    if (x.st_dev == y.st_dev && x.st_ino == y.st_ino) return true;
    std::string p, q;
    // Different sizes settle it before anything is read; a file that cannot be read in full counts
    // as different.
    return x.st_size == y.st_size && read(a, p) == Read::Read && read(b, q) == Read::Read && p == q;
}

std::string kelDiskFolder::shown(std::u16string_view name) const { return diskPath(name); }

// In memory.

std::vector<kelSaveFolder::Entry> kelMemoryFolder::entries() const {
    std::vector<Entry> out;
    // Comes out sorted by name, the order of the map.
    for (const auto& [name, file] : files) out.push_back({name, file.changed});
    return out;
}

kelSaveFolder::Read kelMemoryFolder::read(std::u16string_view name, std::string& bytes) const {
    bytes.clear();
    auto it = files.find(name);
    if (it == files.end()) return Read::Missing;
    if (!it->second.readable) return Read::Unreadable;
    bytes = it->second.bytes;
    return Read::Read;
}

bool kelMemoryFolder::exists(std::u16string_view name) const { return files.find(name) != files.end(); }

bool kelMemoryFolder::save(std::u16string_view name, std::string_view bytes) {
    // Refused before the map is touched, so the old content stays.
    if (full) return false;
    File& file = files[std::u16string(name)];
    // The counter stands in for the time: the first save gets 1, the next 2. A saved file is
    // readable again even if the old one was not.
    file = File{std::string(bytes), ++clock_, true};
    return true;
}

bool kelMemoryFolder::rename(std::u16string_view from, std::u16string_view to) {
    auto it = files.find(from);
    if (it == files.end()) return false;
    // Taken out before the new name is written, so renaming a file to its own name keeps it. The
    // change stamp moves along.
    File moved = std::move(it->second);
    files.erase(it);
    files[std::u16string(to)] = std::move(moved);
    return true;
}

bool kelMemoryFolder::remove(std::u16string_view name) {
    auto it = files.find(name);
    if (it != files.end()) files.erase(it);
    return true;
}

bool kelMemoryFolder::keepAs(std::u16string_view name, std::u16string_view copy) {
    auto it = files.find(name);
    if (it == files.end() || full) return false;
    // The copy takes the stamp and the readable flag along with the bytes.
    File kept = it->second;
    files[std::u16string(copy)] = std::move(kept);
    return true;
}

bool kelMemoryFolder::same(std::u16string_view a, std::u16string_view b) const {
    auto x = files.find(a), y = files.find(b);
    // Bytes are compared even for unreadable files, so keepDamaged() recognises a copy it has
    // already made of one.
    return x != files.end() && y != files.end() && x->second.bytes == y->second.bytes &&
           x->second.readable == y->second.readable;
}

std::string kelMemoryFolder::shown(std::u16string_view name) const { return toUtf8(name); }

}  // namespace kel
