#include "engine/gfvfs.h"

#include <lzma.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/Exception.h"
#include "engine/Utf.h"
#include "platform/system/DiskFile.h"

namespace kel {

void gfvfsFileCloser::operator()(std::FILE* f) const {
    if (f) std::fclose(f);
}

gfvfsMountTableType gfvfsMountTable;

namespace {

constexpr std::int64_t kDirectoryHead = 28;
constexpr std::int64_t kPackedHeader = 13;
constexpr std::int32_t kDirectoryReserve = 4096;  // entries made room for ahead  // 5 property bytes, then a 64-bit length
// One byte of an LZMA stream cannot decode to more than about 7100 bytes
// (a longest match costs at least 14 near-certain bits); a larger claimed size
// is a damaged directory, not something worth allocating for.
constexpr std::int64_t kMaxPackedRatio = 8192;

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
using Buffer = std::unique_ptr<unsigned char, FreeDeleter>;

bool isMemoryKind(std::int32_t kind) {
    return kind == kGfvfsMemory || kind == kGfvfsMemoryView || kind == kGfvfsMemoryView2;
}

std::u16string lowerAscii(std::u16string_view text) {
    std::u16string key(text);
    for (char16_t& c : key)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + (u'a' - u'A'));
    return key;
}

// The game's paths were written for Windows; disk paths here use "/".
std::string diskPath(std::u16string_view path) {
    std::string out = toUtf8(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

// A directory mount stays inside the working directory: no absolute paths and
// no ".." that climbs above where it started.
bool staysInside(const std::string& path) {
    if (path.empty() || path.front() == '/') return false;
    int depth = 0;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string_view part(path.data() + start, end - start);
        if (part == "..") {
            if (--depth < 0) return false;
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        start = end + 1;
    }
    return true;
}

std::int32_t readInt32(const unsigned char* p) {
    std::uint32_t v = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                      std::uint32_t(p[3]) << 24;
    return static_cast<std::int32_t>(v);
}

// Positioned reads leave the stream's own position alone, so documents may
// be read from one archive on several threads at once.
bool readAt(std::FILE* f, std::int64_t position, void* out, std::size_t bytes) {
    if (!f || position < 0) return false;
    auto* p = static_cast<unsigned char*>(out);
    while (bytes > 0) {
        const ssize_t n = ::pread(fileno(f), p, bytes, static_cast<off_t>(position));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        position += n;
        bytes -= static_cast<std::size_t>(n);
    }
    return true;
}

// Decodes a raw LZMA1 stream into exactly outSize bytes. The stream may or
// may not end with an end marker; anything decoding short fails. With a
// progress, the output is decoded in steps and each step's total reported;
// a progress answering false ends the decoding (as a failure).
template <class Progress>
bool decodeLzma(const unsigned char* props, const unsigned char* in, std::size_t inSize, unsigned char* out,
                std::size_t outSize, std::size_t step, Progress&& progress) {
    if (outSize == 0) return true;
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
    if (lzma_properties_decode(&filters[0], nullptr, props, 5) != LZMA_OK) return false;
    std::unique_ptr<lzma_options_lzma, FreeDeleter> options(static_cast<lzma_options_lzma*>(filters[0].options));
    // History never reaches further back than the entry itself, so a larger
    // dictionary would only be wasted memory (or a hostile allocation).
    options->dict_size =
        std::max<std::uint32_t>(LZMA_DICT_SIZE_MIN, std::min<std::uint64_t>(options->dict_size, outSize));

    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_raw_decoder(&stream, filters) != LZMA_OK) {
        lzma_end(&stream);
        return false;
    }
    stream.next_in = in;
    stream.avail_in = inSize;
    stream.next_out = out;
    bool ok = true;
    while (stream.total_out < outSize) {
        stream.avail_out = std::min<std::size_t>(step, outSize - stream.total_out);
        lzma_ret ret = lzma_code(&stream, LZMA_FINISH);
        if (!progress(static_cast<std::size_t>(stream.total_out))) ok = false;
        if (!ok || ret == LZMA_STREAM_END) break;
        if (ret != LZMA_OK) {
            ok = false;
            break;
        }
    }
    ok = ok && stream.total_out == outSize;
    lzma_end(&stream);
    return ok;
}

bool decodeLzma(const unsigned char* props, const unsigned char* in, std::size_t inSize, unsigned char* out,
                std::size_t outSize) {
    return decodeLzma(props, in, inSize, out, outSize, outSize, [](std::size_t) { return true; });
}

IOException damagedEntry(std::u16string_view rest) { return IOException(site::VfsBadEntry, std::u16string(rest)); }

// The entry of that name, no larger than maxSize.
const gfvfsArchiveEntry& findEntry(gfvfsMount& mount, std::u16string_view rest, std::int64_t maxSize) {
    auto it = mount.entryIndex.find(lowerAscii(rest));
    if (it == mount.entryIndex.end()) throw IOException(site::VfsNoEntry, std::u16string(rest));
    if (it->second.size > maxSize) throw damagedEntry(rest);
    return it->second;
}

std::int64_t entryPosition(const gfvfsMount& mount, const gfvfsArchiveEntry& entry) {
    return std::int64_t(mount.dataBase) + entry.offset;
}

// A packed entry's bytes as stored, header included.
Buffer readPacked(gfvfsMount& mount, const gfvfsArchiveEntry& entry, std::u16string_view rest) {
    const std::size_t stored = static_cast<std::size_t>(entry.storedSize);
    if (entry.storedSize < kPackedHeader) throw damagedEntry(rest);
    Buffer packed(static_cast<unsigned char*>(std::malloc(stored)));
    if (!packed) throw OutOfMemoryException(site::VfsOutOfMemory206);
    if (!readAt(mount.archiveFile.get(), entryPosition(mount, entry), packed.get(), stored)) throw damagedEntry(rest);
    return packed;
}

Buffer allocateEntry(std::size_t size, const ErrorSite& site) {
    Buffer data(static_cast<unsigned char*>(std::malloc(std::max<std::size_t>(size, 1))));
    if (!data) throw OutOfMemoryException(site);
    return data;
}

gfvfsHandle* openInArchive(gfvfsMount& mount, std::u16string_view rest, std::int64_t maxSize) {
    const gfvfsArchiveEntry& entry = findEntry(mount, rest, maxSize);
    const std::size_t size = static_cast<std::size_t>(entry.size);
    Buffer data;
    if (entry.size == entry.storedSize) {
        data = allocateEntry(size, site::VfsOutOfMemory221);
        if (!readAt(mount.archiveFile.get(), entryPosition(mount, entry), data.get(), size)) throw damagedEntry(rest);
    } else {
        Buffer packed = readPacked(mount, entry, rest);
        data = allocateEntry(size, site::VfsOutOfMemory206);
        // Bytes 5 to 12 are not trusted: the stream is whatever follows the header.
        const std::size_t stream = static_cast<std::size_t>(entry.storedSize) - kPackedHeader;
        if (!decodeLzma(packed.get(), packed.get() + kPackedHeader, stream, data.get(), size))
            throw damagedEntry(rest);
    }
    auto handle = std::make_unique<gfvfsHandle>();
    handle->kind = kGfvfsMemory;
    handle->data = data.release();
    handle->size = entry.size;
    handle->position = 0;
    return handle.release();
}

std::FILE* diskFile(gfvfsHandle* handle) { return static_cast<std::FILE*>(handle->data); }

gfvfsHandle* openOnDisk(std::u16string_view rest, const char16_t* mode) {
    auto handle = std::make_unique<gfvfsHandle>();
    handle->kind = kGfvfsDiskFile;
    const std::string path = diskPath(rest);
    // Only regular files: a folder never reaches its end, and a FIFO would
    // hold the game until someone writes to it.
    if (mode && staysInside(path)) handle->data = plat::openRegularFile(path, toUtf8(mode).c_str());
    return handle.release();
}

void enterMount(std::unique_ptr<gfvfsMount> mount) {
    auto& table = gfvfsMountTable;
    auto& slot = table.mounts[mount->name];
    // A remount of the selected name keeps that name selected.
    const bool wasSelected = slot && table.selected == slot.get();
    slot = std::move(mount);
    if (wasSelected) table.selected = slot.get();
}

}  // namespace

std::unique_ptr<gfvfsMount> gfvfsOpenArchive(const std::u16string& name, const std::u16string& path) {
    auto mount = std::make_unique<gfvfsMount>();
    mount->kind = kGfvfsMountArchive;
    mount->name = name;
    mount->dataBase = 4;

    gfvfsFilePtr file(plat::openRegularFile(diskPath(path), "rb"));
    struct stat info {};
    if (!file || fstat(fileno(file.get()), &info) != 0) return mount;
    const std::int64_t length = info.st_size;
    auto damaged = [&](const std::u16string& what) { return IOException(site::VfsBadArchive, what); };

    unsigned char head[kDirectoryHead];
    if (std::fread(head, 1, 4, file.get()) != 4) throw damaged(path);  // the directory follows, read in turn
    const std::int32_t count = readInt32(head);
    // No archive of ours is written with a negative count.
    if (count < 0) throw damaged(path);

    struct Raw {
        std::u16string name;
        gfvfsArchiveEntry entry;
    };
    std::vector<Raw> raw;
    std::int64_t dataBase = 4;
    if (count > 0) {
        // Every entry takes at least its head and a name of one character, so
        // the count is bounded by what the file's bytes can hold. Room is
        // made as entries are read, never for the count alone: a huge count
        // over an empty (sparse) file is damaged at its first nameless entry.
        if (count > (length - 4) / (kDirectoryHead + 2)) throw damaged(path);
        raw.reserve(static_cast<std::size_t>(std::min<std::int32_t>(count, kDirectoryReserve)));
        std::vector<unsigned char> nameBytes;
        for (std::int32_t i = 0; i < count; ++i) {
            if (std::fread(head, 1, kDirectoryHead, file.get()) != kDirectoryHead) throw damaged(path);
            const std::int32_t nameLength = readInt32(head + 24);
            const std::int64_t padded = (std::int64_t(nameLength) + 1) / 2 * 2;
            if (nameLength <= 0 || 2 * padded > length - dataBase - kDirectoryHead) throw damaged(path);
            nameBytes.resize(static_cast<std::size_t>(2 * padded));
            if (!nameBytes.empty() && std::fread(nameBytes.data(), 1, nameBytes.size(), file.get()) != nameBytes.size())
                throw damaged(path);
            Raw r;
            r.name.resize(static_cast<std::size_t>(nameLength));
            for (std::int32_t c = 0; c < nameLength; ++c)
                r.name[c] = static_cast<char16_t>(nameBytes[2 * c] | nameBytes[2 * c + 1] << 8);
            r.entry.offset = readInt32(head);
            r.entry.size = readInt32(head + 8);
            r.entry.storedSize = readInt32(head + 12);
            raw.push_back(std::move(r));
            dataBase += kDirectoryHead + 2 * padded;
        }
    }
    if (dataBase > std::numeric_limits<std::int32_t>::max()) throw damaged(path);

    for (Raw& r : raw) {
        const gfvfsArchiveEntry& e = r.entry;
        bool ok = e.offset >= 0 && e.size >= 0 && e.storedSize >= 0 && e.size <= kGfvfsMaxEntrySize &&
                  dataBase + e.offset + e.storedSize <= length;
        if (ok && e.size != e.storedSize)
            ok = e.storedSize >= kPackedHeader && e.size <= (e.storedSize - kPackedHeader + 1) * kMaxPackedRatio;
        if (!ok) throw damaged(r.name);
        mount->entryIndex.emplace(lowerAscii(r.name), e);  // the first of equal names stays
    }
    mount->dataBase = static_cast<std::int32_t>(dataBase);
    mount->archiveFile = std::move(file);
    return mount;
}

void gfvfsMountDirectory(const std::u16string& name) {
    auto mount = std::make_unique<gfvfsMount>();
    mount->kind = kGfvfsMountDirectory;
    mount->name = name;
    enterMount(std::move(mount));
}

void gfvfsMountArchive(const std::u16string& name, const std::u16string& path) {
    enterMount(gfvfsOpenArchive(name, path));
}

void gfvfsSelect(const std::u16string& name) {
    auto it = gfvfsMountTable.mounts.find(name);
    if (it != gfvfsMountTable.mounts.end()) gfvfsMountTable.selected = it->second.get();
}

void gfvfsUnmount(const std::u16string& name) {
    auto& table = gfvfsMountTable;
    if (table.selected && table.selected->name == name) table.selected = nullptr;
    auto it = table.mounts.find(name);
    if (it == table.mounts.end()) return;
    if (table.selected == it->second.get()) table.selected = nullptr;
    table.mounts.erase(it);
}

namespace {

// "mount:rest" or a plain rest for the selected mount; null when none applies.
gfvfsMount* resolveMount(const char16_t* path, std::u16string_view& rest) {
    if (!path) return nullptr;
    const std::u16string_view whole(path);
    rest = whole;
    gfvfsMount* mount = gfvfsMountTable.selected;
    const std::size_t colon = whole.find(u':');
    if (colon != std::u16string_view::npos) {
        rest = whole.substr(colon + 1);
        auto it = gfvfsMountTable.mounts.find(std::u16string(whole.substr(0, colon)));
        if (it != gfvfsMountTable.mounts.end()) mount = it->second.get();
    }
    return rest.empty() ? nullptr : mount;
}

}  // namespace

gfvfsHandle* gfvfsOpen(const char16_t* path, const char16_t* mode, std::int64_t maxSize) {
    std::u16string_view rest;
    gfvfsMount* mount = resolveMount(path, rest);
    if (!mount) return nullptr;
    if (mount->kind == kGfvfsMountArchive) return openInArchive(*mount, rest, maxSize);
    return openOnDisk(rest, mode);
}

struct gfvfsUnpacking::State {
    Buffer packed;
    std::size_t storedSize = 0;
    Buffer data;
    std::size_t size = 0;
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t ready = 0;  // under mutex, as the two below
    bool ended = false;
    bool whole = false;
    std::atomic<bool> stop{false};
    std::thread thread;
};

namespace {

// Decoded in steps small enough for the reader to start early and follow
// closely while the start of the entry (the slowest part to decode, with
// little history yet) comes in, large enough to cost little in waking it.
constexpr std::size_t kUnpackStep = std::size_t(4) << 10;

}  // namespace

gfvfsUnpacking::gfvfsUnpacking(std::u16string name, std::unique_ptr<State> state)
    : name_(std::move(name)), state_(std::move(state)), data_(state_->data.get()), size_(state_->size) {}

void gfvfsUnpacking::run() {
    State& st = *state_;
    const unsigned char* in = st.packed.get();
    // Bytes 5 to 12 are not trusted: the stream is whatever follows the header.
    const bool whole = decodeLzma(in, in + kPackedHeader, st.storedSize - kPackedHeader, st.data.get(), st.size,
                                  kUnpackStep, [&st](std::size_t done) {
                                      {
                                          std::lock_guard<std::mutex> lock(st.mutex);
                                          st.ready = done;
                                      }
                                      st.changed.notify_all();
                                      return !st.stop.load(std::memory_order_relaxed);
                                  });
    {
        std::lock_guard<std::mutex> lock(st.mutex);
        st.ended = true;
        st.whole = whole;
    }
    st.changed.notify_all();
}

gfvfsUnpacking::~gfvfsUnpacking() {
    state_->stop = true;
    if (state_->thread.joinable()) state_->thread.join();
}

std::size_t gfvfsUnpacking::waitBeyond(std::size_t have) {
    State& st = *state_;
    std::unique_lock<std::mutex> lock(st.mutex);
    st.changed.wait(lock, [&] { return st.ready > have || st.ended; });
    return st.ready;
}

void gfvfsUnpacking::finish() {
    State& st = *state_;
    {
        std::unique_lock<std::mutex> lock(st.mutex);
        st.changed.wait(lock, [&] { return st.ended; });
        if (st.whole) return;
    }
    throw damagedEntry(name_);
}

std::unique_ptr<gfvfsUnpacking> gfvfsStartUnpacking(const char16_t* path, std::int64_t maxSize, std::int64_t minSize) {
    std::u16string_view rest;
    gfvfsMount* mount = resolveMount(path, rest);
    if (!mount || mount->kind != kGfvfsMountArchive) return nullptr;
    const gfvfsArchiveEntry& entry = findEntry(*mount, rest, maxSize);
    if (entry.size == entry.storedSize || entry.size < minSize) return nullptr;
    auto state = std::make_unique<gfvfsUnpacking::State>();
    state->packed = readPacked(*mount, entry, rest);
    state->storedSize = static_cast<std::size_t>(entry.storedSize);
    state->size = static_cast<std::size_t>(entry.size);
    state->data = allocateEntry(state->size, site::VfsOutOfMemory206);
    std::unique_ptr<gfvfsUnpacking> unpacking(new gfvfsUnpacking(std::u16string(rest), std::move(state)));
    try {
        unpacking->state_->thread = std::thread([u = unpacking.get()] { u->run(); });
    } catch (const std::system_error&) {
        unpacking->run();  // no thread to be had: decoded here, whole before the reader starts
    }
    return unpacking;
}

bool gfvfsExists(const char16_t* path) {
    std::u16string_view rest;
    gfvfsMount* mount = resolveMount(path, rest);
    if (!mount) return false;
    if (mount->kind == kGfvfsMountArchive) return mount->entryIndex.count(lowerAscii(rest)) != 0;
    const std::string disk = diskPath(rest);
    struct stat info {};
    // The same name lookup the opener uses, so both agree on what exists.
    return staysInside(disk) && stat(plat::findDiskPath(disk).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::size_t gfvfsRead(void* buffer, std::size_t itemSize, std::size_t itemCount, gfvfsHandle* handle) {
    if (!handle) return 0;
    if (handle->kind == kGfvfsDiskFile) {
        std::FILE* f = diskFile(handle);
        return f && buffer ? std::fread(buffer, itemSize, itemCount, f) : 0;
    }
    if (!isMemoryKind(handle->kind) || !buffer || itemSize == 0 || itemCount == 0 || !handle->data ||
        handle->size <= 0)
        return 0;
    const std::size_t left = static_cast<std::size_t>(handle->size - handle->position);
    const std::size_t n = std::min(itemCount, left / itemSize);
    if (n == 0) return 0;
    std::memcpy(buffer, static_cast<const unsigned char*>(handle->data) + handle->position, n * itemSize);
    handle->position += static_cast<std::int32_t>(n * itemSize);
    return n;
}

std::size_t gfvfsWrite(const void* buffer, std::size_t itemSize, std::size_t itemCount, gfvfsHandle* handle) {
    if (!handle || handle->kind != kGfvfsDiskFile || !diskFile(handle) || !buffer) return 0;
    return std::fwrite(buffer, itemSize, itemCount, diskFile(handle));
}

std::int32_t gfvfsSeek(gfvfsHandle* handle, std::int32_t offset, std::int32_t origin) {
    if (!handle) return 1;
    if (handle->kind == kGfvfsDiskFile) {
        std::FILE* f = diskFile(handle);
        if (!f || (origin != SEEK_SET && origin != SEEK_CUR && origin != SEEK_END)) return 1;
        return std::fseek(f, offset, origin) == 0 ? 0 : 1;
    }
    if (!isMemoryKind(handle->kind) || !handle->data || handle->size <= 0) return 1;
    std::int64_t target;
    switch (origin) {
        case 0: target = offset; break;
        case 1: target = std::int64_t(handle->position) + offset; break;
        case 2: target = std::int64_t(handle->size) + offset; break;
        default: return 1;
    }
    handle->position = static_cast<std::int32_t>(std::clamp<std::int64_t>(target, 0, handle->size));
    return 0;
}

std::int32_t gfvfsTell(gfvfsHandle* handle) {
    if (!handle) return -1;
    if (handle->kind == kGfvfsDiskFile) {
        std::FILE* f = diskFile(handle);
        if (!f) return -1;
        const long at = std::ftell(f);
        return at < 0 || at > std::numeric_limits<std::int32_t>::max() ? -1 : static_cast<std::int32_t>(at);
    }
    return isMemoryKind(handle->kind) ? handle->position : -1;
}

bool gfvfsEof(gfvfsHandle* handle) {
    if (!handle) return true;
    if (handle->kind == kGfvfsDiskFile) return !diskFile(handle) || std::feof(diskFile(handle)) != 0;
    return !(isMemoryKind(handle->kind) && handle->data && handle->size > 0 && handle->position < handle->size);
}

std::int32_t gfvfsClose(gfvfsHandle* handle) {
    if (!handle) return 0;
    std::unique_ptr<gfvfsHandle> owned(handle);
    if (handle->kind == kGfvfsDiskFile) return diskFile(handle) ? std::fclose(diskFile(handle)) : 0;
    if (handle->kind == kGfvfsMemory) std::free(handle->data);
    return 0;
}

void* gfvfsGetData(gfvfsHandle* handle) {
    return handle && isMemoryKind(handle->kind) ? handle->data : nullptr;
}

std::int32_t gfvfsGetSize(gfvfsHandle* handle) {
    return handle && isMemoryKind(handle->kind) ? handle->size : 0;
}

bool xuiFS::eof() { return gfvfsEof(handle_.get()); }
std::int32_t xuiFS::seekSet(std::int32_t offset) { return gfvfsSeek(handle_.get(), offset, 0); }
std::int32_t xuiFS::seek(std::int32_t offset, std::int32_t origin) { return gfvfsSeek(handle_.get(), offset, origin); }
std::int32_t xuiFS::tell() { return gfvfsTell(handle_.get()); }
std::size_t xuiFS::read(void* buffer, std::size_t itemSize, std::size_t itemCount) {
    return gfvfsRead(buffer, itemSize, itemCount, handle_.get());
}
std::size_t xuiFS::write(const void* buffer, std::size_t itemSize, std::size_t itemCount) {
    return gfvfsWrite(buffer, itemSize, itemCount, handle_.get());
}
bool xuiFS::open(const char16_t* path, const char16_t* mode) {
    handle_.reset(gfvfsOpen(path, mode));
    return handle_ != nullptr;
}
std::int32_t xuiFS::close() { return gfvfsClose(handle_.release()); }
xuiFS::~xuiFS() = default;

}  // namespace kel
