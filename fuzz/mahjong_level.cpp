// Loads arbitrary bytes as a mahjong level file through the game's own
// loader into a mahjong screen, builds the board and plays it: the intro,
// hover, presses all over the board, a hint, a shuffle on boards of a
// playable size, the skip and the release. A damaged level must be refused
// with the loader's error or give no board; nothing may crash, leak or hang.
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
#include "engine/xuiUpdateTraversal.h"
#include "src/kelMahjongGame.h"
#include "src/kelMahjongGameBoard.h"
#include "src/kelMirelune.h"
#include "tools/packer/mirpack.h"

namespace {

using namespace kel;

// Paths with a leading "/" or a colon are read from disk; keep the run away
// from device and process files.
bool touchesSystemFiles(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (std::string_view bad : {"/dev", "/proc", "/sys", "/run"})
        if (text.find(bad) != std::string_view::npos) return true;
    return false;
}

const std::string& scratchPath() {
    static const std::string path = "/tmp/fuzz-mahjong-" + std::to_string(getpid()) + ".z";
    return path;
}

// The application with a mahjong screen of its own: the game, the table
// and the board placeholder the loader replaces.
struct MahjongScreen {
    kelMirelune app;
    std::unique_ptr<kelMahjongGame> game = std::make_unique<kelMahjongGame>(kelNodeType::MahjongGame);
    MahjongScreen() {
        auto table = std::make_unique<xuiContainer>();
        auto placeholder = std::make_unique<kelMahjongGameBoard>();
        app.mahjongLevel.bind(placeholder.get());
        table->addChild(std::move(placeholder));
        game->addChild(std::move(table));
        game->pointer = [] { return xuiPoint(500, 300); };
        app.mahjongGame = game.get();
    }
    ~MahjongScreen() {
        app.releaseMahjongLevel();
        app.mahjongLevel.unbind();
        app.mahjongGame = nullptr;
    }
};

xuiEvent press(std::int32_t x, std::int32_t y) {
    xuiEvent e;
    e.type = xuiEventType::MouseButtonDown;
    e.button.button = 1;
    e.button.x = static_cast<std::uint16_t>(x);
    e.button.y = static_cast<std::uint16_t>(y);
    return e;
}

void run(kelMahjongGame& game, int frames) {
    for (int i = 0; i < frames; ++i) xuiUpdateTraversal(0.1f).traverse(&game);
}

void play(kelMahjongGame& game) {
    game.startIntro();
    run(game, 8);
    for (std::int32_t y = 0; y < 640; y += 23)
        for (std::int32_t x = 0; x < 1040; x += 29) game.handleEvent(press(x, y));
    run(game, 4);
    game.showHint();
    run(game, 3);
    if (game.tiles().size() <= 150) game.shuffle();
    run(game, 2);
    game.solve();
    run(game, 4);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (touchesSystemFiles(data, size)) return 0;
    static MahjongScreen* screen = new MahjongScreen;  // one application for the whole run
    const std::vector<mirpack::Entry> entries = {
        {u"mahjong01.msg", std::vector<unsigned char>(data, data + size), false},
    };
    const std::string& path = scratchPath();
    try {
        mirpack::writeFile(path, mirpack::build(entries));
        gfvfsMountArchive(u"fz", fromUtf8(path));
    } catch (...) {
        std::remove(path.c_str());
        return 0;
    }
    gfvfsSelect(u"fz");
    try {
        screen->app.loadMahjongLevel(u"mahjong01.msg");
        screen->game->loadLevel(u"harbor");
        play(*screen->game);
    } catch (const Exception&) {
        // A level the loader refuses, with its reason.
    }
    screen->app.releaseMahjongLevel();
    screen->game->update(0.1f);
    gfvfsUnmount(u"fz");
    std::remove(path.c_str());
    return 0;
}
