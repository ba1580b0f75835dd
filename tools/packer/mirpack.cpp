/*
 * Turns a folder into one archive image in memory and writes it out. collect reads the files into
 * sorted entries, build packs them and lays out a count, the directory records and then the data,
 * and writeFile puts the result on disk. build works in two passes, because the data can only be
 * placed once the whole directory's length is known. Failures are thrown as Error, and no state is
 * kept between calls.
 */
#include "tools/packer/mirpack.h"

#include <lzma.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <limits>
#include <map>
#include <memory>

namespace mirpack {

namespace {

// Fixed part of a directory record: data offset at 0, decoded length at 8, stored length at 12,
// name length at 24. build leaves the other bytes zero; the name follows directly.
constexpr std::size_t kHead = 28;

// Little-endian on any host. It overwrites and never grows out, so at + 4 bytes must already
// exist.
void putInt32(std::vector<unsigned char>& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// Rounds up to an even count of 16-bit units (5 becomes 6, 4 stays 4), which keeps each record's
// start on a multiple of 4.
std::size_t paddedUnits(std::size_t units) { return (units + 1) / 2 * 2; }

std::u16string lowerAscii(std::u16string text) {
    for (char16_t& c : text)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    return text;
}

std::string lowerExtension(const std::filesystem::path& p) {
    std::string ext = p.extension().string();
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return ext;
}

}  // namespace

std::vector<unsigned char> pack(const unsigned char* data, std::size_t size, const Options& options) {
    lzma_options_lzma lzma{};
    if (lzma_lzma_preset(&lzma, std::min<std::uint32_t>(options.level, 9) | (options.extreme ? LZMA_PRESET_EXTREME : 0)))
        throw Error("unsupported LZMA preset");
    // No use for a dictionary larger than the entry; it only costs memory and time.
    std::uint32_t dict = LZMA_DICT_SIZE_MIN;
    while (dict < size && dict < lzma.dict_size) dict *= 2;
    // For 10000 bytes the doubling runs 4096, 8192, 16384 and stops; the preset's own size remains
    // the upper limit.
    lzma.dict_size = std::min(dict, lzma.dict_size);
    lzma.ext_flags = options.endMarker ? LZMA_LZMA1EXT_ALLOW_EOPM : 0;
    // The plain LZMA1 filter makes the raw encoder finish with an end marker; the EXT one with
    // zero ext_flags leaves it out, so a decoder then has to know the decoded length.
    lzma_filter filters[2] = {{options.endMarker ? LZMA_FILTER_LZMA1 : LZMA_FILTER_LZMA1EXT, &lzma},
                              {LZMA_VLI_UNKNOWN, nullptr}};

    std::vector<unsigned char> out(13);
    if (lzma_properties_encode(&filters[0], out.data()) != LZMA_OK) throw Error("cannot encode LZMA properties");

    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_raw_encoder(&stream, filters) != LZMA_OK) throw Error("cannot start the LZMA encoder");
    std::unique_ptr<lzma_stream, void (*)(lzma_stream*)> guard(&stream, lzma_end);
    // Only a first guess at the room needed; the loop doubles it when the output runs full.
    out.resize(13 + size + size / 16 + 64);
    stream.next_in = data;
    stream.avail_in = size;
    stream.next_out = out.data() + 13;
    stream.avail_out = out.size() - 13;
    for (;;) {
        lzma_ret ret = lzma_code(&stream, LZMA_FINISH);
        if (ret == LZMA_STREAM_END) break;
        if (ret != LZMA_OK) throw Error("LZMA encoding failed");
        if (stream.avail_out == 0) {
            const std::size_t used = out.size();
            out.resize(used * 2);
            // resize may have moved the buffer, so the output pointer is taken afresh.
            stream.next_out = out.data() + used;
            stream.avail_out = out.size() - used;
        }
    }
    const std::uint64_t streamLength = stream.total_out;
    out.resize(13 + streamLength);
    // The length is known only now. It counts the raw stream without the 13 header bytes, and
    // fills bytes 5 to 12.
    for (int i = 0; i < 8; ++i) out[5 + i] = static_cast<unsigned char>(streamLength >> (8 * i));
    return out;
}

// The first pass packs and adds up the directory: names of 5 and 4 units give 4 + (28 + 12) + (28
// + 8) = 80 bytes before the data. The second pass fills the records and appends the data.
std::vector<unsigned char> build(const std::vector<Entry>& entries, const Options& options,
                                 std::vector<Placed>* placed) {
    constexpr std::size_t kMax = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
    if (entries.size() > kMax) throw Error("too many entries");
    std::vector<std::vector<unsigned char>> packedForms(entries.size());
    std::size_t dataBase = 4;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        if (e.bytes.size() > kMax) throw Error("entry too large");
        dataBase += kHead + 2 * paddedUnits(e.name.size());
        if (e.packed && !e.bytes.empty()) {
            auto p = pack(e.bytes.data(), e.bytes.size(), options);
            // A packed entry must come out smaller: equal sizes mean "stored".
            if (p.size() < e.bytes.size()) packedForms[i] = std::move(p);
        }
    }

    std::vector<unsigned char> out(dataBase);
    putInt32(out, 0, static_cast<std::uint32_t>(entries.size()));
    if (placed) placed->clear();
    std::size_t head = 4;
    std::size_t offset = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        // An empty packed form stands for "stored"; a real one has at least its 13 header bytes.
        const auto& stored = packedForms[i].empty() ? e.bytes : packedForms[i];
        if (offset + stored.size() > kMax) throw Error("archive too large");
        // Offsets count from the first data byte, not from the start of the file; placed gets the
        // file position instead.
        putInt32(out, head, static_cast<std::uint32_t>(offset));
        putInt32(out, head + 8, static_cast<std::uint32_t>(e.bytes.size()));
        putInt32(out, head + 12, static_cast<std::uint32_t>(stored.size()));
        // The true name length, without padding. The padding unit stays zero from the vector's
        // initial fill.
        putInt32(out, head + 24, static_cast<std::uint32_t>(e.name.size()));
        for (std::size_t c = 0; c < e.name.size(); ++c) {
            out[head + kHead + 2 * c] = static_cast<unsigned char>(e.name[c] & 0xff);
            out[head + kHead + 2 * c + 1] = static_cast<unsigned char>(e.name[c] >> 8);
        }
        if (placed)
            placed->push_back({head, dataBase + offset, static_cast<std::int32_t>(e.bytes.size()),
                               static_cast<std::int32_t>(stored.size())});
        out.insert(out.end(), stored.begin(), stored.end());
        offset += stored.size();
        head += kHead + 2 * paddedUnits(e.name.size());
    }
    return out;
}

std::vector<Entry> collect(const std::filesystem::path& folder, bool packed, char16_t separator,
                           const std::vector<std::string>& storedExtensions) {
    namespace fs = std::filesystem;
    if (!fs::is_directory(folder)) throw Error("not a folder: " + folder.string());
    std::vector<fs::path> files;
    for (const auto& item : fs::recursive_directory_iterator(folder))
        if (item.is_regular_file()) files.push_back(item.path());

    std::vector<Entry> entries;
    std::map<std::u16string, fs::path> seen;
    for (const fs::path& file : files) {
        Entry e;
        for (const fs::path& part : fs::relative(file, folder)) {
            if (!e.name.empty()) e.name += separator;
            e.name += part.u16string();
        }
        // The lower-cased name is only a key for finding clashes, such as "Art\Logo.png" and
        // "art\logo.PNG"; the entry keeps its own spelling.
        auto [it, fresh] = seen.emplace(lowerAscii(e.name), file);
        if (!fresh) throw Error("names differ only in case: " + it->second.string() + " and " + file.string());

        std::ifstream in(file, std::ios::binary);
        e.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) throw Error("cannot read " + file.string());
        const std::string ext = lowerExtension(file);
        e.packed = packed && std::find(storedExtensions.begin(), storedExtensions.end(), ext) == storedExtensions.end();
        entries.push_back(std::move(e));
    }
    // Directory iteration has no fixed order, so sorting makes the layout repeatable. It compares
    // code units, so "Z" comes before "a".
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return entries;
}

void writeFile(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
    std::filesystem::path temp = path;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Pushes buffered bytes out now, so that a full disk shows up in the test below and not
        // unnoticed in the destructor.
        out.flush();
        if (!out) {
            out.close();
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            throw Error("cannot write " + temp.string());
        }
    }
    std::error_code ec;
    // The stream's scope has ended, so the file is closed, which Windows needs for a rename. Until
    // this step the old archive is untouched.
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        throw Error("cannot replace " + path.string());
    }
}

}  // namespace mirpack
