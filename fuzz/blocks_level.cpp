// Loads arbitrary bytes as a sliding-blocks level, the way the game reads
// one, loads it into a block game and plays it: hovers, presses, drags in
// every direction, releases and snaps, the key block pushed out, the closing
// fades. Bad block data must be rejected with an Exception at the load;
// nothing may crash, leak or hang.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Exception.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiTexture.h"
#include "fuzz/FuzzSupport.h"
#include "src/kelBlockPuzzleGame.h"
#include "src/kelBlockPuzzleGameBlock.h"
#include "src/kelBlockPuzzleGameBoard.h"
#include "src/kelFinalBlockPuzzleGame.h"

namespace {

void frames(kel::kelBlockPuzzleGame& game, int n) {
    for (int i = 0; i < n; ++i) {
        game.update(0.05f);
        for (kel::kelBlockPuzzleGameBlock* b : game.blocks()) b->update(0.05f);
    }
}

void play(kel::kelBlockPuzzleGame& game) {
    using namespace kel;
    const std::vector<kelBlockPuzzleGameBlock*> blocks = game.blocks();
    const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (std::size_t i = 0; i < blocks.size() && i < 64; ++i) {
        if (game.state != kelBlockGameState::Play) break;
        const xuiRect r = blocks[i]->getRect(false);
        int x = r.x + 5, y = r.y + 5;
        game.handleEvent(fuzz::move(x, y));
        game.handleEvent(fuzz::press(x, y));
        for (int k = 0; k < 12; ++k) {
            const int* s = steps[(i + k / 3) % 4];
            x += s[0] * 37;
            y += s[1] * 37;
            game.handleEvent(fuzz::pointer(xuiEventType::MouseMotion, x, y, 1, 1));
        }
        game.handleEvent(fuzz::pointer(xuiEventType::MouseButtonUp, x, y));
        frames(game, 3);
    }
    game.complete();
    frames(game, 60);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kel;
    if (fuzz::touchesSystemFiles(data, size)) return 0;
    fuzz::ScratchArchive archive("blocks", u"level.bpg", data, size);
    if (!archive) return 0;
    {
        // One cell high and two wide: the blocks are hit without the display library.
        fuzz::MemoryPicture picture(128, 64);
        xuiTexture texture(&picture.record);
        kelBlockPuzzleGame game(kelNodeType::BlockPuzzleGame);
        kelFinalBlockPuzzleGame finale;
        xuiXMLParser parser;
        fuzz::addGameReaders(parser);
        try {
            std::unique_ptr<xuiDocument> doc = parser.loadDocument(u"level.bpg");
            auto* board = doc ? dynamic_cast<kelBlockPuzzleGameBoard*>(
                                    xuiNodeSearchTraversal::findFirstOfType(doc.get(), kelNodeType::BlockPuzzleGameBoard))
                              : nullptr;
            if (board) {
                for (kelBlockPuzzleGameBlock* block : board->blocks()) block->texNormal = &texture;
                for (kelBlockPuzzleGame* g : {&game, static_cast<kelBlockPuzzleGame*>(&finale)}) {
                    g->setLevelData(board);
                    try {
                        g->loadLevel(u"fuzz");
                        play(*g);
                    } catch (const ArgumentException&) {
                        // Bad block data, rejected at the load.
                    }
                    g->onLevelReleased();
                    g->setLevelData(nullptr);
                }
            }
        } catch (const Exception&) {
        }
    }
    return 0;
}
