// Writes the game's data archive: a directory of named entries followed by
// their bytes, each entry stored as is or packed with raw LZMA1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace mirpack {

struct Entry {
    std::u16string name;  // as the game asks for it; the reader ignores the case of A-Z
    std::vector<unsigned char> bytes;
    bool packed = false;  // requested; an entry that packing would not shrink is stored
};

struct Options {
    std::uint32_t level = 6;  // LZMA preset 0..9
    bool extreme = false;
    bool endMarker = false;   // end the LZMA stream with an end marker
};

// Where each entry landed in a built archive (byte positions in the file).
struct Placed {
    std::size_t head = 0;        // its directory record
    std::size_t data = 0;        // its bytes
    std::int32_t size = 0;       // decoded length
    std::int32_t storedSize = 0; // length in the archive; equal to size when stored
};

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The packed form of bytes: 5 property bytes, the stream length as 64-bit
// little-endian, then the raw LZMA1 stream.
std::vector<unsigned char> pack(const unsigned char* data, std::size_t size, const Options& options = {});

// The whole archive, entries in the given order (duplicates are kept; the
// reader takes the first). placed, when given, receives one record per entry.
std::vector<unsigned char> build(const std::vector<Entry>& entries, const Options& options = {},
                                 std::vector<Placed>* placed = nullptr);

// Every regular file below folder, sorted by name, named by its relative path
// with separator between folders. Throws Error for names that differ only in
// the case of A-Z (the game could never read the second).
std::vector<Entry> collect(const std::filesystem::path& folder, bool packed, char16_t separator = u'\\',
                           const std::vector<std::string>& storedExtensions = {});

// Writes bytes to path through a temporary file beside it.
void writeFile(const std::filesystem::path& path, const std::vector<unsigned char>& bytes);

}  // namespace mirpack
