// Loads arbitrary bytes as a pairs level, the way the game reads one: the
// document through the archive, the level's check, then its cards dealt on a
// screen's board and played for a while with the pointer. A level the check
// refuses must raise its error, and nothing may crash, leak or hang.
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
#include "src/kelMatchTwoGame.h"
#include "src/kelMatchTwoGameBoard.h"
#include "src/kelMatchTwoGameTile.h"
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
    static const std::string path = "/tmp/fuzz-pairs-level-" + std::to_string(getpid()) + ".z";
    return path;
}

void play(kel::xuiDocument& doc) {
    using namespace kel;
    auto* level = dynamic_cast<kelMatchTwoGameBoard*>(
        xuiNodeSearchTraversal::findFirstOfType(&doc, kelNodeType::MatchTwoGameBoard));
    try {
        kelMatchTwoGameBoard::checkLevel(level);
    } catch (const Exception&) {
        return;  // refused with its error
    }
    kelMatchTwoGame game;
    game.setRect(0, 0, 1024, 620, false);
    auto screenBoard = std::make_unique<kelMatchTwoGameBoard>();
    kelMatchTwoGameBoard* board = screenBoard.get();
    board->setRect(100, 40, 800, 560, false);
    board->rows = 5;
    board->cols = 6;
    game.addChild(std::move(screenBoard));
    board->takeLevel(*level);
    crtSrand(7);
    board->reset();
    crtSrand(8);
    board->shuffleTiles();
    board->layoutTiles();
    game.loadLevel(u"level");
    const std::vector<kelMatchTwoGameTile*> tiles = board->tiles();
    for (int frame = 0; frame < 600; ++frame) {
        // The pointer visits the cards in turn and presses each.
        kelMatchTwoGameTile* tile = tiles[static_cast<std::size_t>(frame * 7) % tiles.size()];
        const xuiRect r = tile->getRect(true);
        xuiEvent events[3];
        events[0].type = xuiEventType::MouseMotion;
        events[0].motion.x = static_cast<std::uint16_t>(r.x + r.w / 2), events[0].motion.y = static_cast<std::uint16_t>(r.y + r.h / 2);
        events[1].type = xuiEventType::MouseButtonDown, events[1].button.button = 1;
        events[1].button.x = events[0].motion.x, events[1].button.y = events[0].motion.y;
        events[2] = events[1];
        events[2].type = xuiEventType::MouseButtonUp;
        for (const xuiEvent& e : events) xuiEventTraversal(e).traverse(&game);
        xuiUpdateTraversal(0.1f).traverse(&game);
    }
    board->stopPlay();
    kelMatchTwoGameBoard::hideTiles(board);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kel;
    if (touchesSystemFiles(data, size)) return 0;
    const std::vector<mirpack::Entry> entries = {{u"level.m2g", std::vector<unsigned char>(data, data + size), false}};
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
            std::unique_ptr<xuiDocument> doc = parser.loadDocument(u"level.m2g");
            if (doc) play(*doc);
        } catch (const Exception&) {
            // A damaged document is the loader's reported failure.
        }
    }
    gfvfsUnmount(u"fz");
    std::remove(path.c_str());
    return 0;
}
