// Cutting every piece of a 1024 x 768 jigsaw of 48 pieces (8 by 6 cells of
// 128 pixels, masks with a 20-pixel margin for their tabs) through the
// game's cut, against one full-screen opaque blit of the display library.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/least_time_recorder.h"
#include "engine/Exception.h"
#include "engine/Utf.h"
#include "engine/gf.h"
#include "engine/xuiTexture.h"
#include "platform/system/System.h"
#include "src/kelJigSawGame.h"
#include "src/kelJigSawGamePiece.h"
#include "src/kelNodeTypes.h"

namespace {

using namespace kel;

// Times the game's own cut of a whole jigsaw against full-screen blits of the display library.
// setUp paints a noise picture and makes one mask and one piece per cell, and the cut benchmark
// goes through them by a shared index. The three benchmarks are registered in alternating rounds,
// and main divides the recorded cut time by each blit's. A mask measures 128 + 2 * 20 = 168 pixels
// a side, so neighbouring cuts overlap.
constexpr int kW = 1024, kH = 768, kCols = 8, kRows = 6, kCell = 128, kMargin = 20, kMask = kCell + 2 * kMargin;

gfTexture* screen = nullptr;
gfTexture* opaque = nullptr;
gfTexture* translucent = nullptr;  // alpha varying per pixel, as the pieces are
std::unique_ptr<xuiTexture> picture;
// masks and pieces run in parallel, row by row: index r * kCols + c is the cell in row r, column
// c.
std::vector<std::unique_ptr<xuiTexture>> masks;
std::vector<std::unique_ptr<kelJigSawGamePiece>> pieces;

// pitch counts bytes and x counts pixels, so the row is found on a byte pointer before the cast.
// Nothing checks the range; callers keep x and y inside the texture.
std::uint32_t& at(gfTexture* t, int x, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(t->pixels) + std::ptrdiff_t(y) * t->pitch)[x];
}

// The cell, with round tabs reaching into the margin on two sides.
void paintMask(gfTexture* t) {
    for (int y = 0; y < kMask; ++y)
        for (int x = 0; x < kMask; ++x) {
            const bool cell = x >= kMargin && y >= kMargin && x < kMargin + kCell && y < kMargin + kCell;
            // Two discs of radius 16: one centred at 154, 84 on the right edge, the other at 84,
            // 14 on the top edge. Both reach slightly past the mask, where the loops cut them off.
            // Pixel 160, 84 is inside (36 <= 256), while 160, 100 is outside (36 + 256 = 292).
            const int dx = x - (kMargin + kCell + 6), dy = y - kMask / 2;
            const int ex = x - kMask / 2, ey = y - (kMargin - 6);
            const bool tab = dx * dx + dy * dy <= 16 * 16 || ex * ex + ey * ey <= 16 * 16;
            // Inside is white and outside black, both with alpha 255, so the shape is in the
            // colour and not in the alpha.
            at(t, x, y) = cell || tab ? 0xffffffffu : 0xff000000u;
        }
}

bool setUp() {
    std::string self = toUtf8(plat::executablePath());
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    gfLoadLibraryFrom(self.substr(0, self.rfind('/')) + "/libgf.so");
    if (!gfInitialize()) return false;
    screen = gfCreateTexture(kW, kH);
    opaque = gfCreateTexture(kW, kH);
    translucent = gfCreateTexture(kW, kH);
    picture = std::make_unique<xuiTexture>(gfCreateTexture(kW, kH));
    if (!screen || !opaque || !translucent || !picture->getTexture()) return false;
    // One generator runs on through all three pictures, so they differ from each other yet are the
    // same on every run.
    std::uint32_t v = 12345;
    for (gfTexture* t : {opaque, picture->getTexture()})
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                v ^= v << 13, v ^= v >> 17, v ^= v << 5;
                at(t, x, y) = v | 0xff000000u;
            }
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            v ^= v << 13, v ^= v >> 17, v ^= v << 5;
            at(translucent, x, y) = v;
        }
    for (int i = 0; i < kCols * kRows; ++i) {
        masks.push_back(std::make_unique<xuiTexture>(gfCreateTexture(kMask, kMask)));
        if (!masks.back()->getTexture()) return false;
        paintMask(masks.back()->getTexture());
        pieces.push_back(std::make_unique<kelJigSawGamePiece>(kelNodeType::JigSawGamePiece));
    }
    return true;
}

void CutAllPieces(benchmark::State& st) {
    for (auto _ : st) {
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c) {
                const int i = r * kCols + c;
                // The rectangle is the cell widened by the margin: row 2, column 3 starts at 364,
                // 236. Border cells reach beyond the picture, the first one starting at -20, -20.
                // The same pieces are cut again in each iteration.
                kelJigSawGame::cutPieceTexture(masks[std::size_t(i)].get(), pieces[std::size_t(i)].get(), picture.get(),
                                               xuiRect(c * kCell - kMargin, r * kCell - kMargin, kMask, kMask), 0, 0);
            }
        benchmark::ClobberMemory();
    }
}

// One quad over the whole screen texture at its natural size; x1, y1, u1 and v1 stay 0 from the
// initialiser. The blend state is set on each call because the two benchmarks alternate.
void blit(bool blend) {
    if (blend) gfEnable(gfStateBlend);
    else gfDisable(gfStateBlend);
    gfBindTexture(blend ? translucent : opaque);
    gfTexture* prev = gfSetRenderTarget(screen);
    gfQuadGeometry g{};
    g.kind = 4;
    g.x2 = float(kW), g.y2 = float(kH), g.u2 = float(kW), g.v2 = float(kH);
    g.colour = 255;
    gfDrawGeometry(&g);
    gfSetRenderTarget(prev);
    gfBindTexture(nullptr);
}

void FullScreenBlit(benchmark::State& st) {
    for (auto _ : st) blit(false);
}
void FullScreenBlendedBlit(benchmark::State& st) {
    for (auto _ : st) blit(true);
}

}  // namespace

int main(int argc, char** argv) {
    bool ready = false;
    try {
        ready = setUp();
    } catch (const Exception& e) {
        std::printf("%s\n", toUtf8(e.toString()).c_str());
    }
    if (!ready) {
        std::printf("display library unavailable (build the gf target)\n");
        return 0;
    }
    // Round after round, each in turn: the machine's other work then weighs on
    // the cut and on the blits alike, and each keeps its least time.
    for (int round = 0; round < 5; ++round) {
        // The names repeat from round to round on purpose, so that the five times of a benchmark
        // meet under one key. Repetitions would instead run all five of one benchmark back to
        // back.
        benchmark::RegisterBenchmark("cut 48 pieces of 1024x768", CutAllPieces);
        benchmark::RegisterBenchmark("gf opaque blit 1024x768", FullScreenBlit);
        benchmark::RegisterBenchmark("gf blended blit 1024x768", FullScreenBlendedBlit);
    }
    benchmark::Initialize(&argc, argv);
    mirbench::LeastTimeRecorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    auto& s = recorder.seconds;
    // A benchmark left out by a filter reads as 0 here, and the checks below then print 0 instead
    // of dividing by it.
    const double cut = s["cut 48 pieces of 1024x768"], opaqueBlit = s["gf opaque blit 1024x768"],
                 blendedBlit = s["gf blended blit 1024x768"];
    std::printf("\n%-30s %12s %16s %17s %s\n", "jigsaw", "time (us)", "x opaque blit", "x blended blit", "target");
    std::printf("%-30s %12.1f %16.2f %17.2f %s\n", "cut 48 pieces of 1024x768", cut * 1e6,
                opaqueBlit > 0 ? cut / opaqueBlit : 0.0, blendedBlit > 0 ? cut / blendedBlit : 0.0, "<= 3 x blit");
    // Emptied while main still runs, so the texture objects are not left to the destruction of
    // globals after it returns.
    pieces.clear();
    masks.clear();
    picture.reset();
    return 0;
}
