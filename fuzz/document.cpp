// Loads arbitrary bytes as a screen document from a small archive, the way
// the game reads its screens: malformed input must give no document, and
// nothing may crash, leak or hang. The game's factory is registered too, so
// every "mir" element's reader meets the bytes. The archive also holds a font
// document, so font elements that name one (or the screen itself) are read
// through it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Exception.h"
#include "engine/Utf.h"
#include "engine/gfvfs.h"
#include "engine/xuiXMLParser.h"
#include "engine/xuicmnXMLExtension.h"
#include "src/kelXMLExtension.h"
#include "tools/packer/mirpack.h"

namespace {

// Paths with a leading "/" or a colon are read from disk; keep the run away
// from device and process files.
bool touchesSystemFiles(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (std::string_view bad : {"/dev", "/proc", "/sys", "/run"})
        if (text.find(bad) != std::string_view::npos) return true;
    return false;
}

const std::string& scratchPath() {
    static const std::string path = "/tmp/fuzz-document-" + std::to_string(getpid()) + ".z";
    return path;
}

constexpr std::string_view kFont =
    "<xui><font id=\"f\" spacewidth=\"3\"/><charinfo char=\"A\" width=\"4\" font=\"f\"/></xui>";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kel;
    if (touchesSystemFiles(data, size)) return 0;
    const std::vector<mirpack::Entry> entries = {
        {u"screen.xui", std::vector<unsigned char>(data, data + size), false},
        {u"font.xui", std::vector<unsigned char>(kFont.begin(), kFont.end()), false},
    };
    const std::string& path = scratchPath();
    try {
        mirpack::writeFile(path, mirpack::build(entries));
        gfvfsMountArchive(u"fz", fromUtf8(path));
    } catch (...) {
        std::remove(path.c_str());
        return 0;
    }
    gfvfsSelect(u"fz");

    xmlStringTable strings;
    strings.set(u"title", u"Title");
    {
        xuiXMLParser parser;
        parser.setStringTable(&strings);
        parser.addExtension(std::make_unique<xuicmnXMLExtension>());
        parser.addExtension(std::make_unique<kelXMLExtension>());
        try {
            std::unique_ptr<xuiDocument> doc = parser.loadDocument(u"screen.xui");
            (void)doc;
        } catch (const Exception&) {
            // Missing entries, "unknown encoding" and file errors are the
            // loader's reported failures.
        }
    }
    gfvfsUnmount(u"fz");
    std::remove(path.c_str());
    return 0;
}
