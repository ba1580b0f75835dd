// Loads arbitrary bytes as a memory sequence level, the way the game reads
// one: the document through the archive, the level's check, then the level
// set up under a game and played for a while with the pointer over it. A
// level the check refuses must raise its error, and nothing may crash, leak
// or hang.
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
#include "engine/nblPath.h"
#include "engine/xuiEventTraversal.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiUpdateTraversal.h"
#include "engine/xuiXMLParser.h"
#include "engine/xuicmnXMLExtension.h"
#include "src/kelLevelSlot.h"
#include "src/kelSimonSaysGame.h"
#include "src/kelSimonSaysGameObject.h"
#include "src/kelSimonSaysGameObjects.h"
#include "src/kelXMLExtension.h"
#include "tools/packer/mirpack.h"

namespace {

bool touchesSystemFiles(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (std::string_view bad : {"/dev", "/proc", "/sys", "/run"})
        if (text.find(bad) != std::string_view::npos) return true;
    return false;
}

const std::string& scratchPath() {
    static const std::string path = "/tmp/fuzz-memory-level-" + std::to_string(getpid()) + ".z";
    return path;
}

void play(kel::xuiDocument& doc) {
    using namespace kel;
    xuiNode* found = xuiNodeSearchTraversal::findFirstOfType(&doc, kelNodeType::SimonSaysGameObjects);
    try {
        kelSimonSaysGameObjects::checkLevel(found);
    } catch (const Exception&) {
        return;  // refused with its error
    }
    std::unique_ptr<xuiNode> taken = kelDetachNode(found);
    std::unique_ptr<xuiControl> level(xuiControl::fromNode(taken.get()));
    if (!level) return;
    (void)taken.release();
    auto* objects = static_cast<kelSimonSaysGameObjects*>(level.get());
    kelSimonSaysGame game;
    game.setRect(0, 0, 1024, 620, false);
    game.addChild(std::move(level));
    game.setLevelData(objects);
    crtSrand(7);
    game.loadLevel(u"level");
    const std::vector<kelSimonSaysGameObject*> buttons = objects->buttons();
    for (int frame = 0; frame < 400; ++frame) {
        // The pointer visits each button in turn and clicks it.
        const kelSimonSaysGameObject* button = buttons[static_cast<std::size_t>(frame) % buttons.size()];
        const xuiRect r = const_cast<kelSimonSaysGameObject*>(button)->getRect(true);
        xuiEvent events[3];
        events[0].type = xuiEventType::MouseMotion;
        events[0].motion.x = static_cast<std::uint16_t>(r.x + r.w / 2), events[0].motion.y = static_cast<std::uint16_t>(r.y + r.h / 2);
        events[1].type = xuiEventType::MouseButtonDown, events[1].button.button = 1;
        events[1].button.x = events[0].motion.x, events[1].button.y = events[0].motion.y;
        events[2] = events[1];
        events[2].type = xuiEventType::MouseButtonUp;
        for (const xuiEvent& e : events) xuiEventTraversal(e).traverse(&game);
        xuiUpdateTraversal(0.1f).traverse(&game);
        if (frame == 200) game.setPaused(true);
        if (frame == 210) game.setPaused(false);
    }
    game.complete();
    for (int frame = 0; frame < 20; ++frame) xuiUpdateTraversal(0.1f).traverse(&game);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kel;
    if (touchesSystemFiles(data, size)) return 0;
    const std::vector<mirpack::Entry> entries = {{u"level.ssg", std::vector<unsigned char>(data, data + size), false}};
    const std::string& path = scratchPath();
    try {
        mirpack::writeFile(path, mirpack::build(entries));
        gfvfsMountArchive(u"fz", fromUtf8(path));
    } catch (...) {
        std::remove(path.c_str());
        return 0;
    }
    gfvfsSelect(u"fz");
    {
        xuiXMLParser parser;
        parser.addExtension(std::make_unique<xuicmnXMLExtension>());
        parser.addExtension(std::make_unique<kelXMLExtension>());
        try {
            std::unique_ptr<xuiDocument> doc = parser.loadDocument(u"level.ssg");
            if (doc) play(*doc);
        } catch (const Exception&) {
            // A damaged document is the loader's reported failure.
        }
    }
    gfvfsUnmount(u"fz");
    std::remove(path.c_str());
    return 0;
}
