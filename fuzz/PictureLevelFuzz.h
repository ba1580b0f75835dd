// What the two picture-game fuzz targets share: the bytes stored as a level
// file in a small archive and read by path with the game's factory, as the
// level loaders read them; the taken level node put in a placeholder's place
// through a level slot and given to the game; a game tree with its feedback
// templates; and a fixed generator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Exception.h"
#include "engine/nblPath.h"
#include "engine/xuiContainer.h"
#include "engine/xuiImage.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiUpdateTraversal.h"
#include "fuzz/FuzzSupport.h"
#include "src/kelEyeSpyAnimation.h"
#include "src/kelLevelSlot.h"

namespace kel::fuzz {

// The level read from the bytes as the file name, or null; the loader's
// reported failures (a damaged document) give null too.
inline std::unique_ptr<xuiDocument> loadLevel(const std::uint8_t* data, std::size_t size, const std::u16string& name) {
    if (touchesSystemFiles(data, size)) return nullptr;
    ScratchArchive archive("picture-level", name, data, size);
    if (!archive) return nullptr;
    try {
        xuiXMLParser parser;
        addGameReaders(parser);
        return parser.loadDocument(name);
    } catch (const Exception&) {
        return nullptr;
    }
}

// The game's first child: the placeholder of the level, then extra, then the
// three feedback templates.
template <class Game>
xuiControl* buildGame(Game& game, std::unique_ptr<xuiControl> placeholder, std::unique_ptr<xuiControl> extra) {
    auto holder = std::make_unique<xuiContainer>();
    xuiControl* spot = placeholder.get();
    holder->addChild(std::move(placeholder));
    if (extra) holder->addChild(std::move(extra));
    for (const char16_t* id : {u"eyespyanimhint", u"eyespyanimsucess", u"eyespyanimwrong"}) {
        auto t = std::make_unique<kelEyeSpyAnimation>();
        t->setId(id);
        t->setRect(0, 0, 8, 8, false);
        holder->addChild(std::move(t));
    }
    game.addChild(std::move(holder));
    game.bindAnimations();
    crtSrand(1);
    return spot;
}

}  // namespace kel::fuzz
