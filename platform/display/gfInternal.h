// Inside the display library: the exported entry points, its one state
// record and the pixel helpers shared by its source files.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "platform/display/gfTypes.h"

#define GF_EXPORT extern "C" __attribute__((visibility("default")))
#define GF_DECLARE_EXPORT(name, ret, params, args) GF_EXPORT ret name params;
GF_ENTRY_POINTS(GF_DECLARE_EXPORT)
#undef GF_DECLARE_EXPORT

struct gfDisplay {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;  // null: present through the window surface
    SDL_Texture* frame = nullptr;      // streaming copy of the surface
    SDL_Surface* picture = nullptr;    // without a renderer: the surface's pixels as SDL sees them
    gfTexture* surface = nullptr;      // the persistent picture the program draws into
    int width = 0;
    int height = 0;
    bool fullscreen = false;
    bool changed = true;  // drawn into since the last present: an idle flip costs nothing
};

struct gfCursor {
    SDL_Cursor* cursor = nullptr;
};

namespace gf {

inline constexpr int kMaxTextureSide = 16384;
// The most pixels a picture file may declare (64 MB as ARGB), far above any
// picture of the game's data.
inline constexpr std::uint64_t kMaxPicturePixels = std::uint64_t(4096) * 4096;
inline constexpr std::size_t kMaxQueuedEvents = 4096;
inline constexpr int kClassicKeyCount = 323;

struct Timer {
    SDL_TimerID id = 0;
    gfTimerCallback callback = nullptr;
    std::uint32_t param = 0;
    bool periodic = false;
};

struct State {
    std::atomic<bool> initialised{false};  // read by pushes from the timer's thread

    gfFileOpen fileOpen = nullptr;
    gfFileSeek fileSeek = nullptr;
    gfFileRead fileRead = nullptr;
    gfFileWrite fileWrite = nullptr;
    gfFileClose fileClose = nullptr;

    gfWindowClassCallback windowClassCallback = nullptr;
    void* windowClassUser = nullptr;
    gfOpenDisplayCallback openDisplayCallback = nullptr;
    void* openDisplayUser = nullptr;

    std::unique_ptr<gfDisplay> display;
    gfDisplay* active = nullptr;

    // Drawing.
    gfTexture* target = nullptr;  // null: the display's surface
    gfTexture* bound = nullptr;
    std::uint32_t states = gfStateBlend | gfStateTexture;
    int blendMode = 0;
    int stretchMode = 0;
    std::uint32_t clearColour = 0x000000ff;
    std::unordered_set<gfTexture*> textures;  // every live texture, freed at shutdown
    // The textures last found live: a blit checks the same few each time.
    gfTexture* recentTextures[4] = {};

    // Cursors.
    std::vector<std::unique_ptr<gfCursor>> cursors;
    gfCursor* cursor = nullptr;

    // Events: our own queue, fed from SDL on the main thread and by pushes
    // from any thread. SDL gets one wake-up event per batch of pushes.
    std::mutex queueLock;
    std::deque<gfEvent> queue;
    bool wakePending = false;
    std::uint32_t wakeEvent = 0;
    std::vector<std::pair<gfEventFilter, void*>> filters;
    std::uint8_t keyState[kClassicKeyCount] = {};

    // Timers live until shutdown, so a callback that is running while its
    // timer is removed never sees freed memory.
    std::mutex timerLock;
    std::list<Timer> timers;
};

// The library's one record, made when the library loads, so that every entry
// point reaches it at a plain address (a first-use static checks its guard on
// each call, and the call itself costs the small entry points their speed).
extern State theState;
inline State& state() { return theState; }

// ---- pixel formats --------------------------------------------------------------

// A 32-bit layout with 8-bit channels; alpha may be absent.
struct Format {
    std::uint8_t redShift = 16, greenShift = 8, blueShift = 0, alphaShift = 24;
    bool hasAlpha = true;
};

// Fills the texture's format fields; false when the layout is not supported.
bool setFormat(gfTexture& t, int bitsPerPixel, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a);
inline Format formatOf(const gfTexture& t) {
    Format f;
    f.redShift = t.redShift;
    f.greenShift = t.greenShift;
    f.blueShift = t.blueShift;
    f.alphaShift = t.alphaShift;
    f.hasAlpha = t.alphaMask != 0;
    return f;
}
// Alpha in the top byte: the layout the fast loops work on.
inline bool alphaOnTop(const gfTexture& t) { return t.alphaMask == 0xff000000u; }
inline bool sameLayout(const gfTexture& a, const gfTexture& b) {
    return a.redMask == b.redMask && a.greenMask == b.greenMask && a.blueMask == b.blueMask &&
           a.alphaMask == b.alphaMask;
}

inline std::uint32_t toArgb(std::uint32_t p, const Format& f) {
    std::uint32_t a = f.hasAlpha ? (p >> f.alphaShift) & 0xff : 0xff;
    return a << 24 | ((p >> f.redShift) & 0xff) << 16 | ((p >> f.greenShift) & 0xff) << 8 | ((p >> f.blueShift) & 0xff);
}
inline std::uint32_t fromArgb(std::uint32_t c, const Format& f) {
    std::uint32_t p = ((c >> 16) & 0xff) << f.redShift | ((c >> 8) & 0xff) << f.greenShift | (c & 0xff) << f.blueShift;
    if (f.hasAlpha) p |= (c >> 24) << f.alphaShift;
    return p;
}

inline std::uint32_t* row(const gfTexture& t, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(t.pixels) + std::ptrdiff_t(y) * t.pitch);
}

// A new texture with its own zeroed pixels (null when the size or layout is
// not supported), registered with the state. Reference count 0, alpha 255.
gfTexture* newTexture(int width, int height, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a);
gfTexture* newArgbTexture(int width, int height);
void destroyTexture(gfTexture* t);
// Whether t is a live texture of ours; the state's own target and bound
// texture always are, so they answer without a look-up.
bool isTexture(State& s, gfTexture* t);
inline bool isTexture(gfTexture* t) { return isTexture(state(), t); }

// ---- pictures ------------------------------------------------------------------

// The size a PNG declares in its header; false for anything that is not a PNG
// or declares a size over the caps.
bool pictureSize(const std::uint8_t* data, std::size_t size, int& width, int& height);
// A new ARGB texture of the PNG in data; null for any other format, a damaged
// picture, or one over the caps (refused before its pixels are allocated).
// Never writes to stderr.
gfTexture* decodePicture(const std::uint8_t* data, std::size_t size);
// Writes the texture as PNG through the program's write callback to handle.
bool encodePng(const gfTexture& t, void* handle);

// ---- row loops (written so the compiler vectorises them) ----------------------------

// Alpha-on-top pixels, any channel order: dst = src over dst, the source
// alpha scaled by globalAlpha (0..255).
void blendRow(std::uint32_t* dst, const std::uint32_t* src, int n, std::uint32_t globalAlpha);
// The same over rows one below the other (pitches in bytes), in one call.
void blendRows(std::uint32_t* dst, std::ptrdiff_t dstPitch, const std::uint32_t* src, std::ptrdiff_t srcPitch, int n,
               int rows, std::uint32_t globalAlpha);
// One colour (alpha on top) over n pixels.
void blendColourRow(std::uint32_t* dst, int n, std::uint32_t colour);
// The same for targets that may be transparent themselves (off-screen
// textures): the exact straight-alpha result. The fast loops above assume an
// opaque target, which the display's surface always is.
void blendRowExact(std::uint32_t* dst, const std::uint32_t* src, int n, std::uint32_t globalAlpha);
void blendRowsExact(std::uint32_t* dst, std::ptrdiff_t dstPitch, const std::uint32_t* src, std::ptrdiff_t srcPitch,
                    int n, int rows, std::uint32_t globalAlpha);
void blendColourRowExact(std::uint32_t* dst, int n, std::uint32_t colour);

// What the loops for such targets give, pixel by pixel: the exact "over" of
// straight alpha. The source's alpha is sa x globalAlpha / 255^2 and the
// target's da / 255; the result's alpha a + b (1 - a) and its colour the
// source's and target's weighted by a and b (1 - a), each rounded to nearest
// (halves up) from the exact fraction. A source that brings nothing leaves
// the target as it is.
// w and v are the source's and the target's shares of the result, in units
// of which `unit` make a whole alpha.
template <class Int>
std::uint32_t straightBlend(std::uint32_t s, std::uint32_t d, Int w, Int v, Int unit) {
    const Int total = w + v;
    std::uint32_t out = std::uint32_t((2 * total + unit) / (2 * unit)) << 24;
    for (int shift = 0; shift <= 16; shift += 8) {
        const Int sum = Int((s >> shift) & 0xff) * w + Int((d >> shift) & 0xff) * v;
        out |= std::uint32_t((2 * sum + total) / (2 * total)) << shift;
    }
    return out;
}

inline std::uint32_t overStraight(std::uint32_t s, std::uint32_t d, std::uint32_t globalAlpha) {
    const std::uint32_t sa = s >> 24, da = d >> 24;
    if (sa == 0 || globalAlpha == 0) return d;
    // whole overall alpha: the fractions over 255, in 32 bits
    if (globalAlpha >= 255) return straightBlend<std::uint32_t>(s, d, 255 * sa, da * (255 - sa), 255);
    const std::uint64_t p = std::uint64_t(sa) * globalAlpha;  // in 65025ths
    return straightBlend<std::uint64_t>(s, d, 255 * p, da * (65025 - p), 65025);
}

// Which hand-written loops may run: all the processor has, those up to AVX2,
// or none (the plain loops every processor has). The environment's
// GF_PLAIN_LOOPS=1 or GF_LOOPS=avx2 sets it at start; for the blend check.
enum class LoopLevel { fastest, avx2, plain };
void useLoops(LoopLevel level);
// True when the fast loops give the exact result on this target.
inline bool opaqueTarget(const State& s, const gfTexture& t) {
    return t.alphaMask == 0 || (s.display && s.display->surface == &t);
}

// ---- events -----------------------------------------------------------------------

void pumpEvents();  // main thread: moves SDL's events into the queue
void resetEvents();
int classicKey(SDL_Keycode key);

// ---- display ----------------------------------------------------------------------

void presentDisplay(gfDisplay& d);
// Marks the display for presenting when t is its surface.
inline void noteDrawn(State& s, const gfTexture* t) {
    gfDisplay* d = s.display.get();
    if (d && d->surface == t) d->changed = true;
}
void closeDisplay();

}  // namespace gf
