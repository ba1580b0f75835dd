// Drawing into the current render target: clears, colour fills and textured
// rectangles, clipped to the target's own clip rectangle.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/display/gfInternal.h"

namespace gf {

namespace {

// An explicitly set target wins; without one, drawing goes to the display's own surface. The
// result is null when there is no display either, so callers test it before use.
gfTexture* currentTarget(const State& s) {
    if (s.target) return s.target;
    return s.display ? s.display->surface : nullptr;
}

// Because the far edges are exclusive, the width is plainly x1 - x0. empty() also catches inverted
// boxes, which is what intersect() produces for boxes that don't meet.
struct Box {
    int x0, y0, x1, y1;  // x1, y1 exclusive
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// Boxes that don't overlap give an inverted result, not a zeroed one, so callers must ask empty()
// before using the size as a count.
Box intersect(Box a, Box b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// Rounds a coordinate; far-off values are pinned so the integer maths stays sane.
__attribute__((noinline)) int roundedCoord(float v) {
    // NaN has to be caught here: clamp would pass it through, and converting it to an integer has
    // no defined result.
    if (!std::isfinite(v)) return 0;
    // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    return int(std::lround(std::clamp(v, -1e8f, 1e8f)));
}

// Whole numbers, as the program's integer coordinates come, need no rounding.
inline int coord(float v) {
    // The range test must precede the cast, since converting a float that doesn't fit in an int is
    // undefined. NaN fails the comparison too and so ends up in roundedCoord().
    if (std::fabs(v) <= 1e8f) {
        const int whole = int(v);
        if (float(whole) == v) return whole;
    }
    return roundedCoord(v);
}

// The result lies within the texture's pixels or is empty, whatever clip rectangle was stored. The
// row loops depend on this, as they do no bounds checks of their own.
Box clipBox(const gfTexture& t) {
    Box bounds{0, 0, t.width, t.height};
    const gfRect& c = t.clip;
    if (c.w <= 0 || c.h <= 0) return {0, 0, 0, 0};
    // The far edges are summed in 64 bits and pinned: x = 2000000000 with w = 2000000000 gives
    // 2147483647 instead of overflowing.
    Box clip{c.x, c.y, int(std::min<long long>(INT32_MAX, (long long)c.x + c.w)),
             int(std::min<long long>(INT32_MAX, (long long)c.y + c.h))};
    return intersect(bounds, clip);
}

// Moves alpha from the lowest byte to the highest and the colour down by one byte: 0x11223344
// becomes 0x44112233.
inline std::uint32_t argbOfColourWord(std::uint32_t c) { return c >> 8 | c << 24; }

// One colour over a box: replace (clear) or blend (fill).
void colourBox(const State& s, gfTexture& dst, Box b, std::uint32_t argb, bool replace) {
    const Format df = formatOf(dst);
    const int n = b.x1 - b.x0;
    const std::uint32_t a = argb >> 24;
    // Blending a fully opaque colour would give the colour itself, so it takes the same plain
    // store as a clear.
    if (replace || a == 255) {
        const std::uint32_t p = fromArgb(argb, df);
        for (int y = b.y0; y < b.y1; ++y) std::fill_n(row(dst, y) + b.x0, n, p);
        return;
    }
    // This comes after the replace case on purpose: a clear with alpha 0 must still write its
    // pixels, while a fill with alpha 0 changes nothing.
    if (a == 0) return;
    const bool fast = opaqueTarget(s, dst);
    // With alpha in the top byte the colour is converted once and blended in place. Other layouts
    // go through an ARGB scratch row below, converted there and back for each row.
    if (alphaOnTop(dst)) {
        const std::uint32_t p = fromArgb(argb, df);
        for (int y = b.y0; y < b.y1; ++y) {
            if (fast) blendColourRow(row(dst, y) + b.x0, n, p);
            else blendColourRowExact(row(dst, y) + b.x0, n, p);
        }
        return;
    }
    std::vector<std::uint32_t> line(static_cast<std::size_t>(n));
    for (int y = b.y0; y < b.y1; ++y) {
        std::uint32_t* d = row(dst, y) + b.x0;
        for (int i = 0; i < n; ++i) line[i] = toArgb(d[i], df);
        if (fast) blendColourRow(line.data(), n, argb);
        else blendColourRowExact(line.data(), n, argb);
        for (int i = 0; i < n; ++i) d[i] = fromArgb(line[i], df);
    }
}

// Same channel places: rows move byte for byte.
bool sameChannelPlaces(const gfTexture& a, const gfTexture& b) {
    // The alpha position counts only when both formats have alpha; without it, differing alpha
    // shifts don't prevent a plain copy.
    const Format fa = formatOf(a), fb = formatOf(b);
    return fa.redShift == fb.redShift && fa.greenShift == fb.greenShift && fa.blueShift == fb.blueShift &&
           fa.hasAlpha == fb.hasAlpha && (!fa.hasAlpha || fa.alphaShift == fb.alphaShift);
}

// Puts n source pixels (already in a row) onto n target pixels. Set up once
// per draw, so only the loops that convert pixels read the formats.
class RowWriter {
public:
    // Both textures are kept by reference and must outlive the writer. direct_ means that blending
    // can work on the stored pixels without converting them to ARGB first.
    RowWriter(const gfTexture& src, const gfTexture& dst, bool blend, bool fast)
        : src_(src), dst_(dst), blend_(blend), alpha_(src.alpha),
          direct_(sameLayout(src, dst) && (!blend || alphaOnTop(src))), fast_(fast) {}

    void write(std::uint32_t* d, const std::uint32_t* s, int n) {
        if (!blend_) {
            if (sameChannelPlaces(src_, dst_)) {
                std::memmove(d, s, std::size_t(n) * 4);
            } else {
                const Format sf = formatOf(src_), df = formatOf(dst_);
                for (int i = 0; i < n; ++i) d[i] = fromArgb(toArgb(s[i], sf), df);
            }
            return;
        }
        if (direct_) {
            blend(d, s, n);
            return;
        }
        // Blending needs what is already in the target, so both rows are converted to ARGB,
        // blended there, and only the target row is converted back.
        const Format sf = formatOf(src_), df = formatOf(dst_);
        srcLine_.resize(std::size_t(n));
        dstLine_.resize(std::size_t(n));
        for (int i = 0; i < n; ++i) srcLine_[i] = toArgb(s[i], sf);
        for (int i = 0; i < n; ++i) dstLine_[i] = toArgb(d[i], df);
        blend(dstLine_.data(), srcLine_.data(), n);
        for (int i = 0; i < n; ++i) d[i] = fromArgb(dstLine_[i], df);
    }

    // rows rows of n pixels, one below the other in both
    void writeRows(std::uint32_t* d, std::ptrdiff_t dPitch, const std::uint32_t* s, std::ptrdiff_t sPitch, int n,
                   int rows) {
        // Only the direct blend hands the whole block over at once; plain copies and converting
        // blends go row by row through write().
        if (blend_ && direct_) {
            if (fast_) blendRows(d, dPitch, s, sPitch, n, rows, alpha_);
            else blendRowsExact(d, dPitch, s, sPitch, n, rows, alpha_);
            return;
        }
        for (; rows > 0; --rows) {
            write(d, s, n);
            // Pitches are in bytes, so the step is made on byte pointers; adding them to a 32-bit
            // pointer would move four times too far.
            d = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(d) + dPitch);
            s = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(s) + sPitch);
        }
    }

private:
    void blend(std::uint32_t* d, const std::uint32_t* s, int n) {
        if (fast_) blendRow(d, s, n, alpha_);
        else blendRowExact(d, s, n, alpha_);
    }

    const gfTexture& src_;
    const gfTexture& dst_;
    bool blend_;
    std::uint32_t alpha_;
    bool direct_;
    bool fast_;
    // Scratch rows are members so that their storage is reused from one write() to the next.
    std::vector<std::uint32_t> srcLine_, dstLine_;
};

// Returns 0 only for an empty target or source box. A draw that is clipped away or fully
// transparent still counts as done and returns 1.
int drawTextured(const State& s, gfTexture& dst, gfTexture& srcTexture, const gfQuadGeometry& g) {
    Box d{coord(g.x1), coord(g.y1), coord(g.x2), coord(g.y2)};
    Box src{coord(g.u1), coord(g.v1), coord(g.u2), coord(g.v2)};
    if (d.empty() || src.empty()) return 0;
    const bool blend = (s.states & gfStateBlend) != 0;
    if (blend && srcTexture.alpha == 0) return 1;

    // The target pixels it touches, found before anything is set up: a
    // partial redraw's draws often fall outside the clip.
    const int dw = d.x1 - d.x0, dh = d.y1 - d.y0, sw = src.x1 - src.x0, sh = src.y1 - src.y0;
    const bool oneToOne = dw == sw && dh == sh;
    // Offset from source to target: with d.x0 = 100 and src.x0 = 10, ox is 90, so target column
    // 105 reads source column 15.
    const int ox = d.x0 - src.x0, oy = d.y0 - src.y0;
    Box out = intersect(d, clipBox(dst));
    if (oneToOne) {
        // one to one: clip the source to the texture, move the target with it
        const Box sClip = intersect(src, {0, 0, srcTexture.width, srcTexture.height});
        // For a 64-pixel-wide texture, source columns 50 to 80 drawn at 100 are cut to 50 to 64,
        // leaving target columns 100 to 114. The scaled path instead tests each row and column as
        // it goes.
        out = intersect(out, {sClip.x0 + ox, sClip.y0 + oy, sClip.x1 + ox, sClip.y1 + oy});
    }
    if (out.empty()) return 1;

    // Drawing a texture into itself reads from a copy.
    std::unique_ptr<std::uint32_t[]> copy;
    const gfTexture* from = &srcTexture;
    gfTexture copyRecord;
    if (&srcTexture == &dst) {
        // The copied record keeps the size, format and alpha; only the pixels and pitch are
        // replaced, as the copy's rows are packed without padding. Both locals must live until the
        // last write, because the writer refers to the record.
        copyRecord = srcTexture;
        copy.reset(new std::uint32_t[std::size_t(srcTexture.width) * srcTexture.height]);
        for (int y = 0; y < srcTexture.height; ++y)
            std::memcpy(copy.get() + std::size_t(y) * srcTexture.width, row(srcTexture, y),
                        std::size_t(srcTexture.width) * 4);
        copyRecord.pixels = copy.get();
        copyRecord.pitch = srcTexture.width * 4;
        from = &copyRecord;
    }

    RowWriter writer(*from, dst, blend, opaqueTarget(s, dst));
    if (oneToOne) {
        writer.writeRows(row(dst, out.y0) + out.x0, dst.pitch, row(*from, out.y0 - oy) + (out.x0 - ox), from->pitch,
                         out.x1 - out.x0, out.y1 - out.y0);
        return 1;
    }

    // scaled: nearest source pixel for each target pixel centre
    std::vector<std::uint32_t> line(std::size_t(out.x1 - out.x0));
    std::vector<int> columns(line.size());
    // Measured from d.x0, not out.x0, so clipping doesn't shift the picture. Two source pixels
    // over four target pixels sample at 0.25, 0.75, 1.25 and 1.75, giving columns 0, 0, 1, 1.
    for (int x = out.x0; x < out.x1; ++x)
        columns[x - out.x0] = src.x0 + int(std::floor((x - d.x0 + 0.5) * sw / double(dw)));
    for (int y = out.y0; y < out.y1; ++y) {
        const int sy = src.y0 + int(std::floor((y - d.y0 + 0.5) * sh / double(dh)));
        if (sy < 0 || sy >= from->height) continue;
        const std::uint32_t* srow = row(*from, sy);
        // runs of target pixels whose source column lies inside the texture
        int i = 0;
        const int n = int(columns.size());
        while (i < n) {
            while (i < n && (columns[i] < 0 || columns[i] >= from->width)) ++i;
            int start = i;
            // Pixels are packed from the start of line, hence i - start; the write below adds
            // start back on the target side. Columns outside the texture leave the target as it
            // was.
            while (i < n && columns[i] >= 0 && columns[i] < from->width) {
                line[i - start] = srow[columns[i]];
                ++i;
            }
            if (i > start) writer.write(row(dst, y) + out.x0 + start, line.data(), i - start);
        }
    }
    return 1;
}

int drawOne(State& s, const gfQuadGeometry* g) {
    gfTexture* dst = currentTarget(s);
    if (!g || !dst || !dst->pixels) return 0;
    noteDrawn(s, dst);
    // Clear and fill are tested before texturing, so a bound texture is ignored while either is
    // set; with both set, clear wins.
    if (s.states & (gfStateClear | gfStateFill)) {
        const bool replace = (s.states & gfStateClear) != 0;
        // a fill's second corner is its last pixel; a clear's lies just outside
        Box b{coord(g->x1), coord(g->y1), coord(g->x2) + (replace ? 0 : 1), coord(g->y2) + (replace ? 0 : 1)};
        // A fill from x = 10 to 19 covers ten columns, up to the exclusive edge 20; a clear with
        // the same numbers covers nine.
        b = intersect(b, clipBox(*dst));
        if (!b.empty()) colourBox(s, *dst, b, argbOfColourWord(g->colour), replace);
        return 1;
    }
    // bound is checked when bound and cleared when its texture goes
    if (!s.bound || !s.bound->pixels) return 0;
    return drawTextured(s, *dst, *s.bound, *g);
}

}  // namespace

}  // namespace gf

using namespace gf;

gfTexture* gfSDLSetRenderTarget(gfTexture* target) {
    State& s = state();
    gfTexture* previous = currentTarget(s);
    // setting the target there already (a draw's switch back) changes nothing
    if (target == previous) return previous;
    const bool surface = s.display && target == s.display->surface;
    // The display's surface is stored as null, so currentTarget() keeps following the display. A
    // pointer isTexture() rejects also falls back to the display.
    s.target = !surface && isTexture(s, target) ? target : nullptr;
    return previous;
}

gfTexture* gfSDLGetRenderTarget() { return currentTarget(state()); }

void gfSDLClearColor(int r, int g, int b, int a) {
    // Out-of-range components are pinned, not wrapped: 255, 128, 0, 300 packs to 0xff8000ff, with
    // alpha lowest as argbOfColourWord() expects.
    auto c = [](int v) { return std::uint32_t(std::clamp(v, 0, 255)); };
    state().clearColour = c(r) << 24 | c(g) << 16 | c(b) << 8 | c(a);
}

void gfSDLClear() {
    State& s = state();
    gfTexture* dst = currentTarget(s);
    if (!dst || !dst->pixels) return;
    noteDrawn(s, dst);
    // Only the clip rectangle is cleared, and the enabled states play no part.
    Box b = clipBox(*dst);
    if (!b.empty()) colourBox(s, *dst, b, argbOfColourWord(s.clearColour), true);
}

void gfSDLSetClipRect(int x, int y, int w, int h) {
    gfTexture* dst = currentTarget(state());
    if (!dst) return;
    // The clip is stored in the target texture, so each target keeps its own across switches. A
    // negative size becomes 0, which clipBox() treats as nothing visible.
    dst->clip = {x, y, std::max(w, 0), std::max(h, 0)};
}

void gfSDLGetClipRect(int* x, int* y, int* w, int* h) {
    gfTexture* dst = currentTarget(state());
    gfRect c = dst ? dst->clip : gfRect{0, 0, 0, 0};
    if (x) *x = c.x;
    if (y) *y = c.y;
    if (w) *w = c.w;
    if (h) *h = c.h;
}

int gfSDLDrawGeometry(const gfQuadGeometry* geometry) { return drawOne(state(), geometry); }

int gfSDLDrawGeometries(const gfQuadGeometry* geometries, int count) {
    if (!geometries) return 0;
    State& s = state();
    int drawn = 0;
    // A draw that returns 0 doesn't stop the ones after it; the result is the number accepted,
    // including those clipped away.
    for (int i = 0; i < count; ++i) drawn += drawOne(s, geometries + i);
    return drawn;
}

void gfSDLEnable(std::uint32_t flags) { state().states |= flags; }

void gfSDLDisable(std::uint32_t flags) { state().states &= ~flags; }

int gfSDLBlendMode(int mode) {
    State& s = state();
    int previous = s.blendMode;
    s.blendMode = mode;
    return previous;
}

int gfSDLStretchMode(int mode) {
    State& s = state();
    int previous = s.stretchMode;
    s.stretchMode = mode;
    return previous;
}

gfTexture* gfSDLBindTexture(gfTexture* texture) {
    State& s = state();
    gfTexture* previous = s.bound;
    // A pointer isTexture() rejects unbinds, after which textured draws return 0.
    s.bound = isTexture(s, texture) ? texture : nullptr;
    return previous;
}
