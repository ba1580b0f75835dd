// Loads arbitrary bytes as a sliding-blocks level, the way the game reads
// one, loads it into a block game and plays it: hovers, presses, drags in
// every direction, releases and snaps, the key block pushed out, the closing
// fades. Bad block data must be rejected with an Exception at the load;
// nothing may crash, leak or hang.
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
#include "engine/xuiEvent.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiTexture.h"
#include "engine/xuiXMLParser.h"
#include "engine/xuicmnXMLExtension.h"
#include "src/kelBlockPuzzleGame.h"
#include "src/kelBlockPuzzleGameBlock.h"
#include "src/kelBlockPuzzleGameBoard.h"
#include "src/kelFinalBlockPuzzleGame.h"
#include "src/kelXMLExtension.h"
#include "tools/packer/mirpack.h"

namespace {

bool touchesSystemFiles(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (std::string_view bad : {"/dev", "/proc", "/sys", "/run"})
        if (text.find(bad) != std::string_view::npos) return true;
    return false;
}

// An opaque picture in memory, one cell high and two wide, so that blocks
// are hit without the display library.
struct MemoryPicture {
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(128 * 64, 0xff000000u);
    kel::gfTexture record{};
    MemoryPicture() {
        record.bytesPerPixel = 4;
        record.bitsPerPixel = 32;
        record.alphaMask = 0xff000000u;
        record.alphaShift = 24;
        record.width = 128;
        record.height = 64;
        record.alpha = 255;
        record.pitch = 128 * 4;
        record.pixels = pixels.data();
    }
};

kel::xuiEvent pointer(std::int32_t type, int x, int y, int buttons) {
    kel::xuiEvent e;
    e.type = type;
    if (type == kel::xuiEventType::MouseMotion) {
        e.motion.x = static_cast<std::uint16_t>(x);
        e.motion.y = static_cast<std::uint16_t>(y);
        e.motion.buttons = static_cast<std::uint8_t>(buttons);
    } else {
        e.button.x = static_cast<std::uint16_t>(x);
        e.button.y = static_cast<std::uint16_t>(y);
        e.button.button = 1;
    }
    return e;
}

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
        game.handleEvent(pointer(xuiEventType::MouseMotion, x, y, 0));
        game.handleEvent(pointer(xuiEventType::MouseButtonDown, x, y, 0));
        for (int k = 0; k < 12; ++k) {
            const int* s = steps[(i + k / 3) % 4];
            x += s[0] * 37;
            y += s[1] * 37;
            game.handleEvent(pointer(xuiEventType::MouseMotion, x, y, 1));
        }
        game.handleEvent(pointer(xuiEventType::MouseButtonUp, x, y, 0));
        frames(game, 3);
    }
    game.complete();
    frames(game, 60);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kel;
    if (touchesSystemFiles(data, size)) return 0;
    const std::vector<mirpack::Entry> entries = {{u"level.bpg", std::vector<unsigned char>(data, data + size), false}};
    static const std::string path = "/tmp/fuzz-blocks-" + std::to_string(getpid()) + ".z";
    try {
        mirpack::writeFile(path, mirpack::build(entries));
        gfvfsMountArchive(u"fz", fromUtf8(path));
    } catch (...) {
        std::remove(path.c_str());
        return 0;
    }
    gfvfsSelect(u"fz");
    {
        MemoryPicture picture;
        xuiTexture texture(&picture.record);
        kelBlockPuzzleGame game(kelNodeType::BlockPuzzleGame);
        kelFinalBlockPuzzleGame finale;
        xuiXMLParser parser;
        parser.addExtension(std::make_unique<xuicmnXMLExtension>());
        parser.addExtension(std::make_unique<kelXMLExtension>());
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
    gfvfsUnmount(u"fz");
    std::remove(path.c_str());
    return 0;
}
