// Loads arbitrary bytes as a memory sequence level, the way the game reads
// one: the document through the archive, the level's check, then the level
// set up under a game and played for a while with the pointer over it. A
// level the check refuses must raise its error, and nothing may crash, leak
// or hang.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Exception.h"
#include "engine/nblPath.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiUpdateTraversal.h"
#include "fuzz/FuzzSupport.h"
#include "src/kelLevelSlot.h"
#include "src/kelSimonSaysGame.h"
#include "src/kelSimonSaysGameObject.h"
#include "src/kelSimonSaysGameObjects.h"

namespace {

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
        fuzz::click(&game, r);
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
    if (fuzz::touchesSystemFiles(data, size)) return 0;
    fuzz::ScratchArchive archive("memory-level", u"level.ssg", data, size);
    if (!archive) return 0;
    xuiXMLParser parser;
    fuzz::addGameReaders(parser);
    try {
        std::unique_ptr<xuiDocument> doc = parser.loadDocument(u"level.ssg");
        if (doc) play(*doc);
    } catch (const Exception&) {
        // A damaged document is the loader's reported failure.
    }
    return 0;
}
