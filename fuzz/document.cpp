// Loads arbitrary bytes as a screen document: malformed input must give no
// document, and nothing may crash, leak or hang.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "engine/Exception.h"
#include "engine/xuiXMLParser.h"
#include "engine/xuicmnXMLExtension.h"

namespace {

// Paths with a leading "/" or a colon are read from disk; keep the run away
// from device and process files.
bool touchesSystemFiles(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (std::string_view bad : {"/dev", "/proc", "/sys", "/run"})
        if (text.find(bad) != std::string_view::npos) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (touchesSystemFiles(data, size)) return 0;
    kel::xmlStringTable strings;
    strings.set(u"title", u"Title");
    kel::xuiXMLParser parser;
    parser.setStringTable(&strings);
    parser.addExtension(std::make_unique<kel::xuicmnXMLExtension>());
    try {
        std::unique_ptr<kel::xuiDocument> doc = parser.loadDocumentFromMemory(data, size);
        (void)doc;
    } catch (const kel::Exception&) {
        // "unknown encoding" and file errors are the loader's reported failures.
    }
    return 0;
}
