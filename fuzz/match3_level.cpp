// Loads arbitrary bytes as a match-three level the way the game reads one,
// sets it up on a game of its own and plays it: picks and swaps on its
// cells, hints, shuffles, pauses, the end and the release. Bad levels give
// the loader's error; nothing may crash, leak or hang. Without the display
// library no picture loads, so every item kind is given empty pictures of
// the fuzzer's own: the items are made and move all the same.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Exception.h"
#include "engine/xuiEventTraversal.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiTexture.h"
#include "engine/xuiUpdateTraversal.h"
#include "fuzz/FuzzSupport.h"
#include "src/kelLevelSlot.h"
#include "src/kelMatchThreeGame.h"
#include "src/kelMatchThreeGameBoard.h"
#include "src/kelMatchThreeGameItemType.h"
#include "src/kelMatchThreeGameTile.h"
#include "src/kelNodeTypes.h"

namespace {

void play(kel::kelMatchThreeGame& game, const std::uint8_t* data, std::size_t size) {
    using namespace kel;
    kelMatchThreeGameBoard* board = game.board();
    std::vector<kelMatchThreeGameTile*> cells;
    for (std::int32_t i = 0; board && i < board->rules().cellCount(); ++i)
        if (kelMatchThreeGameTile* cell = board->cellOf(i)) cells.push_back(cell);
    auto centre = [&](std::size_t k) {
        const xuiRect r = cells[k % cells.size()]->getRect(false);
        const xuiPoint m = fuzz::middle(r);
        return std::pair{m.x, m.y};
    };
    for (int frame = 0; frame < 240; ++frame) {
        const std::uint8_t b = size ? data[static_cast<std::size_t>(frame) % size] : 0;
        if (!cells.empty() && frame % 7 == 0) {
            auto [x, y] = centre(b);
            xuiEventTraversal(fuzz::pointer(xuiEventType::MouseButtonDown, x, y)).traverse(&game);
            xuiEventTraversal(fuzz::pointer(xuiEventType::MouseButtonUp, x, y)).traverse(&game);
            auto [x2, y2] = centre(b + 1u);
            xuiEventTraversal(fuzz::pointer(xuiEventType::MouseMotion, x2, y2)).traverse(&game);
            xuiEventTraversal(fuzz::pointer(xuiEventType::MouseButtonDown, x2, y2)).traverse(&game);
        }
        switch (b % 41) {
        case 0: game.showHint(); break;
        case 1: game.shuffle(); break;
        case 2: game.setPaused(true); break;
        case 3: game.setPaused(false); break;
        case 4: game.continueAfterHelp(); break;
        case 5: if (frame > 200) game.complete(); break;
        default: break;
        }
        xuiUpdateTraversal(0.05f).traverse(&game);
    }
    game.complete();
    for (int frame = 0; frame < 200; ++frame) xuiUpdateTraversal(0.05f).traverse(&game);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kel;
    if (fuzz::touchesSystemFiles(data, size)) return 0;
    fuzz::ScratchArchive archive("match3", u"level.mtg", data, size);
    if (!archive) return 0;
    {
        xuiXMLParser parser;
        fuzz::addGameReaders(parser);
        std::vector<std::unique_ptr<xuiTexture>> pictures;
        try {
            std::unique_ptr<xuiDocument> doc = parser.loadDocument(u"level.mtg");
            xuiNode* found = doc ? xuiNodeSearchTraversal::findFirstOfType(doc.get(), kelNodeType::MatchThreeGameBoard) : nullptr;
            std::unique_ptr<xuiNode> board = found ? kelDetachNode(found) : nullptr;
            if (board && board->builtAs(xuiNode::BuiltControl)) {
                std::vector<xuiNode*> kinds;
                xuiNodeSearchTraversal::findAllOfType(kinds, board.get(), kelNodeType::MatchThreeGameItemType);
                for (xuiNode* node : kinds) {
                    auto* kind = static_cast<kelMatchThreeGameItemType*>(node);
                    for (xuiTexture** t : {&kind->stillTexture, &kind->animatedTexture, &kind->bombTexture}) {
                        if (*t) continue;
                        pictures.push_back(std::make_unique<xuiTexture>());
                        *t = pictures.back().get();
                    }
                }
                kelMatchThreeGame game;
                auto* raw = static_cast<kelMatchThreeGameBoard*>(board.get());
                game.addChild(std::unique_ptr<xuiControl>(static_cast<xuiControl*>(board.release())));
                game.tilew = 40;
                game.tileh = 40;
                game.setLevelData(raw);
                try {
                    game.loadLevel(u"level", size % 2 == 1, false);
                    play(game, data, size);
                } catch (const Exception&) {
                    // A cell outside the board or a board too large: the loader's error.
                }
                raw->clear();
            }
        } catch (const Exception&) {
        }
    }
    return 0;
}
