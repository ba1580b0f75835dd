// mirpack: builds the game's data archive from a folder.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/packer/mirpack.h"

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: mirpack [options] <archive> <folder>\n"
                 "  --store              store every file as is (default: pack with LZMA)\n"
                 "  --store-ext LIST     store files with these extensions, e.g. .png,.ogg\n"
                 "  --level N            LZMA preset 0..9 (default 6)\n"
                 "  --extreme            slower, slightly smaller packing\n"
                 "  --end-marker         end each LZMA stream with an end marker\n"
                 "  --separator C        folder separator in entry names: \\ (default) or /\n");
}

// Each pass takes the text up to the next comma. start may equal the length, where substr still
// yields an empty string, so a trailing comma just adds an empty item, which is dropped.
// "PNG,,.Ogg" gives ".png" and ".ogg". The items must be lower case because collect compares them
// exactly with a lower-cased extension.
std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        std::string item = text.substr(start, end - start);
        for (char& c : item)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        if (!item.empty()) out.push_back(item[0] == '.' ? item : "." + item);
        start = end + 1;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    mirpack::Options options;
    bool packed = true;
    char16_t separator = u'\\';
    std::vector<std::string> storedExtensions;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Steps i onto the option's value, so the loop does not read that value again as an option
        // or a path. i is captured by reference for this; a missing value ends the program with
        // status 2.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--store") {
            packed = false;
        } else if (arg == "--store-ext") {
            storedExtensions = splitList(value());
        } else if (arg == "--level") {
            const std::string v = value();
            char* end = nullptr;
            const unsigned long level = std::strtoul(v.c_str(), &end, 10);
            // strtoul turns an empty string into 0 and stops quietly at trailing text, so both are
            // tested here: "6x" leaves *end at 'x' and is refused.
            if (v.empty() || *end || level > 9) {
                usage();
                return 2;
            }
            options.level = static_cast<std::uint32_t>(level);
        } else if (arg == "--extreme") {
            options.extreme = true;
        } else if (arg == "--end-marker") {
            options.endMarker = true;
        } else if (arg == "--separator") {
            const std::string v = value();
            if (v != "/" && v != "\\") {
                usage();
                return 2;
            }
            separator = static_cast<char16_t>(v[0]);
        } else if (arg == "-h" || arg == "--help") {
            usage();
            return 0;
        } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
            usage();
            return 2;
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2) {
        usage();
        return 2;
    }
    try {
        // collect and build finish in memory before writeFile touches the disk, so an error in
        // either leaves an existing archive as it was.
        const auto entries = mirpack::collect(positional[1], packed, separator, storedExtensions);
        mirpack::writeFile(positional[0], mirpack::build(entries, options));
        std::printf("%s: %zu entries\n", positional[0].c_str(), entries.size());
    } catch (const std::exception& e) {
        // Status 1 means the run failed, 2 that the command line was wrong. std::exception covers
        // both mirpack::Error and the errors std::filesystem throws.
        std::fprintf(stderr, "mirpack: %s\n", e.what());
        return 1;
    }
    return 0;
}
