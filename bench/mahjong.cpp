// A full mahjong board of 144 tiles on the game's mahjong screen: a frame in
// which every tile is redrawn (as in the intro, each tile invalidating
// itself) as a ratio to one full redraw of the screen (target: at most 1.5),
// and the end-game test of the whole board in microseconds. Runs with SDL's
// dummy video driver; prints the figures, never fails.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/dummy_display.h"
#include "engine/gf.h"
#include "engine/xuiTexture.h"
#include "src/kelMahjongGame.h"
#include "src/kelMahjongGameBoard.h"
#include "src/kelMahjongGameTilePiece.h"
#include "src/kelMirelune.h"

using namespace kel;

namespace {

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// Layers of 12 x 6, 10 x 4, 8 x 2, 6 x 2 and 2 x 2 tiles: 144 in all.
std::vector<std::array<std::int32_t, 3>> turtle() {
    std::vector<std::array<std::int32_t, 3>> places;
    const struct {
        std::int32_t layer, row, col, rows, cols;
    } blocks[] = {{0, 0, 0, 6, 12}, {1, 2, 2, 4, 10}, {2, 4, 4, 2, 8}, {3, 4, 6, 2, 6}, {4, 4, 10, 2, 2}};
    for (const auto& b : blocks)
        for (std::int32_t r = 0; r < b.rows; ++r)
            for (std::int32_t c = 0; c < b.cols; ++c) places.push_back({b.layer, b.row + 2 * r, b.col + 2 * c});
    return places;
}

const char* const kFaces[] = {"bamboo_1", "bamboo_2", "bamboo_3", "circle_1", "circle_2", "circle_3", "number_1",
                              "number_2", "number_3", "dragon_red", "wind_east", "season_spring"};

struct Pictures {
    std::vector<std::unique_ptr<xuiTexture>> owned;
    xuiTexture* load(const std::string& name) {
        owned.push_back(std::make_unique<xuiTexture>(gfLoadTexture(fromUtf8("mahjong/" + name + ".png"))));
        return owned.back().get();
    }
};

// The board built as a level file would give it, with faces dealt by pairs
// of free tiles taken off the finished shape, each pair a value of its own
// over the seven sets, so that it can be cleared in any order.
std::unique_ptr<kelMahjongGameBoard> fullBoard(Pictures& pictures) {
    auto board = std::make_unique<kelMahjongGameBoard>();
    for (std::int32_t i = 0; i < 4; ++i) board->setAutoSize(i, 0);
    board->setRect(0, 0, 1024, 620, false);
    board->layers = 5;
    board->tileWidth = 44;
    board->tileHeight = 54;
    board->tileDepthX = 4;
    board->tileDepthY = 6;
    board->offsetX = 240;
    board->offsetY = 150;
    board->tileOffsetX = 11;
    board->tileOffsetY = 3;
    board->shadowTexture = pictures.load("shadow");
    board->baseTexture = pictures.load("base");
    board->shadeTexture = pictures.load("shade");
    board->highlightTexture = pictures.load("highlight");
    std::vector<xuiTexture*> faces;
    for (const char* f : kFaces) faces.push_back(pictures.load(f));
    std::vector<kelMahjongGameTilePiece*> tiles;
    for (const auto& p : turtle()) {
        auto tile = std::make_unique<kelMahjongGameTilePiece>();
        tile->layer = p[0];
        tile->row = p[1];
        tile->col = p[2];
        tiles.push_back(tile.get());
        board->addChild(std::move(tile));
    }
    kelMahjongRules rules;
    rules.grid = &board->grid();
    rules.layers = board->layers;
    for (auto* t : tiles) rules.tiles.push_back(t);
    std::mt19937 random(7);
    for (std::int32_t pair = 0; !rules.tiles.empty(); ++pair) {
        rules.rebuildGrid(rules.tiles);
        std::vector<kelMahjongTile*> free;
        for (kelMahjongTile* t : rules.tiles)
            if (rules.isFree(*t)) free.push_back(t);
        if (free.size() < 2) break;
        std::shuffle(free.begin(), free.end(), random);
        static const char16_t* const kSets[] = {u"Bamboo", u"Number", u"Circle", u"Dragon", u"Wind", u"Seasons", u"Flowers"};
        const std::size_t face = static_cast<std::size_t>(pair) % faces.size();
        for (kelMahjongTile* t : {free[0], free[1]}) {
            t->face.setName = kSets[pair % 7];
            t->face.value = fromUtf8(std::to_string(pair));
            t->face.texture = faces[face];
            rules.tiles.erase(std::find(rules.tiles.begin(), rules.tiles.end(), t));
        }
    }
    return board;
}

double msPerFrame(kelApplication& app, int frames, const std::function<void()>& before) {
    const auto t0 = Clock::now();
    for (int i = 0; i < frames; ++i) {
        before();
        app.tick();
    }
    return msSince(t0) / frames;
}

}  // namespace

int main() {
    kelMirelune app;
    if (!mirbench::openDummyDisplay(app, "mahjong", [](kelApplication& a) { a.loadTextsAndScoring(); })) return 0;
    kelMahjongGame* game = app.mahjongGame;
    if (!game || !app.mahjongLevel.placeholder()) {
        std::fprintf(stderr, "mahjong: the sample main document has no mahjong screen\n");
        return 0;
    }
    Pictures pictures;
    auto* board = static_cast<kelMahjongGameBoard*>(app.mahjongLevel.put(fullBoard(pictures)));
    game->setLevelData(board);
    game->loadLevel(u"bench");
    game->pointer = [] { return xuiPoint(0, 0); };
    game->setFlags(xuiNodeFlags::Visible, true);
    game->startIntro();
    std::uint32_t ticks = gfGetTicks();
    app.tickSource = [&ticks] { return ticks += 33; };
    for (int i = 0; i < 40 && game->state != kelMahjongState::Play; ++i) app.tick();

    // Without presenting the picture: the frame's own work.
    gfDisplay* display = app.display;
    app.display = nullptr;
    double full = 1e300, board144 = 1e300;
    for (int round = 0; round < 5; ++round) {
        full = std::min(full, msPerFrame(app, 60, [&] { app.root.invalidateAll(); }));
        // Every tile redraws itself, as while the intro fades them all in.
        board144 = std::min(board144, msPerFrame(app, 60, [&] {
            for (std::size_t i = 0; i < game->tiles().size(); ++i) game->tileAt(i)->invalidate();
        }));
    }
    std::printf("a frame redrawing all %zu tiles %.3f ms, a full redraw %.3f ms, ratio %.2f (target <= 1.5)\n",
                game->tiles().size(), board144, full, board144 / full);

    // The end-game test over the whole board, as each pass of a shuffle runs it.
    double best = 1e300;
    bool solvable = false;
    for (int round = 0; round < 200; ++round) {
        const auto t0 = Clock::now();
        solvable = game->rules.isSolvable(game->rules.tiles);
        best = std::min(best, msSince(t0) * 1000.0);
    }
    game->rules.rebuildGrid(game->rules.tiles);
    std::printf("the end-game test of %zu tiles: %.1f us (it %s)\n", game->tiles().size(), best,
                solvable ? "clears the board" : "finds it stuck");

    app.display = display;
    app.tickSource = nullptr;
    app.releaseMahjongLevel();
    mirbench::closeDummyDisplay(app);
    return 0;
}
