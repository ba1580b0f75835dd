// Loads arbitrary bytes as a word-search level, the way the game reads one
// (the "wordsearch" string table, the toolkit's and the game's elements),
// sets the level up in a game and plays it: presses, drags along lines and
// off them, releases, a hint, a pause, the end and the release. A level the
// reader rejects must say so with an Exception; nothing may crash, leak or hang.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Exception.h"
#include "engine/xuiLabel.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiTexture.h"
#include "fuzz/FuzzSupport.h"
#include "src/kelImage.h"
#include "src/kelWordSearchGame.h"
#include "src/kelWordSearchGameTile.h"
#include "src/kelWordSearchGameTiles.h"

namespace {

void play(kel::kelWordSearchGame& game, std::uint32_t salt) {
    using namespace kel;
    const int w = std::max(game.cellWidth(), 1), h = std::max(game.cellHeight(), 1);
    auto at = [&](int c, int r, int type, int buttons) {
        game.handleEvent(fuzz::pointer(type, game.originX + c * w + w / 2, game.originY + r * h + h / 2, 1, buttons));
    };
    const int n = std::max(game.rules().columns(), game.rules().rows());
    for (int k = 0; k < 4; ++k) {
        const int c0 = static_cast<int>((salt >> (k * 3)) % 7), r0 = static_cast<int>((salt >> (k * 5)) % 5);
        at(c0, r0, xuiEventType::MouseButtonDown, 0);
        for (int i = 1; i <= n; ++i) at(c0 + i * (k % 3 - 1), r0 + i * ((k + 1) % 3 - 1), xuiEventType::MouseMotion, 1);
        at(c0 + 1, r0 + 2, xuiEventType::MouseMotion, 1);
        at(c0, r0, xuiEventType::MouseMotion, 1);
        if (k == 2) game.setPaused(true), game.setPaused(false);
        at(0, 0, xuiEventType::MouseButtonUp, 0);
    }
    // Every placed word found, forwards.
    for (int guard = 0; guard < 16 && !game.rules().words().empty(); ++guard) {
        const std::vector<std::int32_t> cells = game.rules().words().begin()->second.cells;
        const int columns = std::max(game.rules().columns(), 1);
        at(cells.front() % columns, cells.front() / columns, xuiEventType::MouseButtonDown, 0);
        at(cells.back() % columns, cells.back() / columns, xuiEventType::MouseMotion, 1);
        at(cells.back() % columns, cells.back() / columns, xuiEventType::MouseButtonUp, 0);
        if (guard == 0) game.showHint();
        game.update(0.3f);
    }
    game.complete();
    for (int i = 0; i < 40; ++i) {
        game.update(0.05f);
        for (kelWordSearchGameTile* cell : game.cells()) cell->update(0.05f);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kel;
    if (fuzz::touchesSystemFiles(data, size)) return 0;
    fuzz::ScratchArchive archive("wordsearch", u"level.wsg", data, size);
    if (!archive) return 0;
    {
        // The cells get a size without the display library.
        fuzz::MemoryPicture picture(40, 40);
        xuiTexture cellTexture(&picture.record);
        kelWordSearchGame game;
        for (const char16_t* id : {u"labels", u"strokes"}) {
            auto container = std::make_unique<xuiContainer>();
            container->setId(id);
            for (int i = 0; i < 10; ++i) {
                if (id[0] == u'l') container->addChild(std::make_unique<xuiLabel>());
                else container->addChild(std::make_unique<kelImage>());
            }
            game.addChild(std::move(container));
        }
        xmlStringTable table;
        table.set(u"ws_harbor", u"ANCHOR,LANTERN,SHELL,BOTTLE,COMPASS");
        table.set(u"ws", u"ANCHOR,,ROPE,rope,SAIL,");
        xuiXMLParser parser;
        parser.setStringTable(&table);
        fuzz::addGameReaders(parser);
        try {
            std::unique_ptr<xuiDocument> doc = parser.loadDocument(u"level.wsg");
            auto* tiles = doc ? dynamic_cast<kelWordSearchGameTiles*>(xuiNodeSearchTraversal::findFirstOfType(
                                    doc.get(), kelNodeType::WordSearchGameTiles))
                              : nullptr;
            if (tiles) {
                tiles->normal[0] = &cellTexture;
                if (!tiles->ns) tiles->ns = &cellTexture;
                game.setLevelData(tiles);
                game.setUpLevel(u"fuzz");
                play(game, static_cast<std::uint32_t>(size * 2654435761u));
                game.clearLevel();
                game.setLevelData(nullptr);
            }
        } catch (const Exception&) {
            // The reader's and the grid's reported errors.
        }
    }
    return 0;
}
