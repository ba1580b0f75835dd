// Loads arbitrary bytes as a pairs level, the way the game reads one: the
// document through the archive, the level's check, then its cards dealt on a
// screen's board and played for a while with the pointer. A level the check
// refuses must raise its error, and nothing may crash, leak or hang.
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
#include "src/kelMatchTwoGame.h"
#include "src/kelMatchTwoGameBoard.h"
#include "src/kelMatchTwoGameTile.h"

namespace {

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
        fuzz::click(&game, r);
        xuiUpdateTraversal(0.1f).traverse(&game);
    }
    board->stopPlay();
    kelMatchTwoGameBoard::hideTiles(board);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kel;
    if (fuzz::touchesSystemFiles(data, size)) return 0;
    fuzz::ScratchArchive archive("pairs-level", u"level.m2g", data, size);
    if (!archive) return 0;
    xuiXMLParser parser;
    fuzz::addGameReaders(parser);
    try {
        std::unique_ptr<xuiDocument> doc = parser.loadDocument(u"level.m2g");
        if (doc) play(*doc);
    } catch (const Exception&) {
        // A damaged document is the loader's reported failure.
    }
    return 0;
}
