// Loads arbitrary bytes as a screen document from a small archive, the way
// the game reads its screens, then runs the update, render, event, picking
// and search walks over what loaded: malformed input must give no document,
// and nothing may crash, leak or hang. The game's factory is registered too,
// so every "mir" element's reader meets the bytes. The archive also holds a font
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
#include "engine/xuiEventTraversal.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiPickingTraversal.h"
#include "engine/xuiRenderContext.h"
#include "engine/xuiRenderingTraversal.h"
#include "engine/xuiUpdateTraversal.h"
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

// A frame of play over the document: pointer and key events, an update,
// drawing of the whole screen, picking, and the searches element readers and
// the game make.
void play(kel::xuiDocument* doc) {
    using namespace kel;
    xuiEvent events[4];
    events[0].type = xuiEventType::MouseMotion, events[0].motion.x = 20, events[0].motion.y = 20;
    events[1].type = xuiEventType::MouseButtonDown, events[1].button.button = 1, events[1].button.x = 20;
    events[2].type = xuiEventType::MouseButtonUp, events[2].button.button = 1, events[2].button.x = 20;
    events[3].type = xuiEventType::KeyDown, events[3].key.sym = 13;
    for (const xuiEvent& event : events) xuiEventTraversal(event).traverse(doc);
    xuiUpdateTraversal(0.02f).traverse(doc);
    xuiRenderContext context(nullptr);
    context.setClipRect({0, 0, 1024, 768});
    doc->addDirtyRect({0, 0, 1024, 768});
    xuiRenderingTraversal(context).traverse(doc);
    for (std::int32_t xy : {0, 20, 500}) xuiPickingTraversal().pick(-1, doc, xy, xy);
    std::vector<xuiNode*> found;
    for (std::int32_t type : {xuiNodeType::Control, xuiNodeType::Label, xuiNodeType::Font, xuiNodeType::Group})
        xuiNodeSearchTraversal::findAllOfType(found, doc, type);
    xuiNodeSearchTraversal::findById(doc, xuiNodeType::Control, u"b");
    xuiNodeSearchTraversal::findFirstOfType(doc, xuiNodeType::Texture);
}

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
            if (doc) play(doc.get());
        } catch (const Exception&) {
            // Missing entries, "unknown encoding" and file errors are the
            // loader's reported failures.
        }
    }
    gfvfsUnmount(u"fz");
    std::remove(path.c_str());
    return 0;
}
