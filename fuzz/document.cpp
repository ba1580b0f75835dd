// Loads arbitrary bytes as a screen document from a small archive, the way
// the game reads its screens, then runs the update, render, event, picking
// and search walks over what loaded: malformed input must give no document,
// and nothing may crash, leak or hang. The game's factory is registered too,
// so every "mir" element's reader meets the bytes. The archive also holds a font
// document, so font elements that name one (or the screen itself) are read
// through it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Exception.h"
#include "engine/xuiEventTraversal.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiPickingTraversal.h"
#include "engine/xuiRenderContext.h"
#include "engine/xuiRenderingTraversal.h"
#include "engine/xuiUpdateTraversal.h"
#include "fuzz/FuzzSupport.h"

namespace {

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
    if (fuzz::touchesSystemFiles(data, size)) return 0;
    fuzz::ScratchArchive archive("document", {
        {u"screen.xui", std::vector<unsigned char>(data, data + size), false},
        {u"font.xui", std::vector<unsigned char>(kFont.begin(), kFont.end()), false},
    });
    if (!archive) return 0;

    xmlStringTable strings;
    strings.set(u"title", u"Title");
    xuiXMLParser parser;
    parser.setStringTable(&strings);
    fuzz::addGameReaders(parser);
    try {
        std::unique_ptr<xuiDocument> doc = parser.loadDocument(u"screen.xui");
        if (doc) play(doc.get());
    } catch (const Exception&) {
        // Missing entries, "unknown encoding" and file errors are the
        // loader's reported failures.
    }
    return 0;
}
