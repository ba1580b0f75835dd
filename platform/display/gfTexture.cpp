// Textures: creation, loading, saving, reference counts and the smoothed
// rotated and scaled copies.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/display/gfInternal.h"

namespace gf {

namespace {

// Makes, checks, transforms and frees the 32-bit CPU textures behind the exported entry points at
// the end. Creation builds a zeroed record, fills in its channel layout, attaches pixels and
// registers the raw pointer in the state's set of live textures. Entry points taking a texture
// test it against that set, through isTexture, before working on it. Loading reads the file
// through the program's callbacks and hands the bytes to decodePicture, while rotating and scaling
// share one resampler that returns a new texture. destroyTexture undoes registration and clears
// the state's shortcuts to the texture, so all three must stay in step.
struct Storage {
    std::unique_ptr<std::uint32_t[]> pixels;  // null for a texture over the caller's memory
};

// Derives shift and loss from one mask: 0x00ff0000 gives shift 16 and loss 0. Loss 8 marks an
// absent channel, and setFormat lets only alpha be absent.
bool channel(std::uint32_t mask, std::uint8_t& shift, std::uint8_t& loss) {
    if (mask == 0) {
        shift = 0;
        loss = 8;
        return true;
    }
    // The zero mask has to be gone by now, because __builtin_ctz is undefined for 0.
    int s = __builtin_ctz(mask);
    // 8 contiguous bits on a byte boundary: the layouts our loops handle
    if ((mask >> s) != 0xffu || s % 8 != 0) return false;
    shift = std::uint8_t(s);
    loss = 0;
    return true;
}

// The upper bound also keeps later int arithmetic in range: the widest row is 16384 * 4 = 65536
// bytes.
bool validSize(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxTextureSide && height <= kMaxTextureSide;
}

// Ownership passes from the smart pointers to the raw record here; from now on destroyTexture is
// what deletes both the record and its Storage.
gfTexture* registerTexture(std::unique_ptr<gfTexture> t, std::unique_ptr<Storage> storage) {
    t->internal = storage.release();
    gfTexture* raw = t.release();
    state().textures.insert(raw);
    return raw;
}

// Zeroing the record gives reference and lock counts of 0 and null pixels. The caller still has to
// set the format, pixels and pitch.
std::unique_ptr<gfTexture> blankRecord(int width, int height) {
    auto t = std::make_unique<gfTexture>();
    std::memset(t.get(), 0, sizeof(gfTexture));
    t->width = width;
    t->height = height;
    t->alpha = 255;
    t->clip = {0, 0, width, height};
    return t;
}

// Reads the whole file through the program's callbacks.
bool readWholeFile(const char16_t* path, std::vector<std::uint8_t>& data) {
    State& s = state();
    if (!s.fileOpen || !s.fileRead || !s.fileClose) return false;
    void* handle = s.fileOpen(path, u"rb");
    if (!handle) return false;
    // Closes the handle on each way out, including the size refusal and an exception from resize.
    struct Closer {
        void* h;
        ~Closer() { state().fileClose(h); }
    } closer{handle};
    constexpr std::size_t kChunk = 64 * 1024;
    constexpr std::size_t kLimit = std::size_t(256) * 1024 * 1024;
    for (;;) {
        // Grows by one chunk, then trims to what arrived. A short read is not taken as the end;
        // only a read of 0 is. The limit is tested before reading, so a file of exactly 256 MB is
        // refused too.
        std::size_t used = data.size();
        if (used >= kLimit) return false;
        data.resize(used + kChunk);
        std::size_t got = s.fileRead(data.data() + used, 1, kChunk, handle);
        // The min keeps the size within the chunk even if the callback reports more than was asked
        // for.
        data.resize(used + std::min(got, kChunk));
        if (got == 0) break;
    }
    return !data.empty();
}

// ---- transforms ----

struct Sample {
    // Alpha runs 0..1 and colours 0..255 times alpha, so mixing with a transparent neighbour does
    // not pull in its hidden colour. Red 200 at alpha 128 is held as about 100.4.
    float a, r, g, b;  // premultiplied
};

inline Sample texel(const gfTexture& t, const Format& f, int x, int y) {
    std::uint32_t c = toArgb(row(t, y)[x], f);
    float a = float(c >> 24) * (1.0f / 255.0f);
    return {a, float((c >> 16) & 0xff) * a, float((c >> 8) & 0xff) * a, float(c & 0xff) * a};
}

// Works backwards: for each output pixel it finds the source point that lands there, so the result
// has no holes. A negative scale mirrors, since sizes use its absolute value and the mapping
// divides by the signed one. The source is left unchanged and the result is a new registered
// texture, or null on refusal.
gfTexture* transform(gfTexture* src, float angle, float scaleX, float scaleY, int smooth) {
    if (!src || !src->pixels || !isTexture(src) || src->bitsPerPixel != 32) return nullptr;
    if (!std::isfinite(angle) || !std::isfinite(scaleX) || !std::isfinite(scaleY)) return nullptr;
    const double w = src->width, h = src->height;
    const double fw = w * std::fabs(scaleX), fh = h * std::fabs(scaleY);
    // Also turns away a zero scale, which the mapping below divides by.
    if (fw < 0.5 || fh < 0.5) return nullptr;
    const double rad = double(angle) * M_PI / 180.0;
    double c = std::cos(rad), s = std::sin(rad);
    // exact quarter turns keep their size and sharpness
    if (std::fabs(c) < 1e-9) c = 0;
    if (std::fabs(s) < 1e-9) s = 0;
    // Bounding box of the turned picture: 100 x 100 at 45 degrees needs 141.42, so 142 pixels a
    // side.
    const double bw = std::fabs(fw * c) + std::fabs(fh * s);
    const double bh = std::fabs(fw * s) + std::fabs(fh * c);
    // a scale from a document may be absurd: refuse it before it overflows an int
    if (!(bw <= kMaxTextureSide) || !(bh <= kMaxTextureSide)) return nullptr;
    // The small allowance absorbs float error: 10 pixels scaled by 1.1f come to 11.0000002, which
    // would otherwise round up to 12.
    const int ow = std::max(1, int(std::ceil(bw - 1e-3))), oh = std::max(1, int(std::ceil(bh - 1e-3)));
    if (!validSize(ow, oh)) return nullptr;

    // the corners a turn uncovers need alpha even when the source has none
    gfTexture* out = src->alphaMask ? newTexture(ow, oh, src->redMask, src->greenMask, src->blueMask, src->alphaMask)
                                    : newArgbTexture(ow, oh);
    if (!out) return nullptr;
    const Format sf = formatOf(*src), of = formatOf(*out);
    const int sw = src->width, sh = src->height;
    const double ax = std::fabs(scaleX), ay = std::fabs(scaleY);
    for (int oy = 0; oy < oh; ++oy) {
        std::uint32_t* dst = row(*out, oy);
        for (int ox = 0; ox < ow; ++ox) {
            // centre of the output pixel, relative to the output's centre
            const double px = ox + 0.5 - ow * 0.5, py = oy + 0.5 - oh * 0.5;
            // undo the rotation (counter-clockwise on screen for a positive angle), then the scale
            const double qx = px * c - py * s, qy = px * s + py * c;
            const double ux = qx / scaleX + w * 0.5, uy = qy / scaleY + h * 0.5;
            // coverage of the picture's edge, in output pixels
            const double cx = std::clamp(std::min(ux, w - ux) * ax + 0.5, 0.0, 1.0);
            // Half a pixel or more inside the edge gives 1, on the edge 0.5, half a pixel outside
            // 0. This smooths slanted borders even when smooth is off.
            const double cy = std::clamp(std::min(uy, h - uy) * ay + 0.5, 0.0, 1.0);
            const double cover = cx * cy;
            if (cover <= 0) {
                dst[ox] = 0;
                continue;
            }
            Sample v;
            if (smooth) {
                // Texel centres lie at .5, hence the shift: ux = 3.0 becomes 2.5, an even mix of
                // texels 2 and 3. Clamping repeats the border texels instead of reading outside
                // the picture.
                const double fx = std::clamp(ux - 0.5, 0.0, w - 1.0), fy = std::clamp(uy - 0.5, 0.0, h - 1.0);
                const int x0 = int(fx), y0 = int(fy);
                const int x1 = std::min(x0 + 1, sw - 1), y1 = std::min(y0 + 1, sh - 1);
                const float tx = float(fx - x0), ty = float(fy - y0);
                const Sample s00 = texel(*src, sf, x0, y0), s10 = texel(*src, sf, x1, y0);
                const Sample s01 = texel(*src, sf, x0, y1), s11 = texel(*src, sf, x1, y1);
                auto mix = [&](float Sample::*m) {
                    float top = s00.*m + (s10.*m - s00.*m) * tx;
                    float bottom = s01.*m + (s11.*m - s01.*m) * tx;
                    return top + (bottom - top) * ty;
                };
                v = {mix(&Sample::a), mix(&Sample::r), mix(&Sample::g), mix(&Sample::b)};
            } else {
                const int x = std::clamp(int(std::floor(ux)), 0, sw - 1), y = std::clamp(int(std::floor(uy)), 0, sh - 1);
                v = texel(*src, sf, x, y);
            }
            const float a = v.a * float(cover);
            std::uint32_t argb = 0;
            // A positive a means v.a is positive too, so the division below never meets zero.
            if (a > 0) {
                // back from premultiplied; the colour does not change with coverage
                const float k = 1.0f / v.a;
                auto ch = [](float x) { return std::uint32_t(std::clamp(x + 0.5f, 0.0f, 255.0f)); };
                argb = ch(a * 255.0f) << 24 | ch(v.r * k) << 16 | ch(v.g * k) << 8 | ch(v.b * k);
            }
            dst[ox] = fromArgb(argb, of);
        }
    }
    return out;
}

}  // namespace

// Accepts three distinct colour bytes plus an optional alpha byte. On failure some shifts may
// already be written, so callers drop the record.
bool setFormat(gfTexture& t, int bitsPerPixel, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    if (bitsPerPixel != 32) return false;
    if (r == 0 || g == 0 || b == 0) return false;
    if ((r & g) || (r & b) || (g & b) || (a & (r | g | b))) return false;
    if (!channel(r, t.redShift, t.redLoss) || !channel(g, t.greenShift, t.greenLoss) ||
        !channel(b, t.blueShift, t.blueLoss) || !channel(a, t.alphaShift, t.alphaLoss))
        return false;
    t.bitsPerPixel = 32;
    t.bytesPerPixel = 4;
    t.redMask = r;
    t.greenMask = g;
    t.blueMask = b;
    t.alphaMask = a;
    return true;
}

gfTexture* newTexture(int width, int height, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    if (!validSize(width, height)) return nullptr;
    auto t = blankRecord(width, height);
    if (!setFormat(*t, 32, r, g, b, a)) return nullptr;
    auto storage = std::make_unique<Storage>();
    // The trailing parentheses zero the pixels. Failed allocation yields null, and the smart
    // pointers release the record on return.
    storage->pixels.reset(new (std::nothrow) std::uint32_t[std::size_t(width) * std::size_t(height)]());
    if (!storage->pixels) return nullptr;
    t->pixels = storage->pixels.get();
    t->pitch = width * 4;
    return registerTexture(std::move(t), std::move(storage));
}

gfTexture* newArgbTexture(int width, int height) {
    return newTexture(width, height, 0xff0000u, 0xff00u, 0xffu, 0xff000000u);
}

// Compares addresses without reading through t, so a stale pointer can be tested. Null must be
// refused first: a null target means the display's surface, and empty recent slots are null as
// well.
bool isTexture(State& s, gfTexture* t) {
    if (!t) return false;
    // cleared when their texture goes
    if (t == s.target || t == s.bound) return true;
    for (gfTexture* recent : s.recentTextures)
        if (recent == t) return true;
    if (s.textures.count(t) == 0) return false;
    // Moves the first three entries up one place, dropping the oldest, to free slot 0 for t.
    std::copy_backward(std::begin(s.recentTextures), std::end(s.recentTextures) - 1, std::end(s.recentTextures));
    s.recentTextures[0] = t;
    return true;
}

void destroyTexture(gfTexture* t) {
    State& s = state();
    // Erasing doubles as the check: an unknown or already destroyed pointer stops here untouched.
    if (!s.textures.erase(t)) return;
    // Without this and the two resets below, isTexture would go on accepting the freed address.
    std::replace(std::begin(s.recentTextures), std::end(s.recentTextures), t, static_cast<gfTexture*>(nullptr));
    if (s.target == t) s.target = nullptr;
    if (s.bound == t) s.bound = nullptr;
    // Frees the pixels only when the library allocated them; for a texture over the caller's
    // memory the Storage is empty.
    delete static_cast<Storage*>(t->internal);
    delete t;
}

}  // namespace gf

using namespace gf;

// The exported definitions get their C linkage from the GF_ENTRY_POINTS declarations, so name and
// parameters must match that table.
gfTexture* gfSDLCreateTexture(int width, int height, int bitsPerPixel, std::uint32_t redMask, std::uint32_t greenMask,
                              std::uint32_t blueMask, std::uint32_t alphaMask) {
    // newTexture assumes 32 bits, so any other depth has to be refused here.
    if (bitsPerPixel != 32) return nullptr;
    return newTexture(width, height, redMask, greenMask, blueMask, alphaMask);
}

gfTexture* gfSDLCreateTextureFrom(void* pixels, int width, int height, int bitsPerPixel, int pitch,
                                  std::uint32_t redMask, std::uint32_t greenMask, std::uint32_t blueMask,
                                  std::uint32_t alphaMask) {
    // The size check comes first so that width * 4 cannot overflow. A pitch divisible by 4 keeps
    // rows a whole number of pixels apart.
    if (!pixels || !validSize(width, height) || pitch < width * 4 || pitch % 4 != 0) return nullptr;
    auto t = blankRecord(width, height);
    if (!setFormat(*t, bitsPerPixel, redMask, greenMask, blueMask, alphaMask)) return nullptr;
    // The pixels are borrowed, not copied: the caller must keep them valid until the texture is
    // freed.
    t->pixels = pixels;
    t->pitch = pitch;
    return registerTexture(std::move(t), std::make_unique<Storage>());
}

gfTexture* gfSDLLoadTexture(const char16_t* path) {
    if (!path || !*path) return nullptr;
    std::vector<std::uint8_t> data;
    if (!readWholeFile(path, data)) return nullptr;
    return decodePicture(data.data(), data.size());
}

int gfSDLSaveTexture(gfTexture* texture, const char16_t* path) {
    State& s = state();
    if (!isTexture(s, texture) || !path || !s.fileOpen || !s.fileWrite || !s.fileClose) return 0;
    void* handle = s.fileOpen(path, u"wb");
    if (!handle) return 0;
    const bool written = encodePng(*texture, handle);
    // Closed whether or not encoding worked, and a failed close counts as a failed save.
    const bool closed = s.fileClose(handle) == 0;
    return written && closed;
}

// A call made while references remain is not remembered; the texture goes only on a later call
// with the count at 0.
void gfSDLFreeTexture(gfTexture* texture) {
    if (!isTexture(texture)) return;
    // other holders keep it alive
    if (texture->refCount > 0) return;
    destroyTexture(texture);
}

// Pixels are always in memory, so locking only counts and marks the display for presenting.
// Returns -1 for a texture that is not live.
int gfSDLLockTexture(gfTexture* texture) {
    State& s = state();
    if (!isTexture(s, texture)) return -1;
    ++texture->lockCount;
    noteDrawn(s, texture);  // the caller may write the pixels
    return 0;
}

// Surplus unlocks are ignored, so the count does not drop below 0 here.
void gfSDLUnlockTexture(gfTexture* texture) {
    if (isTexture(texture) && texture->lockCount > 0) --texture->lockCount;
}

gfTexture* gfSDLRotateTexture(gfTexture* texture, float angle, int smooth) {
    return transform(texture, angle, 1.0f, 1.0f, smooth);
}

gfTexture* gfSDLScaleTexture(gfTexture* texture, float scaleX, float scaleY, int smooth) {
    return transform(texture, 0.0f, scaleX, scaleY, smooth);
}

gfTexture* gfSDLTransformTexture(gfTexture* texture, float angle, float scaleX, float scaleY, int smooth) {
    return transform(texture, angle, scaleX, scaleY, smooth);
}

void gfSDLFlushTextureCache() {}

int gfSDLTextureCacheSize() { return 0; }
