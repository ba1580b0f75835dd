// What the two picture-game fuzz targets share: the bytes stored as a level
// file in a small archive and read by path with the game's factory, as the
// level loaders read them; the taken level node put in a placeholder's place
// through a level slot and given to the game; a game tree with its feedback
// templates; and a fixed generator.
#pragma once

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
#include "engine/xuiContainer.h"
#include "engine/xuiEvent.h"
#include "engine/xuiImage.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiUpdateTraversal.h"
#include "engine/xuiXMLParser.h"
#include "engine/xuicmnXMLExtension.h"
#include "src/kelEyeSpyAnimation.h"
#include "src/kelLevelSlot.h"
#include "src/kelXMLExtension.h"
#include "tools/packer/mirpack.h"

namespace kel::fuzz {

inline bool touchesSystemFiles(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (std::string_view bad : {"/dev", "/proc", "/sys", "/run"})
        if (text.find(bad) != std::string_view::npos) return true;
    return false;
}

// The level read from the bytes as the file name, or null; the loader's
// reported failures (a damaged document) give null too.
inline std::unique_ptr<xuiDocument> loadLevel(const std::uint8_t* data, std::size_t size, const std::u16string& name) {
    if (touchesSystemFiles(data, size)) return nullptr;
    static const std::string path = "/tmp/fuzz-picture-level-" + std::to_string(getpid()) + ".z";
    const std::vector<mirpack::Entry> entries = {{name, std::vector<unsigned char>(data, data + size), false}};
    try {
        mirpack::writeFile(path, mirpack::build(entries));
        gfvfsMountArchive(u"fz", fromUtf8(path));
    } catch (...) {
        std::remove(path.c_str());
        return nullptr;
    }
    gfvfsSelect(u"fz");
    std::unique_ptr<xuiDocument> doc;
    try {
        xuiXMLParser parser;
        parser.addExtension(std::make_unique<xuicmnXMLExtension>());
        parser.addExtension(std::make_unique<kelXMLExtension>());
        doc = parser.loadDocument(name);
    } catch (const Exception&) {
        doc.reset();
    }
    gfvfsUnmount(u"fz");
    std::remove(path.c_str());
    return doc;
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

inline xuiEvent press(std::int32_t x, std::int32_t y, std::uint8_t button = 1) {
    xuiEvent e;
    e.type = xuiEventType::MouseButtonDown;
    e.button.button = button;
    e.button.x = static_cast<std::uint16_t>(x);
    e.button.y = static_cast<std::uint16_t>(y);
    return e;
}

inline xuiEvent move(std::int32_t x, std::int32_t y) {
    xuiEvent e;
    e.type = xuiEventType::MouseMotion;
    e.motion.x = static_cast<std::uint16_t>(x);
    e.motion.y = static_cast<std::uint16_t>(y);
    return e;
}

}  // namespace kel::fuzz
