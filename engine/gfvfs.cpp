#include "engine/gfvfs.h"

namespace kel {

void gfvfsFileCloser::operator()(std::FILE* f) const { if (f) std::fclose(f); }

gfvfsMountTableType gfvfsMountTable;

void gfvfsMountDirectory(const std::u16string&) {}
void gfvfsMountArchive(const std::u16string&, const std::u16string&) {}
void gfvfsSelect(const std::u16string&) {}
void gfvfsUnmount(const std::u16string&) {}
std::unique_ptr<gfvfsMount> gfvfsOpenArchive(const std::u16string&, const std::u16string&) { return nullptr; }
gfvfsHandle* gfvfsOpen(const char16_t*, const char16_t*) { return nullptr; }
std::size_t gfvfsRead(void*, std::size_t, std::size_t, gfvfsHandle*) { return 0; }
std::size_t gfvfsWrite(const void*, std::size_t, std::size_t, gfvfsHandle*) { return 0; }
std::int32_t gfvfsSeek(gfvfsHandle*, std::int32_t, std::int32_t) { return 1; }
std::int32_t gfvfsTell(gfvfsHandle*) { return -1; }
bool gfvfsEof(gfvfsHandle*) { return true; }
std::int32_t gfvfsClose(gfvfsHandle* h) { delete h; return 0; }
void* gfvfsGetData(gfvfsHandle*) { return nullptr; }
std::int32_t gfvfsGetSize(gfvfsHandle*) { return 0; }

bool xuiFS::eof() { return gfvfsEof(handle_.get()); }
std::int32_t xuiFS::seekSet(std::int32_t offset) { return gfvfsSeek(handle_.get(), offset, 0); }
std::int32_t xuiFS::seek(std::int32_t offset, std::int32_t origin) { return gfvfsSeek(handle_.get(), offset, origin); }
std::int32_t xuiFS::tell() { return gfvfsTell(handle_.get()); }
std::size_t xuiFS::read(void* b, std::size_t s, std::size_t n) { return gfvfsRead(b, s, n, handle_.get()); }
std::size_t xuiFS::write(const void* b, std::size_t s, std::size_t n) { return gfvfsWrite(b, s, n, handle_.get()); }
bool xuiFS::open(const char16_t* path, const char16_t* mode) { handle_.reset(gfvfsOpen(path, mode)); return handle_ != nullptr; }
std::int32_t xuiFS::close() { return gfvfsClose(handle_.release()); }
xuiFS::~xuiFS() = default;

}  // namespace kel
