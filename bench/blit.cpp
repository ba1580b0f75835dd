// Full-screen and sprite blits of the display library against memcpy of the
// same bytes and against SDL's own software blitter, printed side by side.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/least_time_recorder.h"
#include "engine/Exception.h"
#include "engine/Utf.h"
#include "engine/gf.h"
#include "platform/system/System.h"

namespace {

using namespace kel;

// Times the display library's blits, plain memcpy and SDL's blitter over pictures of the same
// sizes, then prints a table of ratios. setUp loads the library, creates and paints the textures,
// and wraps four of them as SDL surfaces over the same pixels, so both blitters read and write the
// same memory. The benchmarks draw between these shared globals, so setUp has to succeed before
// any of them runs. main ties results to table rows by benchmark name.
constexpr int kW = 1024, kH = 768, kSprite = 64;

gfTexture* screen = nullptr;      // the display's surface (or a stand-in texture)
gfTexture* opaque = nullptr;      // full-screen picture, alpha 255
gfTexture* translucent = nullptr; // full-screen picture, alpha varying per pixel
gfTexture* sprite = nullptr;      // 64 x 64, alpha varying per pixel
gfTexture* offscreen = nullptr;   // a transparent render target
gfTexture* layered = nullptr;     // a render target holding an opaque picture, as a capture after its first layer
SDL_Surface* sdlScreen = nullptr;
SDL_Surface* sdlOpaque = nullptr;
SDL_Surface* sdlTranslucent = nullptr;
SDL_Surface* sdlSprite = nullptr;

// Fills the texture with xorshift noise from a fixed seed, so runs are repeatable. Rows are found
// through pitch, which counts bytes and may exceed width * 4. Without varyAlpha the top byte is
// forced to 255: 0x12345678 becomes 0xff345678.
void paint(gfTexture* t, bool varyAlpha) {
    std::uint32_t x = 12345;
    for (int y = 0; y < t->height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(t->pixels) + y * t->pitch);
        for (int i = 0; i < t->width; ++i) {
            x ^= x << 13, x ^= x >> 17, x ^= x << 5;
            row[i] = varyAlpha ? x : (x | 0xff000000u);
        }
    }
}

// The surface borrows the texture's pixels without copying or owning them, so the texture must
// outlive it. The mode is set explicitly because SDL turns blending on by default for a format
// with alpha, and the opaque case has to be a plain copy.
SDL_Surface* wrap(gfTexture* t, SDL_BlendMode mode) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(t->pixels, t->width, t->height, 32, t->pitch,
                                                        SDL_PIXELFORMAT_ARGB8888);
    SDL_SetSurfaceBlendMode(s, mode);
    return s;
}

// Draws src unscaled with its top left corner at x, y: the sprite at 300, 200 covers up to 364,
// 264. The previous target and an empty binding are put back afterwards, but the blend state is
// not, so each call sets it for itself.
void draw(gfTexture* target, gfTexture* src, int x, int y, bool blend) {
    if (blend) gfEnable(gfStateBlend);
    else gfDisable(gfStateBlend);
    gfBindTexture(src);
    gfTexture* prev = gfSetRenderTarget(target);
    gfQuadGeometry g{};
    g.kind = 4;
    g.x1 = float(x), g.y1 = float(y), g.x2 = float(x + src->width), g.y2 = float(y + src->height);
    g.u2 = float(src->width), g.v2 = float(src->height);
    g.colour = src->alpha;
    gfDrawGeometry(&g);
    gfSetRenderTarget(prev);
    gfBindTexture(nullptr);
}

bool setUp() {
    std::string self = toUtf8(plat::executablePath());
    // The last argument 0 keeps a driver already chosen in the environment. This has to come
    // before the display is opened.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    gfLoadLibraryFrom(self.substr(0, self.rfind('/')) + "/libgf.so");
    if (!gfInitialize()) return false;
    // Without a display, a plain texture of the same size stands in and the benchmarks still run.
    if (gfDisplay* d = gfOpenDisplay()) {
        (void)d;
        screen = gfGetRenderTarget();
    } else {
        screen = gfCreateTexture(kW, kH);
    }
    opaque = gfCreateTexture(kW, kH);
    translucent = gfCreateTexture(kW, kH);
    sprite = gfCreateTexture(kSprite, kSprite);
    offscreen = gfCreateTexture(kW, kH);
    layered = gfCreateTexture(kW, kH);
    if (!screen || !opaque || !translucent || !sprite || !offscreen || !layered) return false;
    paint(screen, false);
    paint(opaque, false);
    paint(translucent, true);
    paint(sprite, true);
    paint(layered, false);
    // The wraps come after the null check because they read the textures' fields. Only the two
    // sources with varying alpha get blending.
    sdlScreen = wrap(screen, SDL_BLENDMODE_NONE);
    sdlOpaque = wrap(opaque, SDL_BLENDMODE_NONE);
    sdlTranslucent = wrap(translucent, SDL_BLENDMODE_BLEND);
    sdlSprite = wrap(sprite, SDL_BLENDMODE_BLEND);
    return sdlScreen && sdlOpaque && sdlTranslucent && sdlSprite;
}

// Filling the vectors with zeros touches their pages before timing starts. Each holds 1024 * 768 *
// 4 = 3,145,728 bytes.
std::vector<std::uint8_t> from(std::size_t(kW) * kH * 4), to(std::size_t(kW) * kH * 4);

void Memcpy(benchmark::State& st) {
    for (auto _ : st) {
        std::memcpy(to.data(), from.data(), to.size());
        // Makes the compiler treat the copied bytes as read, so it cannot drop a copy whose result
        // is never used.
        benchmark::ClobberMemory();
    }
}
// Copies the sprite's 16,384 bytes as one block, whereas the sprite blits step from row to row of
// the screen.
void MemcpySprite(benchmark::State& st) {
    for (auto _ : st) {
        std::memcpy(to.data(), from.data(), std::size_t(kSprite) * kSprite * 4);
        benchmark::ClobberMemory();
    }
}
void GfOpaque(benchmark::State& st) {
    for (auto _ : st) draw(screen, opaque, 0, 0, false);
}
void GfBlended(benchmark::State& st) {
    for (auto _ : st) draw(screen, translucent, 0, 0, true);
}
void GfBlendedOffscreen(benchmark::State& st) {
    for (auto _ : st) draw(offscreen, translucent, 0, 0, true);
}
void GfBlendedOntoOpaqueOffscreen(benchmark::State& st) {
    for (auto _ : st) draw(layered, translucent, 0, 0, true);
}
void GfSprite(benchmark::State& st) {
    for (auto _ : st) draw(screen, sprite, 300, 200, true);
}
void SdlOpaque(benchmark::State& st) {
    for (auto _ : st) SDL_BlitSurface(sdlOpaque, nullptr, sdlScreen, nullptr);
}
void SdlBlended(benchmark::State& st) {
    for (auto _ : st) SDL_BlitSurface(sdlTranslucent, nullptr, sdlScreen, nullptr);
}
void SdlSprite(benchmark::State& st) {
    // SDL writes the clipped rectangle back into this one. The sprite lies wholly inside a 1024 x
    // 768 screen, so it stays the same from one iteration to the next.
    SDL_Rect at{300, 200, kSprite, kSprite};
    for (auto _ : st) SDL_BlitSurface(sdlSprite, nullptr, sdlScreen, &at);
}

}  // namespace

int main(int argc, char** argv) {
    bool ready = false;
    try {
        ready = setUp();
    } catch (const Exception& e) {
        std::printf("%s\n", toUtf8(e.toString()).c_str());
    }
    // A missing library ends the program with status 0, so it does not count as a failure.
    if (!ready) {
        std::printf("display library unavailable (build the gf target): %s\n", SDL_GetError());
        return 0;
    }
    // These names are also the keys of the table further down. Both must match to the letter, or a
    // row shows zeros.
    const struct {
        const char* name;
        void (*run)(benchmark::State&);
    } runs[] = {
        {"memcpy 1024x768", Memcpy},
        {"memcpy 64x64", MemcpySprite},
        {"gf opaque 1024x768", GfOpaque},
        {"gf blended 1024x768", GfBlended},
        {"gf blended 1024x768 off-screen", GfBlendedOffscreen},
        {"gf blended 1024x768 off-screen, opaque below", GfBlendedOntoOpaqueOffscreen},
        {"gf blended 64x64", GfSprite},
        {"SDL opaque 1024x768", SdlOpaque},
        {"SDL blended 1024x768", SdlBlended},
        {"SDL blended 64x64", SdlSprite},
    };
    for (const auto& r : runs) benchmark::RegisterBenchmark(r.name, r.run)->Repetitions(5);
    benchmark::Initialize(&argc, argv);
    mirbench::LeastTimeRecorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);

    auto& s = recorder.seconds;
    // Gives 0 when either side has no time, as when a filter left it out. Checking count first
    // keeps the lookups from adding entries and the division away from zero.
    auto ratio = [&](const char* a, const char* b) {
        return s.count(a) && s.count(b) && s[b] > 0 ? s[a] / s[b] : 0.0;
    };
    std::printf("\n%-46s %12s %10s %12s %s\n", "blit", "time (us)", "x memcpy", "x SDL blit", "target");
    struct Line {
        const char *name, *memcpy, *sdl, *target;
    } lines[] = {
        {"gf opaque 1024x768", "memcpy 1024x768", "SDL opaque 1024x768", "<= 2 x memcpy"},
        {"gf blended 1024x768", "memcpy 1024x768", "SDL blended 1024x768", "<= 4 x memcpy"},
        {"gf blended 1024x768 off-screen", "memcpy 1024x768", "SDL blended 1024x768", "<= 2.5 x memcpy"},
        {"gf blended 1024x768 off-screen, opaque below", "memcpy 1024x768", "SDL blended 1024x768", "<= 2.5 x memcpy"},
        {"gf blended 64x64", "memcpy 64x64", "SDL blended 64x64", "<= 4 x memcpy"},
    };
    for (const Line& l : lines)
        std::printf("%-46s %12.1f %10.2f %12.2f %s\n", l.name, s[l.name] * 1e6, ratio(l.name, l.memcpy),
                    ratio(l.name, l.sdl), l.target);
    // The surfaces point into textures of the library, so they are freed before it is unloaded.
    SDL_FreeSurface(sdlScreen);
    SDL_FreeSurface(sdlOpaque);
    SDL_FreeSurface(sdlTranslucent);
    SDL_FreeSurface(sdlSprite);
    gfUnloadLibrary();
    return 0;
}
