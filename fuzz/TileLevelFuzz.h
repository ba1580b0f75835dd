// Arbitrary bytes as a tile puzzle's level file, read as the game reads a
// level (the toolkit's and the game's elements), its board handed to the
// game over a picture of its own and played: pointer moves and presses on
// the grid, frames, a hint, the skip and the release. Bad data may raise the
// loader's error; nothing may crash, leak or hang.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Exception.h"
#include "engine/gf.h"
#include "engine/xuiImage.h"
#include "engine/xuiTexture.h"
#include "engine/xuiUpdateTraversal.h"
#include "fuzz/FuzzSupport.h"
#include "src/kelLevelSlot.h"
#include "src/kelNodeIndex.h"
#include "src/kelScore.h"

namespace tilefuzz {

inline void initialize() {
    try {
        kel::gfLoadLibrary();  // libgf.so beside this program: the tiles' textures
    } catch (...) {
    }
}

// Loads the bytes as "level.<extension>" and plays its first board of the
// given type in a fresh Game (a kelTileGame or kelTileRotGame).
template <class Game>
int run(const std::uint8_t* data, std::size_t size, const char16_t* extension, std::int32_t boardType) {
    using namespace kel;
    if (!gfIsLoaded() || fuzz::touchesSystemFiles(data, size)) return 0;
    const std::u16string name = std::u16string(u"level.") + extension;
    fuzz::ScratchArchive archive("tiles", name, data, size);
    if (!archive) return 0;

    // The game with its picture, 96 x 72 at (10, 20), and a score keeper.
    xuiTexture pictureTexture(gfCreateTexture(96, 72));
    Game game;
    game.setRect(0, 0, 1024, 620, false);
    auto pictures = std::make_unique<xuiContainer>(xuiNodeType::Container);
    auto picture = std::make_unique<xuiImage>();
    picture->setId(u"minigame_fz");
    picture->setTexture(&pictureTexture);
    picture->setRect(10, 20, 96, 72, false);
    pictures->addChild(std::move(picture));
    game.addChild(std::move(pictures));
    kelScore score;
    game.scoreKeeper = &score;

    std::unique_ptr<xuiDocument> doc;
    try {
        xuiXMLParser parser;
        fuzz::addGameReaders(parser);
        doc = parser.loadDocument(name);
    } catch (const Exception&) {
        // The loader's reported failures: a damaged file, a bad grid.
    }
    if (doc) {
        std::unique_ptr<xuiNode> board = kelDetachNode(kelFindNodeByType(boardType, doc.get()));
        if (auto* control = dynamic_cast<xuiControl*>(board.get())) {
            (void)board.release();
            xuiControl* level = control;
            game.addChild(std::unique_ptr<xuiControl>(control));
            game.setLevelData(level);
            game.setUp(u"fz");
            for (int y = 20; y < 100; y += 23) {
                for (int x = 10; x < 110; x += 31) {
                    game.handleEvent(fuzz::pointer(xuiEventType::MouseMotion, x, y));
                    game.handleEvent(fuzz::pointer(xuiEventType::MouseButtonDown, x, y, 1 + 3 * ((x + y) & 1)));
                    for (int f = 0; f < 4; ++f) xuiUpdateTraversal(0.05f).traverse(&game);
                }
            }
            if constexpr (requires { game.showHint(); }) game.showHint();
            for (int f = 0; f < 20; ++f) xuiUpdateTraversal(0.1f).traverse(&game);
            game.solve();
            for (int f = 0; f < 30; ++f) xuiUpdateTraversal(0.1f).traverse(&game);
            game.releaseTiles();
            game.setLevelData(nullptr);
        }
    }
    doc.reset();
    return 0;
}

}  // namespace tilefuzz
