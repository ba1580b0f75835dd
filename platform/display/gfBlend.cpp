// The inner loops of drawing. Each works on runs of pixels as SIMD vectors
// (the compiler's vector types: SSE2 on any x86-64, AVX2 or AVX-512 where the
// processor has them) and on the last few pixels one by one; both give the
// same bits, as the vector code does the one-by-one arithmetic lane by lane,
// in its order.
#include <cstdlib>
#include <cstring>

#include "platform/display/gfInternal.h"

// With AVX-512 the plain blend has a hand-written loop of its own: the
// products go through byte multiply-adds and the division by 255 through a
// high multiply, the same bits in fewer steps than the generic vectors. The
// exact blend has hand-written loops for AVX-512 (with VBMI) and for AVX2 with
// FMA; their floating-point estimates only pick the result that exact steps
// confirm, so fused multiply-adds there change no bits.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__)
#define GF_WIDE 1
#include <immintrin.h>
#endif

// Each loop is also built for AVX-512, AVX2 and SSE4.1, picked at load time where the processor has it.
// Floating-point steps stay separate (no fused multiply-add): the results must not depend on the build.
#if defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__)
#define GF_LOOP __attribute__((target_clones("arch=x86-64-v4", "avx2", "sse4.1", "default")))
#else
#define GF_LOOP
#endif

#if defined(__GNUC__) && !defined(__clang__)
#define GF_VECTORS 1
// The vector helpers are always inlined: no vector crosses a call, whatever its ABI.
#pragma GCC diagnostic ignored "-Wpsabi"
#define GF_INLINE inline __attribute__((always_inline))
#define GF_LAMBDA __attribute__((always_inline))
#endif

namespace gf {

namespace {

// Which hand-written loops may run, for the tests: GF_PLAIN_LOOPS=1 in the
// environment keeps to the loops every processor runs, GF_LOOPS=avx2 to those
// up to AVX2; read once, or set by the blend check.
LoopLevel& loopLevel() {
    static LoopLevel level = [] {
        const char* plain = std::getenv("GF_PLAIN_LOOPS");
        const char* loops = std::getenv("GF_LOOPS");
        if (plain != nullptr && plain[0] == '1') return LoopLevel::plain;
        if (loops != nullptr && std::strcmp(loops, "avx2") == 0) return LoopLevel::avx2;
        return LoopLevel::fastest;
    }();
    return level;
}
#if GF_WIDE
bool plainLoops() { return loopLevel() == LoopLevel::plain; }
#endif

// On to the next row of both (pitches in bytes); the loops' pointers may be restrict ones.
template <class Dst, class Src>
inline void nextRow(Dst& dst, std::ptrdiff_t dstPitch, Src& src, std::ptrdiff_t srcPitch) {
    dst = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(dst) + dstPitch);
    src = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(src) + srcPitch);
}

// x / 255 rounded, for two 16-bit lanes at once (x per lane <= 255 * 255).
inline std::uint32_t div255Pair(std::uint32_t x) {
    x += 0x00800080u;
    return ((x + ((x >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
}

inline std::uint32_t over(std::uint32_t s, std::uint32_t d, std::uint32_t a) {
    const std::uint32_t ia = 255 - a;
    // red and blue lanes (or blue and red)
    const std::uint32_t rb = div255Pair((s & 0x00ff00ffu) * a + (d & 0x00ff00ffu) * ia);
    // alpha and green lanes; the source's alpha lane counts as 255 so that
    // the result's alpha is a + dst alpha x (1 - a)
    const std::uint32_t ag = div255Pair((((s >> 8) & 0xffu) | 0x00ff0000u) * a + ((d >> 8) & 0x00ff00ffu) * ia);
    return rb | ag << 8;
}

// A pixel's alpha scaled by the overall alpha: a x globalAlpha / 255 rounded.
inline std::uint32_t scaledAlpha(std::uint32_t a, std::uint32_t globalAlpha) {
    a = a * globalAlpha + 128;
    return (a + (a >> 8)) >> 8;
}

#if GF_VECTORS
constexpr int kLanes = 16;  // pixels per step
using u32xN = std::uint32_t __attribute__((vector_size(64)));
using i32xN = std::int32_t __attribute__((vector_size(64)));
using f32xN = float __attribute__((vector_size(64)));
using u16x2N = std::uint16_t __attribute__((vector_size(64)));

GF_INLINE u32xN load(const std::uint32_t* p) {
    u32xN v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

GF_INLINE void store(std::uint32_t* p, const u32xN& v) { std::memcpy(p, &v, sizeof v); }

// Whether any lane is set: the vector folded in halves onto its first lane.
GF_INLINE bool anyLane(const u32xN& lanes) {
    u32xN v = lanes | __builtin_shuffle(lanes, u32xN{8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7});
    v |= __builtin_shuffle(v, u32xN{4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3});
    v |= __builtin_shuffle(v, u32xN{2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1});
    v |= __builtin_shuffle(v, u32xN{1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0});
    return v[0] != 0;
}

// Whether any lane has its top bit set: the lanes narrowed to bytes, read as two words.
GF_INLINE bool anyTopBit(const u32xN& lanes) {
    using u8xLanes = std::uint8_t __attribute__((vector_size(kLanes)));
    const u8xLanes bytes = __builtin_convertvector(lanes >> 31, u8xLanes);
    std::uint64_t half[2];
    std::memcpy(half, &bytes, sizeof half);
    return (half[0] | half[1]) != 0;
}

// Each pixel's alpha in both 16-bit halves of its lane.
GF_INLINE u16x2N alphaPairs(const u32xN& s) { return u16x2N((s >> 24) | ((s >> 8) & 0x00ff0000u)); }

GF_INLINE u16x2N scaledPairs(const u16x2N& a, std::uint32_t globalAlpha) {
    const u16x2N x = a * std::uint16_t(globalAlpha) + 128;
    return (x + (x >> 8)) >> 8;
}

// over() on every lane: the same two channels per 32-bit lane, each 16-bit
// half on its own (every product and sum fits in 16 bits). a holds each
// pixel's alpha in both halves.
GF_INLINE u32xN overN(const u32xN& s, const u32xN& d, const u16x2N& a) {
    const u16x2N ia = 255 - a;
    const u16x2N srb = u16x2N(s & 0x00ff00ffu), drb = u16x2N(d & 0x00ff00ffu);
    // alpha and green; the source's alpha counts as 255
    const u16x2N sag = u16x2N(u32xN(u16x2N(s) >> 8) | 0x00ff0000u), dag = u16x2N(d) >> 8;
    u16x2N rb = srb * a + drb * ia + 128;
    u16x2N ag = sag * a + dag * ia + 128;
    rb = (rb + (rb >> 8)) >> 8;
    // alpha and green end in the high byte of their halves, where they belong
    ag = (ag + (ag >> 8)) & 0xff00;
    return u32xN(rb) | u32xN(ag);
}

// overStraight() on every lane. Each rounded quotient starts from a
// floating-point estimate, off by at most one, that the exact remainder
// corrects; the remainder is small, so wrapping 32-bit arithmetic holds it.
GF_INLINE u32xN overStraightN(const u32xN& s, const u32xN& d, std::uint32_t globalAlpha) {
    const u32xN p = (s >> 24) * globalAlpha;
    const u32xN w = p * 255u, v = (d >> 24) * (65025u - p);
    const u32xN total = w + v;
    const i32xN whole = i32xN(total);
    const f32xN fTotal = __builtin_convertvector(whole, f32xN);
    // a total of 0 comes only with p 0, whose lanes keep the target
    const f32xN weight = __builtin_convertvector(i32xN(w), f32xN) /
                         (fTotal - __builtin_convertvector(i32xN(total == 0u), f32xN));
    const i32xN a0 = __builtin_convertvector(fTotal * (1.0f / 65025.0f) + 0.5f, i32xN);
    const i32xN ra = 2 * whole + 65025 - 130050 * a0;
    u32xN out = u32xN(a0 + i32xN(ra < 0) - i32xN(ra >= 130050)) << 24;
    for (int shift = 0; shift <= 16; shift += 8) {
        const i32xN sc = i32xN((s >> shift) & 0xffu), dc = i32xN((d >> shift) & 0xffu);
        const f32xN estimate = __builtin_convertvector(dc, f32xN) + __builtin_convertvector(sc - dc, f32xN) * weight;
        const i32xN q0 = __builtin_convertvector(estimate + 0.5f, i32xN);
        // 2 (sc w + dc v - q0 total) + total lies in [0, 2 total) when q0 is the rounded quotient
        const i32xN r = i32xN(2u * (u32xN(sc - q0) * w + u32xN(dc - q0) * v) + total);
        out |= u32xN(q0 + i32xN(r < 0) - i32xN(r >= 2 * whole)) << shift;
    }
    return p == 0u ? d : out;
}

// overStraight() at whole overall alpha, in units of 1/255 of a whole alpha.
// The estimates are rounded as they stand unless one lies within reach of
// its error (below 1e-4) from a half.
GF_INLINE u32xN overStraightWholeN(const u32xN& s, const u32xN& d) {
    const u32xN sa = s >> 24;
    const u32xN w = (sa << 8) - sa, v = (d >> 24) * (255u - sa);
    const u32xN total = w + v;
    // a total of 0 (nothing over nothing) gives weight 0
    const f32xN weight = __builtin_convertvector(i32xN(w), f32xN) /
                         __builtin_convertvector(i32xN(total > 1u ? total : 1u), f32xN);
    // the alpha: sa + v / 255 rounded
    const u32xN x = v + 128u;
    u32xN out = (sa + ((x + (x >> 8)) >> 8)) << 24;
    i32xN near{};
    // 256 + the estimate: its bits hold the rounded quotient from bit 15 and
    // the fraction below it in 32768ths, near a half when within 4 of 0
    auto estimate = [&](int shift) GF_LAMBDA {
        const i32xN sc = i32xN((s >> shift) & 0xffu), dc = i32xN((d >> shift) & 0xffu);
        const f32xN e = (__builtin_convertvector(dc, f32xN) + 256.5f) + __builtin_convertvector(sc - dc, f32xN) * weight;
        i32xN bits;
        std::memcpy(&bits, &e, sizeof bits);
        near |= ((bits + 4) & 0x7fff) - 8;
        return (bits >> 15) & 0xff;
    };
    i32xN blue = estimate(0), green = estimate(8), red = estimate(16);
    // rare: the run again by the steps that settle every quotient from its remainder
    if (__builtin_expect(anyTopBit(u32xN(near)), 0)) return overStraightN(s, d, 255);
    // with sa 0 that is the target itself: weight 0, alpha da
    return out | u32xN(blue) | u32xN(green) << 8 | u32xN(red) << 16;
}

// Which pixels need the general steps for their exact result. The
// others come out of cheaper arithmetic bit for bit (checked over every alpha
// and channel pair): a source pixel that brings nothing leaves the target; a
// transparent target takes the source colour with its scaled alpha; and at
// full overall alpha, a fully opaque source or target pixel gives what over()
// gives. Pictures drawn in layers onto a cleared texture are mostly such
// pixels. With alphas less one (0 wrapping round to the top), a pixel needs
// the general steps when the larger of the two is below the limit.
struct RowSurvey {
    u32xN least = ~u32xN{};  // the smallest larger-of-the-two per lane
    u32xN onto{};            // top bit: a transparent target under a source that brings something

    GF_INLINE void add(const u32xN& s, const u32xN& d) {
        const u32xN sa = (s >> 24) - 1, ta = (d >> 24) - 1;
        const u32xN larger = sa > ta ? sa : ta;
        least = least < larger ? least : larger;
        onto |= ta & ~sa;
    }
    GF_INLINE bool needsExact(bool fullOverall) const { return anyLane(u32xN(least < (fullOverall ? 254u : 255u))); }
    GF_INLINE bool anyOnto() const { return anyLane(onto >> 31); }
};

// Lanes with a transparent target under a source that brings something.
GF_INLINE u32xN ontoClear(const u32xN& s, const u32xN& d) { return u32xN((d >> 24) == 0) & u32xN((s >> 24) != 0); }

// The exact result on pixels that need no floating point; a is the scaled source alpha in pairs.
GF_INLINE u32xN overKnown(const u32xN& s, const u32xN& d, const u16x2N& a) {
    const u32xN onto = ontoClear(s, d);
    const u32xN lifted = (s & 0x00ffffffu) | (u32xN(a) & 0xffu) << 24;
    return (onto & lifted) | (~onto & overN(s, d, a));
}

// The exact blend of a row's whole runs, leaving the last few pixels to the
// caller: a first look over the row picks the cheapest arithmetic that gives
// its exact bits. sourceAt(i) is the source run at pixel i and alphaOf(s) its
// scaled alpha in pairs; plain(runs) may take over the rows that need only
// over(), answering whether it did.
template <class Source, class Alpha, class Plain>
GF_INLINE int exactRuns(std::uint32_t* dst, int n, std::uint32_t globalAlpha, Source sourceAt, Alpha alphaOf,
                        Plain plain) {
    const bool fullOverall = globalAlpha >= 255;
    const int runs = n / kLanes * kLanes;
    RowSurvey survey;
    for (int i = 0; i < runs; i += kLanes) {
        survey.add(sourceAt(i), load(dst + i));
        // now and then: a translucent row shows it early
        if (i % (8 * kLanes) == 0 && survey.needsExact(fullOverall)) break;
    }
    if (survey.needsExact(fullOverall)) {
        for (int i = 0; i < runs; i += kLanes) {
            const u32xN s = sourceAt(i);
            const u32xN d = load(dst + i);
            store(dst + i, fullOverall ? overStraightWholeN(s, d) : overStraightN(s, d, globalAlpha));
        }
    } else if (survey.anyOnto()) {
        for (int i = 0; i < runs; i += kLanes) {
            const u32xN s = sourceAt(i);
            store(dst + i, overKnown(s, load(dst + i), alphaOf(s)));
        }
    } else if (!plain(runs)) {
        for (int i = 0; i < runs; i += kLanes) {
            const u32xN s = sourceAt(i);
            store(dst + i, overN(s, load(dst + i), alphaOf(s)));
        }
    }
    return runs;
}
#endif

}  // namespace

namespace {

#if GF_WIDE
#define GF_WIDE_TARGET __attribute__((target("avx512bw")))
#define GF_WIDE_INLINE inline __attribute__((always_inline, target("avx512bw")))
#define GF_WIDE_LAMBDA __attribute__((always_inline, target("avx512bw")))

// The constants of over() on sixteen pixels a step. With s and d biased to
// signed bytes, a x (s - 128) + (255 - a) x (d - 128) is the sum over()
// divides less 255 x 128, in range of the multiply-add's 16 bits; and x / 255
// rounded is (x + 128) x 257 / 65536 for every x over() meets.
struct WideOver {
    __m512i alphaOn = _mm512_set1_epi32(int(0xff000000u));
    __m512i bias = _mm512_set1_epi32(int(0x80808080u));
    __m512i inverse = _mm512_set1_epi16(short(0xff00));
    __m512i offset = _mm512_set1_epi16(short(0x8000));  // 255 x 128 + 128, modulo 65536
    __m512i k257 = _mm512_set1_epi16(257);
    __m512i half = _mm512_set1_epi16(128);
    __m512i overall;
    // each pixel's alpha byte under its four channels, for the pixels the low and high unpacks take
    __m512i lowPixels = _mm512_set4_epi32(int(0x07070707u), int(0x07070707u), int(0x03030303u), int(0x03030303u));
    __m512i highPixels = _mm512_set4_epi32(int(0x0f0f0f0fu), int(0x0f0f0f0fu), int(0x0b0b0b0bu), int(0x0b0b0b0bu));
    __m512i alphaWords = _mm512_set4_epi32(int(0xff0fff0fu), int(0xff0bff0bu), int(0xff07ff07u), int(0xff03ff03u));
    bool whole;

    GF_WIDE_INLINE explicit WideOver(std::uint32_t globalAlpha)
        : overall(_mm512_set1_epi16(short(globalAlpha))), whole(globalAlpha >= 255) {}

    // The alpha that weighs the source, in each pixel's top byte (the rest zero but for whole alpha).
    GF_WIDE_INLINE __m512i weight(__m512i s) const {
        if (whole) return s;
        const __m512i scaled = _mm512_add_epi16(_mm512_mullo_epi16(_mm512_shuffle_epi8(s, alphaWords), overall), half);
        // the masked shift: GCC 12 takes the unmasked one's undefined start for a read
        return _mm512_maskz_slli_epi32(__mmask16(0xffff), _mm512_mulhi_epu16(scaled, k257), 24);
    }

    GF_WIDE_INLINE __m512i blend(__m512i s, __m512i d, __m512i a) const {
        const __m512i xs = _mm512_ternarylogic_epi32(s, alphaOn, bias, 0x56);  // (s | alphaOn) ^ bias
        const __m512i xd = _mm512_xor_si512(d, bias);
        // byte pairs a, 255 - a against s, d channel by channel
        const __m512i wl = _mm512_xor_si512(_mm512_shuffle_epi8(a, lowPixels), inverse);
        const __m512i wh = _mm512_xor_si512(_mm512_shuffle_epi8(a, highPixels), inverse);
        __m512i lo = _mm512_maddubs_epi16(wl, _mm512_unpacklo_epi8(xs, xd));
        __m512i hi = _mm512_maddubs_epi16(wh, _mm512_unpackhi_epi8(xs, xd));
        lo = _mm512_mulhi_epu16(_mm512_add_epi16(lo, offset), k257);
        hi = _mm512_mulhi_epu16(_mm512_add_epi16(hi, offset), k257);
        return _mm512_packus_epi16(lo, hi);
    }
};

// over() on narrow rows (up to 64 pixels, sprites), in K steps of sixteen
// pixels, the last under a mask. Each row's pixels are read before the row
// above is written: rows of a wide target lie a multiple of 4096 bytes apart,
// and a read so soon after a write to the same low address bits would wait
// for it.
template <int K>
GF_WIDE_INLINE void narrowRows(const WideOver& over, std::uint32_t* dst, std::ptrdiff_t dstPitch,
                               const std::uint32_t* src, std::ptrdiff_t srcPitch, int n, int rows) {
    __mmask16 m[K];
    __m512i s[K], d[K], r[K];
    for (int k = 0; k < K; ++k) m[k] = n - 16 * k >= 16 ? __mmask16(0xffff) : __mmask16((1u << (n - 16 * k)) - 1);
    auto read = [&] GF_WIDE_LAMBDA {
        for (int k = 0; k < K; ++k) {
            s[k] = _mm512_maskz_loadu_epi32(m[k], src + 16 * k);
            d[k] = _mm512_maskz_loadu_epi32(m[k], dst + 16 * k);
        }
    };
    read();
    for (; rows > 0; --rows) {
        std::uint32_t* const written = dst;
        for (int k = 0; k < K; ++k) r[k] = over.blend(s[k], d[k], over.weight(s[k]));
        if (rows > 1) {
            nextRow(dst, dstPitch, src, srcPitch);
            read();
        }
        for (int k = 0; k < K; ++k) _mm512_mask_storeu_epi32(written + 16 * k, m[k], r[k]);
    }
}

// over() onto an opaque target, rows one below the other (pitches in bytes),
// sixteen pixels a step and the last few under a mask.
GF_WIDE_TARGET void blendRowsWide(std::uint32_t* __restrict dst, std::ptrdiff_t dstPitch,
                                  const std::uint32_t* __restrict src, std::ptrdiff_t srcPitch, int n, int rows,
                                  std::uint32_t globalAlpha) {
    const WideOver over(globalAlpha);
    switch ((n + 15) / 16) {
    case 1: return narrowRows<1>(over, dst, dstPitch, src, srcPitch, n, rows);
    case 2: return narrowRows<2>(over, dst, dstPitch, src, srcPitch, n, rows);
    case 3: return narrowRows<3>(over, dst, dstPitch, src, srcPitch, n, rows);
    case 4: return narrowRows<4>(over, dst, dstPitch, src, srcPitch, n, rows);
    default: break;
    }
    const __m512i alphaBits = _mm512_set1_epi32(int(0xff000000u));
    for (; rows > 0; --rows) {
        for (int i = 0; i < n; i += 16) {
            const __mmask16 m = n - i >= 16 ? __mmask16(0xffff) : __mmask16((1u << (n - i)) - 1);
            const __m512i s = _mm512_maskz_loadu_epi32(m, src + i);
            // pixels without alpha leave the target as it is: text and sprites have runs of them
            if (_mm512_test_epi32_mask(s, alphaBits) == 0) continue;
            _mm512_mask_storeu_epi32(dst + i, m, over.blend(s, _mm512_maskz_loadu_epi32(m, dst + i), over.weight(s)));
        }
        nextRow(dst, dstPitch, src, srcPitch);
    }
}

bool wideBlends() {
    static const bool available = __builtin_cpu_supports("avx512bw");
    return available && loopLevel() == LoopLevel::fastest;
}

// The lanes whose estimate lay too near a half, put right one by one from the
// reference. Inlined: a call in the loop would cost the loop its constants.
GF_INLINE void settleLanes(std::uint32_t* dst, const std::uint32_t* s, const std::uint32_t* d, unsigned lanes,
                           std::uint32_t globalAlpha) {
    for (; lanes != 0; lanes &= lanes - 1) {
        const int i = __builtin_ctz(lanes);
        dst[i] = overStraight(s[i], d[i], globalAlpha);
    }
}

// Shifts and conversions through their masked forms: GCC 12 takes the
// unmasked ones' undefined start for a read.
template <unsigned N>
GF_WIDE_INLINE __m512i shr(__m512i v) { return _mm512_maskz_srli_epi32(__mmask16(0xffff), v, N); }
template <unsigned N>
GF_WIDE_INLINE __m512i shl(__m512i v) { return _mm512_maskz_slli_epi32(__mmask16(0xffff), v, N); }
GF_WIDE_INLINE __m512 toFloat(__m512i v) { return _mm512_maskz_cvtepi32_ps(__mmask16(0xffff), v); }

#define GF_EXACT_TARGET __attribute__((target("avx512bw,avx512vbmi")))
#define GF_EXACT_INLINE inline __attribute__((always_inline, target("avx512bw,avx512vbmi")))

// overStraight() on sixteen pixels a step, where the processor has AVX-512
// with byte permutes. At whole overall alpha, runs where every pixel is a fast
// exit (a source bringing nothing or everything, a transparent or opaque
// target) take over() and the source where the target is clear. The others
// come from one floating-point quotient per pixel, the source's share of the
// result F = w / (w + v) to a relative 2^-23 (w = 255 sa g, v = da (255^2 -
// sa g), whole numbers below 2^24), and per channel dc + (sc - dc) F + 256.5
// in the binade where bits 15 to 22 hold the rounded result; its error stays
// below 1.5/32768, so a lane whose fraction lies within 4/32768 of a whole is
// settled from the reference instead (about one run in ninety). Channels
// enter as floats by their bits: 0x4b000000 | c is 2^23 + c.
struct WideExact {
    WideOver over{255};
    __m512i alphaBits = _mm512_set1_epi32(int(0xff000000u));
    __m512i alphaOne = _mm512_set1_epi32(0x01000000);
    __m512i notEdge = _mm512_set1_epi32(int(0xfe000000u));
    __m512i magic = _mm512_set1_epi32(0x4b000000);
    __m512i low = _mm512_set1_epi32(0xff);
    __m512i second = _mm512_set1_epi32(0xff00);
    __m512i nearBits = _mm512_set1_epi32(0x7ff8);
    __m512i four = _mm512_set1_epi32(4);
    __m512 one = _mm512_set1_ps(1.0f);
    // bits 15 to 22 of each 32-bit lane, for every byte of a pair of lanes
    __m512i resultBits = _mm512_set1_epi64(0x2f2f2f2f0f0f0f0fll);
    __m512 k255 = _mm512_set1_ps(255.0f);
    __m512 k65025 = _mm512_set1_ps(65025.0f);
    __m512 inverse255 = _mm512_set1_ps(1.0f / 255.0f);
    __m512 inverse65025 = _mm512_set1_ps(1.0f / 65025.0f);
    __m512 twoTo23 = _mm512_set1_ps(8388608.0f);
    __m512 halfUnit = _mm512_set1_ps(32512.5f);
    __m512 half256 = _mm512_set1_ps(256.5f);
    __m512 by256 = _mm512_set1_ps(1.0f / 256.0f);
    __m512 unmagic = _mm512_set1_ps(8388608.0f - 256.5f);  // 2^23 - 256.5: exact
    __m512 unmagic256 = _mm512_set1_ps(32768.0f - 256.5f);
    __m512 overall;

    GF_EXACT_INLINE explicit WideExact(std::uint32_t globalAlpha) : overall(_mm512_set1_ps(float(globalAlpha))) {
        // held in registers: left to itself the compiler makes them anew in the loop, two steps each
        asm("" : "+v"(over.alphaOn), "+v"(over.bias), "+v"(over.inverse), "+v"(over.offset), "+v"(over.k257),
            "+v"(over.lowPixels), "+v"(over.highPixels), "+v"(alphaBits), "+v"(alphaOne), "+v"(notEdge));
        asm("" : "+v"(magic), "+v"(low), "+v"(second), "+v"(nearBits), "+v"(four), "+v"(one),
            "+v"(resultBits), "+v"(k255), "+v"(k65025));
        asm("" : "+v"(inverse255), "+v"(inverse65025), "+v"(twoTo23), "+v"(halfUnit), "+v"(half256), "+v"(by256),
            "+v"(unmagic), "+v"(unmagic256));
    }

    // Both alphas strictly between 0 and 255: the lanes without a fast exit at whole overall alpha.
    GF_EXACT_INLINE __mmask16 general(__m512i s, __m512i d) const {
        const __mmask16 ks = _mm512_test_epi32_mask(_mm512_add_epi32(s, alphaOne), notEdge);
        return _mm512_mask_test_epi32_mask(ks, _mm512_add_epi32(d, alphaOne), notEdge);
    }

    GF_EXACT_INLINE __m512i exits(__m512i s, __m512i d) const {
        const __mmask16 onto = _mm512_mask_testn_epi32_mask(_mm512_test_epi32_mask(s, alphaBits), d, alphaBits);
        return _mm512_mask_mov_epi32(over.blend(s, d, s), onto, s);
    }

    // One channel from the float bits of its source and target values, c or
    // 256 c over 2^23: its result in bits 15 to 22, plus 4; the lanes whose
    // fraction is clear of a whole stay in settled.
    GF_EXACT_INLINE __m512i channel(__m512i xs, __m512i xd, __m512 share, bool scaled, __mmask16& settled) const {
        const __m512 fs = _mm512_castsi512_ps(xs), fd = _mm512_castsi512_ps(xd);
        // dc + 256.5, exactly
        const __m512 base = scaled ? _mm512_fmsub_ps(fd, by256, unmagic256) : _mm512_sub_ps(fd, unmagic);
        const __m512i bits =
            _mm512_add_epi32(_mm512_castps_si512(_mm512_fmadd_ps(_mm512_sub_ps(fs, fd), share, base)), four);
        settled = _mm512_mask_test_epi32_mask(settled, bits, nearBits);
        return bits;
    }
    GF_EXACT_INLINE __m512i lowByte(__m512i p) const { return _mm512_ternarylogic_epi32(p, low, magic, 0xea); }
    GF_EXACT_INLINE __m512i secondByte(__m512i p) const { return _mm512_ternarylogic_epi32(p, second, magic, 0xea); }

    template <bool Whole>
    GF_EXACT_INLINE __m512i blend(__m512i s, __m512i d, __mmask16 brings, __mmask16& settled) const {
        const __m512i da = shr<24>(d);
        const __m512 fsa = toFloat(shr<24>(s)), fda = toFloat(da);
        __m512 w, total, alpha;
        if (Whole) {
            w = _mm512_mul_ps(fsa, k255);
            // 255 x the result's alpha, exact
            total = _mm512_fmadd_ps(fda, _mm512_sub_ps(k255, fsa), w);
            // total / 255 lies at least 1/510 from a half: rounded as it stands
            alpha = _mm512_fmadd_ps(total, inverse255, half256);
        } else {
            const __m512 p = _mm512_mul_ps(fsa, overall);
            w = _mm512_mul_ps(p, k255);
            total = _mm512_fmadd_ps(fda, _mm512_sub_ps(k65025, p), w);  // rounded
            // the alpha da + p (255 - da) / 65025 rounded: an estimate off by at most one, then its remainder
            const __m512 n = _mm512_mul_ps(p, _mm512_sub_ps(k255, fda));
            const __m512 q = _mm512_sub_ps(_mm512_fmadd_ps(n, inverse65025, twoTo23), twoTo23);
            const __m512 r = _mm512_fnmadd_ps(q, k65025, n);  // exact
            alpha = _mm512_add_ps(q, _mm512_add_ps(fda, half256));
            alpha = _mm512_mask_add_ps(alpha, _mm512_cmp_ps_mask(r, halfUnit, _CMP_GT_OQ), alpha, one);
            alpha = _mm512_mask_sub_ps(alpha, _mm512_cmp_ps_mask(r, -halfUnit, _CMP_LT_OQ), alpha, one);
        }
        // a source that brings nothing: share 0, the target as it was
        const __m512 share = _mm512_maskz_div_ps(brings, w, total);
        const __m512 share256 = _mm512_mul_ps(share, by256);
        const __m512i blue = channel(lowByte(s), lowByte(d), share, false, settled);
        const __m512i green = channel(secondByte(s), secondByte(d), share256, true, settled);
        const __m512i red = channel(secondByte(shr<8>(s)), secondByte(shr<8>(d)), share256, true, settled);
        __m512i out = _mm512_maskz_multishift_epi64_epi8(__mmask64(0x1111111111111111ull), resultBits, blue);
        out = _mm512_mask_multishift_epi64_epi8(out, __mmask64(0x2222222222222222ull), resultBits, green);
        out = _mm512_mask_multishift_epi64_epi8(out, __mmask64(0x4444444444444444ull), resultBits, red);
        return _mm512_mask_multishift_epi64_epi8(out, __mmask64(0x8888888888888888ull), resultBits,
                                                 _mm512_castps_si512(alpha));
    }
};

template <bool Whole>
GF_EXACT_INLINE void exactRows(std::uint32_t* __restrict dst, std::ptrdiff_t dstPitch,
                               const std::uint32_t* __restrict src, std::ptrdiff_t srcPitch, int n, int rows,
                               std::uint32_t globalAlpha) {
    const WideExact exact(globalAlpha);
    // after a run that needed the general steps the next few take them unasked: translucent pixels come in areas
    int unasked = 0;
    for (; rows > 0; --rows) {
        for (int i = 0; i < n; i += 16) {
            const __mmask16 m = n - i >= 16 ? __mmask16(0xffff) : __mmask16((1u << (n - i)) - 1);
            const __m512i s = _mm512_maskz_loadu_epi32(m, src + i);
            const __m512i d = _mm512_maskz_loadu_epi32(m, dst + i);
            if (Whole && unasked > 0) {
                --unasked;
            } else if (Whole) {
                if (exact.general(s, d) == 0) {
                    _mm512_mask_storeu_epi32(dst + i, m, exact.exits(s, d));
                    continue;
                }
                unasked = 7;
            }
            const __mmask16 brings = _mm512_test_epi32_mask(s, exact.alphaBits);
            if (!Whole && brings == 0) continue;
            __mmask16 settled = m;
            _mm512_mask_storeu_epi32(dst + i, m, exact.blend<Whole>(s, d, brings, settled));
            if (__builtin_expect(settled != m, 0)) {
                alignas(64) std::uint32_t sv[16], dv[16];
                _mm512_store_si512(sv, s);
                _mm512_store_si512(dv, d);
                settleLanes(dst + i, sv, dv, unsigned(m & ~settled), globalAlpha);
            }
        }
        nextRow(dst, dstPitch, src, srcPitch);
    }
}

GF_EXACT_TARGET void exactRowsWide(std::uint32_t* dst, std::ptrdiff_t dstPitch, const std::uint32_t* src,
                                   std::ptrdiff_t srcPitch, int n, int rows, std::uint32_t globalAlpha) {
    if (globalAlpha >= 255) exactRows<true>(dst, dstPitch, src, srcPitch, n, rows, 255);
    else if (globalAlpha > 0) exactRows<false>(dst, dstPitch, src, srcPitch, n, rows, globalAlpha);
}

bool wideExact() {
    static const bool available = __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi");
    return available && loopLevel() == LoopLevel::fastest;
}
#endif

#if GF_WIDE
#define GF_AVX2_TARGET __attribute__((target("avx2,fma")))
#define GF_AVX2_INLINE inline __attribute__((always_inline, target("avx2,fma")))

// overStraight() on eight pixels a step where the processor has AVX2 and
// FMA but not the wide loop: the same steps as WideExact, each channel's
// bytes put under the magic by one byte shuffle of the pixel with 0x4b in
// its alpha byte.
struct Avx2Exact {
    __m256i alphaBits = _mm256_set1_epi32(int(0xff000000u));
    __m256i alphaOne = _mm256_set1_epi32(0x01000000);
    __m256i notEdge = _mm256_set1_epi32(int(0xfe000000u));
    __m256i colour = _mm256_set1_epi32(0x00ffffff);
    __m256i magic = _mm256_set1_epi32(0x4b000000);
    // channel c of each pixel, then two zero bytes and the magic's byte
    static constexpr int pick(int k, int c) { return (4 * k + 3) << 24 | 0x8080 << 8 | (4 * k + c); }
    __m256i pickBlue = _mm256_setr_epi32(pick(0, 0), pick(1, 0), pick(2, 0), pick(3, 0), pick(0, 0), pick(1, 0),
                                         pick(2, 0), pick(3, 0));
    __m256i pickGreen = _mm256_setr_epi32(pick(0, 1), pick(1, 1), pick(2, 1), pick(3, 1), pick(0, 1), pick(1, 1),
                                          pick(2, 1), pick(3, 1));
    __m256i pickRed = _mm256_setr_epi32(pick(0, 2), pick(1, 2), pick(2, 2), pick(3, 2), pick(0, 2), pick(1, 2),
                                        pick(2, 2), pick(3, 2));
    __m256i nearBits = _mm256_set1_epi32(0x7ff8);
    __m256i four = _mm256_set1_epi32(4);
    __m256i low = _mm256_set1_epi32(0xff);
    __m256i second = _mm256_set1_epi32(0xff00);
    __m256i third = _mm256_set1_epi32(0xff0000);
    // over(), as WideOver does it
    __m256i bias = _mm256_set1_epi32(int(0x80808080u));
    __m256i inverse = _mm256_set1_epi16(short(0xff00));
    __m256i offset = _mm256_set1_epi16(short(0x8000));
    __m256i k257 = _mm256_set1_epi16(257);
    __m256i lowPixels = _mm256_setr_epi32(0x03030303, 0x03030303, 0x07070707, 0x07070707, 0x03030303, 0x03030303,
                                          0x07070707, 0x07070707);
    __m256i highPixels = _mm256_setr_epi32(0x0b0b0b0b, 0x0b0b0b0b, 0x0f0f0f0f, 0x0f0f0f0f, 0x0b0b0b0b, 0x0b0b0b0b,
                                           0x0f0f0f0f, 0x0f0f0f0f);
    __m256 k255 = _mm256_set1_ps(255.0f);
    __m256 k65025 = _mm256_set1_ps(65025.0f);
    __m256 inverse255 = _mm256_set1_ps(1.0f / 255.0f);
    __m256 inverse65025 = _mm256_set1_ps(1.0f / 65025.0f);
    __m256 twoTo23 = _mm256_set1_ps(8388608.0f);
    __m256 halfUnit = _mm256_set1_ps(32512.5f);
    __m256 half256 = _mm256_set1_ps(256.5f);
    __m256 unmagic = _mm256_set1_ps(8388608.0f - 256.5f);
    __m256 one = _mm256_set1_ps(1.0f);
    __m256 overall;

    GF_AVX2_INLINE explicit Avx2Exact(std::uint32_t globalAlpha) : overall(_mm256_set1_ps(float(globalAlpha))) {
        // kept, in registers or beside the loop, rather than made anew in it
        asm("" : "+x"(alphaBits), "+x"(alphaOne), "+x"(notEdge), "+x"(colour), "+x"(magic), "+x"(pickBlue),
            "+x"(pickGreen), "+x"(pickRed), "+x"(nearBits), "+x"(four), "+x"(low), "+x"(second), "+x"(third));
        asm("" : "+x"(bias), "+x"(inverse), "+x"(offset), "+x"(k257), "+x"(lowPixels), "+x"(highPixels), "+x"(k255),
            "+x"(k65025), "+x"(inverse255), "+x"(inverse65025), "+x"(twoTo23), "+x"(halfUnit), "+x"(half256));
        asm("" : "+x"(unmagic), "+x"(one));
    }

    GF_AVX2_INLINE bool anyGeneral(__m256i s, __m256i d) const {
        const __m256i a = _mm256_and_si256(_mm256_add_epi32(s, alphaOne), notEdge);
        const __m256i b = _mm256_and_si256(_mm256_add_epi32(d, alphaOne), notEdge);
        const __m256i both = _mm256_min_epu32(a, b);
        return !_mm256_testz_si256(both, both);
    }

    GF_AVX2_INLINE __m256i exits(__m256i s, __m256i d) const {
        const __m256i xs = _mm256_xor_si256(_mm256_or_si256(s, alphaBits), bias);
        const __m256i xd = _mm256_xor_si256(d, bias);
        const __m256i wl = _mm256_xor_si256(_mm256_shuffle_epi8(s, lowPixels), inverse);
        const __m256i wh = _mm256_xor_si256(_mm256_shuffle_epi8(s, highPixels), inverse);
        __m256i lo = _mm256_maddubs_epi16(wl, _mm256_unpacklo_epi8(xs, xd));
        __m256i hi = _mm256_maddubs_epi16(wh, _mm256_unpackhi_epi8(xs, xd));
        lo = _mm256_mulhi_epu16(_mm256_add_epi16(lo, offset), k257);
        hi = _mm256_mulhi_epu16(_mm256_add_epi16(hi, offset), k257);
        const __m256i over = _mm256_packus_epi16(lo, hi);
        const __m256i zero = _mm256_setzero_si256();
        // a transparent target under a source that brings something takes the source
        const __m256i onto = _mm256_andnot_si256(_mm256_cmpeq_epi32(_mm256_and_si256(s, alphaBits), zero),
                                                 _mm256_cmpeq_epi32(_mm256_and_si256(d, alphaBits), zero));
        return _mm256_blendv_epi8(over, s, onto);
    }

    // One channel: its result in bits 15 to 22, plus 4; near keeps the least fraction met.
    GF_AVX2_INLINE __m256i channel(__m256i ms, __m256i md, __m256i pick, __m256 share, __m256i& near) const {
        const __m256 fs = _mm256_castsi256_ps(_mm256_shuffle_epi8(ms, pick));
        const __m256 fd = _mm256_castsi256_ps(_mm256_shuffle_epi8(md, pick));
        const __m256i bits = _mm256_add_epi32(
            _mm256_castps_si256(_mm256_fmadd_ps(_mm256_sub_ps(fs, fd), share, _mm256_sub_ps(fd, unmagic))), four);
        near = _mm256_min_epu32(near, _mm256_and_si256(bits, nearBits));
        return bits;
    }

    // The lanes to settle from the reference, as bits.
    template <bool Whole>
    GF_AVX2_INLINE __m256i blend(__m256i s, __m256i d, unsigned& unsettled) const {
        const __m256 fsa = _mm256_cvtepi32_ps(_mm256_srli_epi32(s, 24));
        const __m256 fda = _mm256_cvtepi32_ps(_mm256_srli_epi32(d, 24));
        __m256 w, total, alpha;
        if (Whole) {
            w = _mm256_mul_ps(fsa, k255);
            total = _mm256_fmadd_ps(fda, _mm256_sub_ps(k255, fsa), w);
            alpha = _mm256_fmadd_ps(total, inverse255, half256);
        } else {
            const __m256 p = _mm256_mul_ps(fsa, overall);
            w = _mm256_mul_ps(p, k255);
            total = _mm256_fmadd_ps(fda, _mm256_sub_ps(k65025, p), w);
            const __m256 n = _mm256_mul_ps(p, _mm256_sub_ps(k255, fda));
            const __m256 q = _mm256_sub_ps(_mm256_fmadd_ps(n, inverse65025, twoTo23), twoTo23);
            const __m256 r = _mm256_fnmadd_ps(q, k65025, n);
            alpha = _mm256_add_ps(q, _mm256_add_ps(fda, half256));
            alpha = _mm256_add_ps(alpha, _mm256_and_ps(_mm256_cmp_ps(r, halfUnit, _CMP_GT_OQ), one));
            alpha = _mm256_sub_ps(alpha, _mm256_and_ps(_mm256_cmp_ps(r, -halfUnit, _CMP_LT_OQ), one));
        }
        // a source that brings nothing: 0 / total, or 0 / 1 over nothing
        const __m256 share = _mm256_div_ps(w, _mm256_max_ps(total, one));
        const __m256i ms = _mm256_or_si256(_mm256_and_si256(s, colour), magic);
        const __m256i md = _mm256_or_si256(_mm256_and_si256(d, colour), magic);
        __m256i near = _mm256_set1_epi32(-1);
        const __m256i blue = channel(ms, md, pickBlue, share, near);
        const __m256i green = channel(ms, md, pickGreen, share, near);
        const __m256i red = channel(ms, md, pickRed, share, near);
        unsettled = unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(near, _mm256_setzero_si256()))));
        const __m256i a = _mm256_slli_epi32(_mm256_castps_si256(alpha), 9);
        const __m256i b = _mm256_and_si256(_mm256_srli_epi32(blue, 15), low);
        const __m256i g = _mm256_and_si256(_mm256_srli_epi32(green, 7), second);
        const __m256i r = _mm256_and_si256(_mm256_slli_epi32(red, 1), third);
        return _mm256_or_si256(_mm256_or_si256(_mm256_and_si256(a, alphaBits), b), _mm256_or_si256(g, r));
    }
};

template <bool Whole>
GF_AVX2_INLINE void avx2Rows(std::uint32_t* __restrict dst, std::ptrdiff_t dstPitch,
                             const std::uint32_t* __restrict src, std::ptrdiff_t srcPitch, int n, int rows,
                             std::uint32_t globalAlpha) {
    const Avx2Exact exact(globalAlpha);
    const int runs = n / 8 * 8;
    for (; rows > 0; --rows) {
        for (int i = 0; i < runs; i += 8) {
            const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
            const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
            __m256i* const out = reinterpret_cast<__m256i*>(dst + i);
            if (Whole && !exact.anyGeneral(s, d)) {
                _mm256_storeu_si256(out, exact.exits(s, d));
                continue;
            }
            if (!Whole && _mm256_testz_si256(s, exact.alphaBits)) continue;
            unsigned unsettled = 0;
            _mm256_storeu_si256(out, exact.blend<Whole>(s, d, unsettled));
            if (__builtin_expect(unsettled != 0, 0)) {
                alignas(32) std::uint32_t sv[8], dv[8];
                _mm256_store_si256(reinterpret_cast<__m256i*>(sv), s);
                _mm256_store_si256(reinterpret_cast<__m256i*>(dv), d);
                settleLanes(dst + i, sv, dv, unsettled, globalAlpha);
            }
        }
        for (int i = runs; i < n; ++i) dst[i] = overStraight(src[i], dst[i], globalAlpha);
        nextRow(dst, dstPitch, src, srcPitch);
    }
}

GF_AVX2_TARGET void exactRowsAvx2(std::uint32_t* dst, std::ptrdiff_t dstPitch, const std::uint32_t* src,
                                  std::ptrdiff_t srcPitch, int n, int rows, std::uint32_t globalAlpha) {
    if (globalAlpha >= 255) avx2Rows<true>(dst, dstPitch, src, srcPitch, n, rows, 255);
    else if (globalAlpha > 0) avx2Rows<false>(dst, dstPitch, src, srcPitch, n, rows, globalAlpha);
}

bool avx2Exact() {
    static const bool available = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return available && !plainLoops();
}
#endif

GF_LOOP void blendRowVectors(std::uint32_t* __restrict dst, const std::uint32_t* __restrict src, int n,
                             std::uint32_t globalAlpha) {
    const bool whole = globalAlpha >= 255;
    int i = 0;
#if GF_VECTORS
    for (; i + kLanes <= n; i += kLanes) {
        const u32xN s = load(src + i);
        const u16x2N a = alphaPairs(s);
        store(dst + i, overN(s, load(dst + i), whole ? a : scaledPairs(a, globalAlpha)));
    }
#endif
    for (; i < n; ++i) {
        const std::uint32_t s = src[i];
        dst[i] = over(s, dst[i], whole ? s >> 24 : scaledAlpha(s >> 24, globalAlpha));
    }
}

GF_LOOP void blendRowExactVectors(std::uint32_t* __restrict dst, const std::uint32_t* __restrict src, int n,
                                  std::uint32_t globalAlpha) {
    const bool whole = globalAlpha >= 255;
    if (whole) globalAlpha = 255;
    int i = 0;
#if GF_VECTORS
    i = exactRuns(
        dst, n, globalAlpha, [src](int at) GF_LAMBDA { return load(src + at); },
        [whole, globalAlpha](const u32xN& s) GF_LAMBDA {
            const u16x2N a = alphaPairs(s);
            return whole ? a : scaledPairs(a, globalAlpha);
        },
        [dst, src, globalAlpha](int runs) GF_LAMBDA {
#if GF_WIDE
            if (wideBlends()) {
                blendRowsWide(dst, 0, src, 0, runs, 1, globalAlpha);
                return true;
            }
#endif
            (void)dst, (void)src, (void)globalAlpha, (void)runs;
            return false;
        });
#endif
    for (; i < n; ++i) {
        const std::uint32_t s = src[i];
        dst[i] = overStraight(s, dst[i], globalAlpha);
    }
}

using RowLoop = void (*)(std::uint32_t*, const std::uint32_t*, int, std::uint32_t);

void eachRow(RowLoop loop, std::uint32_t* dst, std::ptrdiff_t dstPitch, const std::uint32_t* src,
             std::ptrdiff_t srcPitch, int n, int rows, std::uint32_t globalAlpha) {
    for (; rows > 0; --rows) {
        loop(dst, src, n, globalAlpha);
        nextRow(dst, dstPitch, src, srcPitch);
    }
}

}  // namespace

void blendRows(std::uint32_t* dst, std::ptrdiff_t dstPitch, const std::uint32_t* src, std::ptrdiff_t srcPitch, int n,
               int rows, std::uint32_t globalAlpha) {
#if GF_WIDE
    if (wideBlends()) return blendRowsWide(dst, dstPitch, src, srcPitch, n, rows, globalAlpha);
#endif
    eachRow(blendRowVectors, dst, dstPitch, src, srcPitch, n, rows, globalAlpha);
}

void blendRow(std::uint32_t* dst, const std::uint32_t* src, int n, std::uint32_t globalAlpha) {
    blendRows(dst, 0, src, 0, n, 1, globalAlpha);
}

void blendRowsExact(std::uint32_t* dst, std::ptrdiff_t dstPitch, const std::uint32_t* src, std::ptrdiff_t srcPitch,
                    int n, int rows, std::uint32_t globalAlpha) {
    // nothing comes through: the target as it is (the run survey's shortcuts assume some alpha)
    if (globalAlpha == 0) return;
#if GF_WIDE
    if (wideExact()) return exactRowsWide(dst, dstPitch, src, srcPitch, n, rows, globalAlpha);
    if (avx2Exact()) return exactRowsAvx2(dst, dstPitch, src, srcPitch, n, rows, globalAlpha);
#endif
    eachRow(blendRowExactVectors, dst, dstPitch, src, srcPitch, n, rows, globalAlpha);
}

void blendRowExact(std::uint32_t* dst, const std::uint32_t* src, int n, std::uint32_t globalAlpha) {
    blendRowsExact(dst, 0, src, 0, n, 1, globalAlpha);
}

GF_LOOP void blendColourRow(std::uint32_t* __restrict dst, int n, std::uint32_t colour) {
    int i = 0;
#if GF_VECTORS
    const u32xN c = u32xN{} + colour;
    const u16x2N ca = alphaPairs(c);
    for (; i + kLanes <= n; i += kLanes) store(dst + i, overN(c, load(dst + i), ca));
#endif
    for (; i < n; ++i) dst[i] = over(colour, dst[i], colour >> 24);
}

GF_LOOP void blendColourRowExact(std::uint32_t* __restrict dst, int n, std::uint32_t colour) {
    int i = 0;
#if GF_VECTORS
    const u32xN c = u32xN{} + colour;
    const u16x2N ca = alphaPairs(c);
    i = exactRuns(
        dst, n, 255, [&c](int) GF_LAMBDA { return c; }, [&ca](const u32xN&) GF_LAMBDA { return ca; },
        [](int) GF_LAMBDA { return false; });
#endif
    for (; i < n; ++i) dst[i] = overStraight(colour, dst[i], 255);
}

void useLoops(LoopLevel level) { loopLevel() = level; }

}  // namespace gf
