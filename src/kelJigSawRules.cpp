/*
 * Holds the jigsaw's arithmetic apart from the nodes: cutting a piece's pixels out of a picture
 * through a mask, the tests for dropping, dragging and scattering, and the timed state of a piece,
 * a pulse and the game. kelCutPiecePixels first narrows the cut to the pixels that mask, picture
 * and piece share, then chooses a row routine by pixel format. The timed types keep their own
 * clocks: a start, restart or solve call arms them and step advances them. A piece's step and the
 * sequence's step also report what the caller has to carry out.
 */
#include "src/kelJigSawRules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/nblPath.h"

// Where the processor has AVX2 the common cut works on eight pixels a step,
// moving the bytes with one shuffle: the cut then goes as fast as memory
// brings the mask and the picture, as a copy does, not at the shifts' pace.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KEL_WIDE_CUT 1
#include <immintrin.h>
#endif

namespace kel {

namespace {

// A channel's byte within a pixel, or -1 when the format has no such byte.
std::int32_t channelByte(const gfTexture& t, std::uint8_t shift) {
    // Shift 16 is byte 2; shift 24 in a format of three bytes would be byte 3, which does not
    // exist, so the result is -1.
    const std::int32_t b = shift / 8;
    return b < t.bytesPerPixel ? b : -1;
}

bool readable(const gfTexture& t) { return t.pixels && t.bytesPerPixel > 0 && t.width > 0 && t.height > 0; }

// Rows lie pitch bytes apart, which may be more than the pixels fill. Nothing is checked here, so
// callers clamp x and y first.
std::uint8_t* pixelAt(const gfTexture& t, std::int32_t x, std::int32_t y) {
    return static_cast<std::uint8_t*>(t.pixels) + std::ptrdiff_t(y) * t.pitch + std::ptrdiff_t(x) * t.bytesPerPixel;
}

std::int32_t truncated(float v) { return truncToInt32(v); }

}  // namespace

namespace {

// The pixels of one row, 32 bits each way: the channel bytes moved by
// their shifts, the mask's first byte as alpha, 0 where it is 0. Branch-free
// so that the compiler can work on several pixels at once.
template <std::uint32_t rs, std::uint32_t gs, std::uint32_t bs, std::uint32_t trs, std::uint32_t tgs, std::uint32_t tbs,
          std::uint32_t tas>
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("tree-vectorize")))
#endif
void cutRowFixed(const std::uint8_t* __restrict mask, const std::uint8_t* __restrict picture,
                 std::uint8_t* __restrict piece, std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i) {
        std::uint32_t p, m32;
        // memcpy reads the pixel without asking for alignment.
        std::memcpy(&p, picture + std::ptrdiff_t(i) * 4, 4);
        std::memcpy(&m32, mask + std::ptrdiff_t(i) * 4, 4);
        const std::uint32_t m = m32 & 0xffu;  // the first byte as stored
        // All ones when the mask byte is set and 0 when it is not, which replaces a branch.
        const std::uint32_t keep = 0u - std::uint32_t(m != 0);
        // With the shifts 16, 8, 0 to 0, 8, 16, 24, the pixel 0xFF112233 under mask 0x80 becomes
        // 0x80332211; the picture's own alpha is dropped.
        const std::uint32_t out =
            (((p >> rs) & 0xffu) << trs | ((p >> gs) & 0xffu) << tgs | ((p >> bs) & 0xffu) << tbs | m << tas) & keep;
        std::memcpy(piece + std::ptrdiff_t(i) * 4, &out, 4);
    }
}

#if KEL_WIDE_CUT
// cutRowFixed<16, 8, 0, 0, 8, 16, 24>, the same bits: picture bytes B, G, R
// shuffled to R, G, B, the mask's first byte as alpha, 0 where it is 0. The
// last pixels of a row go through masked loads and stores, never past it.
// The piece's memory, new and out of the caches, is asked for ahead of the
// stores (a hint: it never faults, past the piece's end neither).
__attribute__((target("avx2,prfchw"))) void cutRowArgbWide(const std::uint8_t* mask, const std::uint8_t* picture,
                                                           std::uint8_t* piece, std::int32_t count) {
    constexpr std::ptrdiff_t kAhead = 2048;
    // -128 makes the shuffle write a zero byte, leaving room for the alpha. The pattern stands
    // twice because the shuffle works on each half of the register by itself.
    const __m256i order = _mm256_setr_epi8(2, 1, 0, -128, 6, 5, 4, -128, 10, 9, 8, -128, 14, 13, 12, -128,  //
                                           2, 1, 0, -128, 6, 5, 4, -128, 10, 9, 8, -128, 14, 13, 12, -128);
    const __m256i firstByte = _mm256_set1_epi32(0xff);
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    for (std::int32_t i = 0; i < count; i += 8) {
        const std::ptrdiff_t at = std::ptrdiff_t(i) * 4;
        // Once per 16 pixels, which is 64 bytes. The address is computed as an integer because it
        // may lie past the piece.
        if (i % 16 == 0) __builtin_prefetch(reinterpret_cast<const void*>(std::uintptr_t(piece + at) + kAhead), 1);
        const bool whole = count - i >= 8;
        // Switches on the lanes still in the row: with 3 pixels left, lanes 0, 1 and 2. It is used
        // only when fewer than 8 remain.
        const __m256i inRow = _mm256_cmpgt_epi32(_mm256_set1_epi32(count - i), lanes);
        const __m256i m32 = whole ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mask + at))
                                  : _mm256_maskload_epi32(reinterpret_cast<const int*>(mask + at), inRow);
        const __m256i p = whole ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(picture + at))
                                : _mm256_maskload_epi32(reinterpret_cast<const int*>(picture + at), inRow);
        const __m256i m = _mm256_and_si256(m32, firstByte);
        // Marks the pixels whose mask byte is 0; the and-not below then clears them whole, colour
        // included.
        const __m256i cleared = _mm256_cmpeq_epi32(m, _mm256_setzero_si256());
        const __m256i out =
            _mm256_andnot_si256(cleared, _mm256_or_si256(_mm256_shuffle_epi8(p, order), _mm256_slli_epi32(m, 24)));
        if (whole) _mm256_storeu_si256(reinterpret_cast<__m256i*>(piece + at), out);
        else _mm256_maskstore_epi32(reinterpret_cast<int*>(piece + at), inRow, out);
    }
}
#endif

// Pictures as the library loads them (ARGB) into pieces as the game makes them (bytes R, G, B, A).
bool argbToPiece(const gfTexture& from, const gfTexture& to) {
    // The picture's alpha shift is not asked about, since its alpha is never read. The piece must
    // have an alpha channel because the fixed cut always writes one.
    return from.redShift == 16 && from.greenShift == 8 && from.blueShift == 0 && to.redShift == 0 &&
           to.greenShift == 8 && to.blueShift == 16 && to.alphaShift == 24 && to.alphaMask != 0;
}

void cutRow32(const std::uint8_t* mask, const std::uint8_t* picture, std::uint8_t* piece, std::int32_t count,
              const gfTexture& from, const gfTexture& to) {
    // The common formats go to the version with constant shifts; the loop below does the same work
    // with shifts known only at run time.
    if (argbToPiece(from, to)) {
        cutRowFixed<16, 8, 0, 0, 8, 16, 24>(mask, picture, piece, count);
        return;
    }
    const std::uint32_t rs = from.redShift, gs = from.greenShift, bs = from.blueShift;
    const std::uint32_t trs = to.redShift, tgs = to.greenShift, tbs = to.blueShift, tas = to.alphaShift;
    const std::uint32_t alphaBits = channelByte(to, to.alphaShift) >= 0 ? 0xffu : 0u;
    for (std::int32_t i = 0; i < count; ++i) {
        std::uint32_t p;
        std::memcpy(&p, picture + std::ptrdiff_t(i) * 4, 4);
        const std::uint32_t m = mask[std::ptrdiff_t(i) * 4];
        const std::uint32_t keep = 0u - std::uint32_t(m != 0);
        const std::uint32_t out =
            (((p >> rs) & 0xffu) << trs | ((p >> gs) & 0xffu) << tgs | ((p >> bs) & 0xffu) << tbs | (m & alphaBits) << tas) &
            keep;
        std::memcpy(piece + std::ptrdiff_t(i) * 4, &out, 4);
    }
}

}  // namespace

// Clears row by row, so bytes between the end of a row and the next pitch stay untouched. A
// texture without readable pixels is left alone.
void kelClearPixels(gfTexture& texture) {
    if (!readable(texture)) return;
    for (std::int32_t y = 0; y < texture.height; ++y)
        std::memset(pixelAt(texture, 0, y), 0, std::size_t(texture.width) * std::size_t(texture.bytesPerPixel));
}

// Piece pixel (c, r) takes picture pixel (x0 + c - offsetX, y0 + r - offsetY) and the mask at (c,
// r). Returns how many pixels were processed, those with a zero mask included, or 0 when a texture
// cannot be read. Without clearRest the pixels outside the cut keep what they held.
std::int64_t kelCutPiecePixels(const gfTexture& mask, const gfTexture& picture, gfTexture& piece,
                               const kelJigSawCut& cut, bool clearRest) {
    if (!readable(piece)) return 0;
    // Nothing can be cut, but with clearRest the piece still ends up empty instead of keeping old
    // pixels.
    if (!readable(mask) || !readable(picture)) {
        if (clearRest) kelClearPixels(piece);
        return 0;
    }
    const std::int32_t pr = channelByte(picture, picture.redShift), pg = channelByte(picture, picture.greenShift),
                       pb = channelByte(picture, picture.blueShift);
    const std::int32_t tr = channelByte(piece, piece.redShift), tg = channelByte(piece, piece.greenShift),
                       tb = channelByte(piece, piece.blueShift), ta = channelByte(piece, piece.alphaShift);
    // The 32-bit row routines need four bytes per pixel in all three textures and a whole byte for
    // each colour; everything else takes the bytewise loop at the end.
    const bool fast = mask.bytesPerPixel == 4 && picture.bytesPerPixel == 4 && piece.bytesPerPixel == 4 && pr >= 0 &&
                      pg >= 0 && pb >= 0 && tr >= 0 && tg >= 0 && tb >= 0;
#if KEL_WIDE_CUT
    // Checked at run time, because the wide routine is compiled for AVX2 whatever the rest of the
    // program targets and must not run on a processor without it.
    const bool wide =
        cut.wideSteps && fast && argbToPiece(picture, piece) && __builtin_cpu_supports("avx2");
#endif
    // The limits are positions within the piece, so cut.w and cut.h include the columns and rows
    // skipped by the offsets.
    const std::int32_t rows = std::min({cut.h, piece.height, mask.height});
    const std::int32_t cols = std::min({cut.w, piece.width, mask.width});
    // Columns whose picture pixel lies inside the picture, the same on every row.
    const std::int64_t shiftX = std::int64_t(cut.x0) - cut.offsetX;
    // With x0 100, offsetX 4, a picture 160 wide and 80 columns, shiftX is 96, c0 is 4 and c1 is
    // min(80, 64) = 64: 60 pixels from picture columns 100 to 159. In 64 bits the sums cannot
    // overflow.
    const std::int32_t c0 = static_cast<std::int32_t>(std::max<std::int64_t>({cut.offsetX, 0, -shiftX}));
    const std::int32_t c1 = static_cast<std::int32_t>(std::min<std::int64_t>(cols, picture.width - shiftX));
    const std::size_t bpp = std::size_t(piece.bytesPerPixel);
    // Clears columns from up to but not including to; an empty or reversed range does nothing.
    auto clearRow = [&](std::int32_t r, std::int32_t from, std::int32_t to) {
        if (clearRest && to > from) std::memset(pixelAt(piece, from, r), 0, std::size_t(to - from) * bpp);
    };
    std::int64_t written = 0;
    for (std::int32_t r = 0; r < piece.height; ++r) {
        const std::int64_t py = std::int64_t(cut.y0) + r - cut.offsetY;
        // Rows before the offset, past the mask or the picture's bottom edge are not cut.
        if (r < cut.offsetY || r >= rows || py < 0 || py >= picture.height || c1 <= c0) {
            clearRow(r, 0, piece.width);
            continue;
        }
        clearRow(r, 0, c0);
        clearRow(r, c1, piece.width);
        // The first picture pixel of the row; c0 and the test on py keep it inside the picture.
        const std::uint8_t* in = pixelAt(picture, std::int32_t(c0 + shiftX), std::int32_t(py));
#if KEL_WIDE_CUT
        if (wide) {
            cutRowArgbWide(pixelAt(mask, c0, r), in, pixelAt(piece, c0, r), c1 - c0);
            written += c1 - c0;
            continue;
        }
#endif
        if (fast) {
            cutRow32(pixelAt(mask, c0, r), in, pixelAt(piece, c0, r), c1 - c0, picture, piece);
            written += c1 - c0;
            continue;
        }
        // The picture pointer advances by the picture's own pixel size, which may differ from the
        // piece's.
        for (std::int32_t c = c0; c < c1; ++c, in += picture.bytesPerPixel) {
            const std::uint8_t m = *pixelAt(mask, c, r);
            std::uint8_t* out = pixelAt(piece, c, r);
            if (m == 0) {
                // Clears every byte of the pixel, so a cut-away pixel keeps no colour.
                std::fill(out, out + piece.bytesPerPixel, std::uint8_t(0));
            } else {
                // A channel the piece lacks is skipped, and one the picture lacks is written as 0.
                if (tr >= 0) out[tr] = pr >= 0 ? in[pr] : 0;
                if (tg >= 0) out[tg] = pg >= 0 ? in[pg] : 0;
                if (tb >= 0) out[tb] = pb >= 0 ? in[pb] : 0;
                if (ta >= 0) out[ta] = m;
            }
            ++written;
        }
    }
    return written;
}

// The corner must lie less than half the piece's size from home plus 5, on both axes. A piece 80
// wide with home x 100 fits from x 66 to 144. The angle has to be exactly 0; the motion's step
// turns a 360 into 0, so a full turn passes.
bool kelJigSawFitsHome(const xuiRect& piece, xuiPoint home, float angle) {
    const std::int32_t hw = truncated(float(piece.w) * 0.5f), hh = truncated(float(piece.h) * 0.5f);
    const std::int64_t dx = std::int64_t(piece.x) - (std::int64_t(home.x) + 5);
    const std::int64_t dy = std::int64_t(piece.y) - (std::int64_t(home.y) + 5);
    return angle == 0.0f && std::llabs(dx) < hw && std::llabs(dy) < hh;
}

// On the left and top the edge of a piece centred on the pointer counts, on the right and bottom
// the pointer itself. With a board at x 100, 400 wide, and a piece 80 wide, pointer x runs from
// 140 to 499.
bool kelJigSawOverBoard(xuiPoint pointer, xuiPoint size, const xuiRect& board) {
    const std::int64_t left = std::int64_t(pointer.x) - truncated(float(size.x) * 0.5f);
    const std::int64_t top = std::int64_t(pointer.y) - truncated(float(size.y) * 0.5f);
    return left >= board.x && pointer.x < std::int64_t(board.x) + board.w && top >= board.y &&
           pointer.y < std::int64_t(board.y) + board.h;
}

// Bounds the corner on the left and top only; (0, 41) is the first corner accepted.
bool kelJigSawDragAllowed(xuiPoint corner) { return corner.x >= 0 && corner.y >= 41; }

// Tests the corner against the left and top of the board and the pointer against its right and
// bottom.
bool kelFinalJigSawDragAllowed(xuiPoint pointer, xuiPoint corner, const xuiRect& board) {
    return corner.x >= board.x && pointer.x < std::int64_t(board.x) + board.w && corner.y >= board.y &&
           pointer.y < std::int64_t(board.y) + board.h;
}

// The piece stays only if there is a picture, its corner is not left of or above the area, its
// centre is inside the right and bottom limits, and that centre is not on the picture. In an area
// from 0 to 300, a piece 81 wide stays at x 259 (centre 299) and flies back from 260.
bool kelJigSawDropFliesBack(bool hasPicture, const xuiRect& piece, const xuiRect& area, bool centreOnPicture) {
    const std::int64_t cx = std::int64_t(piece.x) + piece.w / 2, cy = std::int64_t(piece.y) + piece.h / 2;
    return !hasPicture || piece.x < area.x || cx >= std::int64_t(area.x) + area.w || piece.y < area.y ||
           cy >= std::int64_t(area.y) + area.h || centreOnPicture;
}

bool kelJigSawScatterAngle(const kelUnitRandom& random, float& angle) {
    // On false the angle keeps its old value and no second number is drawn.
    if (random() < 0.25f) return false;
    // Picks one of four quarter turns: 0.6 * 4 = 2.4 is floored to 2 and gives 180. A draw of
    // exactly 1 would give 360, which becomes 0.
    angle = std::floor(random() * 4.0f) * 90.0f;
    if (angle >= 360.0f) angle = 0.0f;
    return true;
}

xuiPoint kelJigSawScatterPosition(const kelUnitRandom& random, const xuiRect& area, const xuiRect& avoid,
                                  xuiPoint frame, std::int32_t maxDraws) {
    xuiPoint p;
    // Draws at least once, and when every try touches the avoided rectangle the last one is
    // returned as it is, so the loop ends even if there is no free place.
    for (std::int32_t draw = 0; draw < std::max(maxDraws, 1); ++draw) {
        p.x = truncated(random() * float(area.w) + float(area.x));
        p.y = truncated(random() * float(area.h) + float(area.y));
        // A right or lower edge that just meets the rectangle counts as touching: a frame 80 wide
        // at x 120 touches a rectangle that starts at 200.
        const bool touches = std::int64_t(p.x) + frame.x >= avoid.x && p.x < std::int64_t(avoid.x) + avoid.w &&
                             std::int64_t(p.y) + frame.y >= avoid.y && p.y < std::int64_t(avoid.y) + avoid.h;
        if (!touches) break;
    }
    return p;
}

// A fixed field with no rectangle to avoid; draws of 0.5 and 0.5 give (110, 250).
xuiPoint kelFinalJigSawScatterPosition(const kelUnitRandom& random) {
    xuiPoint p;
    p.x = truncated(random() * 200.0f + 10.0f);
    p.y = truncated(random() * 400.0f + 50.0f);
    return p;
}

// ---- a piece's motion ------------------------------------------------------------------

void kelJigSawPieceMotion::startRotation(float target, float seconds) {
    // A negative target is reached by turning down from 360: -90 becomes 270, approached from 360.
    // The present angle is overwritten, so this suits a piece standing at 0.
    if (target < 0.0f) {
        target += 360.0f;
        angle = 360.0f;
    }
    startAngle = angle;
    targetAngle = target;
    duration = seconds;
    elapsed = 0.0f;
    state = kelJigSawPieceState::Rotating;
}

// The angle unwinds to 0 during the same flight, so the piece arrives upright at home.
void kelJigSawPieceMotion::startFlightHome(xuiPoint from, float seconds) {
    flightStart = from;
    startAngle = angle;
    targetAngle = 0.0f;
    duration = seconds;
    elapsed = 0.0f;
    state = kelJigSawPieceState::FlyingHome;
}

// Leaves the angle alone; a turned piece flies back turned. The motions share one clock, so
// starting one replaces whichever was running.
void kelJigSawPieceMotion::startFlyBack(xuiPoint from, float seconds) {
    flightStart = from;
    duration = seconds;
    elapsed = 0.0f;
    state = kelJigSawPieceState::FlyingBack;
}

// The kind becomes the state, so it has to be Shrinking, Growing or ShrinkingLoose for step to
// treat it as scaling.
void kelJigSawPieceMotion::startScaling(std::int32_t kind, float from, float to, float seconds) {
    startScale = from;
    targetScale = to;
    duration = seconds;
    elapsed = 0.0f;
    state = kind;
}

namespace {

// Fractions are cut off: from 10 to 20 at 0.25 gives 12.
std::int32_t lerpPixel(std::int32_t from, std::int32_t to, float t) {
    return truncToInt32(double(from) + double(to - from) * t);
}

}  // namespace

kelJigSawPieceMotion::Step kelJigSawPieceMotion::step(float dt) {
    Step out;
    // The state as it was on entry, because the branches below change state and still need to know
    // which motion ran.
    const std::int32_t s = state;
    const bool timed = s == kelJigSawPieceState::Rotating || s == kelJigSawPieceState::FlyingHome ||
                       s == kelJigSawPieceState::FlyingBack || s == kelJigSawPieceState::Shrinking ||
                       s == kelJigSawPieceState::Growing || s == kelJigSawPieceState::ShrinkingLoose;
    if (!timed) return out;
    elapsed += dt;
    // A duration of 0 counts as finished at once instead of dividing by it.
    const float t = duration > 0.0f ? std::min(elapsed / duration, 1.0f) : 1.0f;
    const bool ended = elapsed >= duration;
    if (s == kelJigSawPieceState::FlyingBack) {
        out.moved = out.moveShadows = true;
        if (ended) {
            state = kelJigSawPieceState::Loose;
            // The end position is assigned, not interpolated, so the piece lands exactly on its
            // scatter place.
            position = scatter;
        } else {
            position = {lerpPixel(flightStart.x, scatter.x, t), lerpPixel(flightStart.y, scatter.y, t)};
        }
        return out;
    }
    if (s == kelJigSawPieceState::Shrinking || s == kelJigSawPieceState::Growing ||
        s == kelJigSawPieceState::ShrinkingLoose) {
        // The steps between stay within 0 and 1, while the end takes targetScale as given.
        scale = std::clamp(startScale + (targetScale - startScale) * t, 0.0f, 1.0f);
        if (ended) {
            scale = targetScale;
            // A grown piece is already in the player's hand, so it goes on as Dragged; a shrunk
            // one becomes Loose.
            state = s == kelJigSawPieceState::Growing ? kelJigSawPieceState::Dragged : kelJigSawPieceState::Loose;
        }
        out.scaleChanged = true;
        return out;
    }
    angle = std::clamp(startAngle + (targetAngle - startAngle) * t, 0.0f, 360.0f);
    if (s == kelJigSawPieceState::FlyingHome) {
        position = {lerpPixel(flightStart.x, home.x, t), lerpPixel(flightStart.y, home.y, t)};
        out.moved = true;
    }
    if (ended) {
        angle = targetAngle;
        // A turn ends in the hand as Dragged. The flight home leaves the state as it is and only
        // reports the arrival, since placing also moves nodes, which is the caller's part.
        if (s == kelJigSawPieceState::Rotating) state = kelJigSawPieceState::Dragged;
        else out.arrivedHome = true;
    }
    // Keeps the resting angle at one value, which the exact comparison in kelJigSawFitsHome
    // depends on. The next step works from startAngle, so a turn starting at 360 is not disturbed.
    if (angle == 360.0f) angle = 0.0f;
    out.angleChanged = true;
    return out;
}

// ---- the finale's pulse ----------------------------------------------------------------

void kelJigSawPulse::restart() {
    duration = 0.5f;
    elapsed = 0.0f;
    start = 0.0f;
    value = 0.0f;
    target = 1.0f;
}

void kelJigSawPulse::step(float dt) {
    elapsed += dt;
    const float t = duration > 0.0f ? std::min(elapsed / duration, 1.0f) : 1.0f;
    value = start + (target - start) * t;
    // At either end the direction turns round and the clock starts again; time beyond the end is
    // dropped. Halfway through a rise, after 0.25 seconds, the value is 0.5.
    if (value >= 1.0f || value <= 0.0f) {
        start = value;
        target = value >= 1.0f ? 0.0f : 1.0f;
        duration = 0.5f;
        elapsed = 0.0f;
    }
}

// ---- the game's sequence ---------------------------------------------------------------

void kelJigSawSequence::solve() {
    timer = 0.0f;
    wait = 0.5f;
    state = kelJigSawGameState::ShowingPicture;
}

// Each action is returned once, on the step that leaves its state, so the caller can act without a
// flag of its own. Playing and Idle return None until something else changes the state.
kelJigSawSequence::Action kelJigSawSequence::step(float dt, bool doorsOpen) {
    switch (state) {
        case kelJigSawGameState::WaitingForDoors:
            if (!doorsOpen) return Action::None;
            state = kelJigSawGameState::Playing;
            return Action::ShowHowToPlay;
        // Spends one step setting up the wait; the time of that step is not counted.
        case kelJigSawGameState::Completed:
            state = kelJigSawGameState::ShowingPicture;
            timer = 0.0f;
            wait = 0.5f;
            return Action::None;
        case kelJigSawGameState::ShowingPicture:
            timer += dt;
            // The wait must be exceeded, not just reached: at exactly 0.5 the sequence stays one
            // step more.
            if (timer <= wait) return Action::None;
            // The timer is cleared for the wait in Finishing, which reuses it; time left over from
            // this wait is not carried on.
            timer = 0.0f;
            state = kelJigSawGameState::Finishing;
            wait = 0.53f;
            return Action::ShowFinishedPicture;
        case kelJigSawGameState::Finishing:
            timer += dt;
            if (timer <= wait) return Action::None;
            state = kelJigSawGameState::Idle;
            return Action::Finish;
        default:
            return Action::None;
    }
}

}  // namespace kel
