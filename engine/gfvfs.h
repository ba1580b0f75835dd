// The game's small virtual file system: named mounts (a folder on disk or a
// packed archive) and file handles reading from disk or from one whole archive
// entry held in memory. Every data file of the game is read through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace kel {

// gfvfsMount::kind
inline constexpr std::int32_t kGfvfsMountDirectory = 1;
inline constexpr std::int32_t kGfvfsMountArchive = 2;

// gfvfsHandle::kind. 3 and 4 are memory views the handle does not own; they
// read like 2, but closing frees only the handle. Nothing makes them yet.
inline constexpr std::int32_t kGfvfsDiskFile = 1;
inline constexpr std::int32_t kGfvfsMemory = 2;
inline constexpr std::int32_t kGfvfsMemoryView = 3;
inline constexpr std::int32_t kGfvfsMemoryView2 = 4;

// The largest archive entry, far above any picture, sound or document of the
// game (the display library refuses pictures over 256 MB as well). An entry
// claiming more marks its archive as damaged before anything is allocated.
inline constexpr std::int64_t kGfvfsMaxEntrySize = std::int64_t(256) << 20;

struct gfvfsFileCloser {
    void operator()(std::FILE* f) const;
};
using gfvfsFilePtr = std::unique_ptr<std::FILE, gfvfsFileCloser>;

struct gfvfsArchiveEntry {
    std::int32_t offset = 0;      // from the mount's data base
    std::int32_t size = 0;        // bytes after decoding
    std::int32_t storedSize = 0;  // bytes in the archive; equal to size when stored as is
};

struct gfvfsMount {
    std::int32_t kind = kGfvfsMountDirectory;
    std::u16string name;
    std::int32_t dataBase = 4;                                 // archive: where entry data begins
    std::map<std::u16string, gfvfsArchiveEntry> entryIndex;    // archive: by lower-cased name
    gfvfsFilePtr archiveFile;                                  // archive: kept open for entry reads; null when unreadable
};

struct gfvfsMountTableType {
    std::map<std::u16string, std::unique_ptr<gfvfsMount>> mounts;
    gfvfsMount* selected = nullptr;  // into mounts, or none
};

// The one table of mounts; lives until after the exit routine.
extern gfvfsMountTableType gfvfsMountTable;

// An open file. Other parts of the engine read these fields (the sound code
// plays straight from a memory handle's buffer), so the layout is fixed.
struct gfvfsHandle {
    std::int32_t kind = kGfvfsDiskFile;
    void* data = nullptr;       // disk: the FILE* (may be null); memory: the buffer
    std::int32_t size = 0;      // memory: bytes in the buffer
    std::int32_t position = 0;  // memory: read position, 0 .. size
};

// Mounts. A directory mount opens files relative to the working directory;
// "\" and "/" both separate folders there, a name whose letter case differs
// from the file on disk still finds it, and only regular files open.
void gfvfsMountDirectory(const std::u16string& name);
// Throws IOException when the archive's directory is damaged (a negative
// count, an entry outside the file or over kGfvfsMaxEntrySize, ...; the table
// is then unchanged); an archive that cannot be opened, or is no regular
// file, mounts with no entries.
void gfvfsMountArchive(const std::u16string& name, const std::u16string& path);
void gfvfsSelect(const std::u16string& name);
void gfvfsUnmount(const std::u16string& name);
// Reads an archive's directory into a new archive mount (not entered in the table).
std::unique_ptr<gfvfsMount> gfvfsOpenArchive(const std::u16string& name, const std::u16string& path);

// Handles. "mount:rest" or a plain rest for the selected mount. Returns null
// for an empty rest or when no mount applies. Archive entries are read and
// decoded whole here: a missing entry throws IOException with the rest as its
// message; a damaged one throws IOException too; allocation failures throw
// OutOfMemoryException. An entry larger than maxSize is damaged as well and
// is neither read nor decoded.
gfvfsHandle* gfvfsOpen(const char16_t* path, const char16_t* mode, std::int64_t maxSize = kGfvfsMaxEntrySize);

// A packed archive entry decoded on a thread of its own, so that its reader
// can take the first bytes while the rest are still being decoded.
class gfvfsUnpacking {
public:
    gfvfsUnpacking(const gfvfsUnpacking&) = delete;
    gfvfsUnpacking& operator=(const gfvfsUnpacking&) = delete;
    ~gfvfsUnpacking();  // stops the decoding and waits for its thread

    std::size_t size() const { return size_; }
    // The whole entry's room; the first ready() bytes are decoded.
    const unsigned char* data() const { return data_; }
    // Waits until more than have bytes are decoded, or the decoding has
    // ended; the number decoded by then.
    std::size_t waitBeyond(std::size_t have);
    // Waits for the end of the decoding; throws what gfvfsOpen throws for a
    // damaged entry when it did not decode whole.
    void finish();

private:
    friend std::unique_ptr<gfvfsUnpacking> gfvfsStartUnpacking(const char16_t*, std::int64_t, std::int64_t);
    struct State;
    gfvfsUnpacking(std::u16string name, std::unique_ptr<State> state);
    void run();

    std::u16string name_;
    std::unique_ptr<State> state_;
    const unsigned char* data_;
    std::size_t size_;
};
// For a packed archive entry of at least minSize bytes: its stored bytes read
// as gfvfsOpen reads them (throwing the same for a missing, oversized or
// unreadable entry) and their decoding started. Null for anything else (a
// folder mount, a stored or smaller entry, no mount), to be opened with gfvfsOpen.
std::unique_ptr<gfvfsUnpacking> gfvfsStartUnpacking(const char16_t* path, std::int64_t maxSize, std::int64_t minSize);
// Whether gfvfsOpen of the path would find something to read: the entry is
// in the archive, or a regular file is on disk. Reads nothing.
bool gfvfsExists(const char16_t* path);
std::size_t gfvfsRead(void* buffer, std::size_t itemSize, std::size_t itemCount, gfvfsHandle* handle);
std::size_t gfvfsWrite(const void* buffer, std::size_t itemSize, std::size_t itemCount, gfvfsHandle* handle);
// origin 0 start, 1 current, 2 end; 0 on success, 1 on failure.
std::int32_t gfvfsSeek(gfvfsHandle* handle, std::int32_t offset, std::int32_t origin);
std::int32_t gfvfsTell(gfvfsHandle* handle);  // -1 when unknown
bool gfvfsEof(gfvfsHandle* handle);
// Frees the handle (and a memory handle's buffer); a null handle gives 0.
std::int32_t gfvfsClose(gfvfsHandle* handle);
// A memory handle's buffer and size; null and 0 for a disk handle.
void* gfvfsGetData(gfvfsHandle* handle);
std::int32_t gfvfsGetSize(gfvfsHandle* handle);

// Owning holder for C++ callers: closes the handle when it goes.
struct gfvfsHandleCloser {
    void operator()(gfvfsHandle* h) const { gfvfsClose(h); }
};
using gfvfsHandlePtr = std::unique_ptr<gfvfsHandle, gfvfsHandleCloser>;

// The toolkit's file object interface; xuiFS forwards to one handle.
class xuiIO {
public:
    virtual bool eof() = 0;
    virtual std::int32_t seekSet(std::int32_t offset) = 0;
    virtual std::int32_t seek(std::int32_t offset, std::int32_t origin) = 0;
    virtual std::int32_t tell() = 0;
    virtual std::size_t read(void* buffer, std::size_t itemSize, std::size_t itemCount) = 0;
    virtual std::size_t write(const void* buffer, std::size_t itemSize, std::size_t itemCount) = 0;
    virtual bool open(const char16_t* path, const char16_t* mode) = 0;
    virtual std::int32_t close() = 0;
    virtual ~xuiIO() = default;
};

class xuiFS : public xuiIO {
public:
    xuiFS() = default;
    xuiFS(const xuiFS&) = delete;
    xuiFS& operator=(const xuiFS&) = delete;
    bool eof() override;
    std::int32_t seekSet(std::int32_t offset) override;
    std::int32_t seek(std::int32_t offset, std::int32_t origin) override;
    std::int32_t tell() override;
    std::size_t read(void* buffer, std::size_t itemSize, std::size_t itemCount) override;
    std::size_t write(const void* buffer, std::size_t itemSize, std::size_t itemCount) override;
    bool open(const char16_t* path, const char16_t* mode) override;
    std::int32_t close() override;
    ~xuiFS() override;

    gfvfsHandle* handle() const { return handle_.get(); }

private:
    gfvfsHandlePtr handle_;
};

}  // namespace kel
