// The inner loops of drawing. Plain integer arithmetic on whole pixels, two
// channels per 32-bit lane, no branches: the compiler turns them into SIMD.
#include "platform/display/gfInternal.h"

// Each loop is also built for AVX2 and SSE4.1, picked at load time where the processor has it.
#if defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__)
#define GF_LOOP __attribute__((target_clones("avx2", "sse4.1", "default")))
#else
#define GF_LOOP
#endif

namespace gf {

namespace {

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

}  // namespace

GF_LOOP void blendRow(std::uint32_t* __restrict dst, const std::uint32_t* __restrict src, int n, std::uint32_t globalAlpha) {
    if (globalAlpha >= 255) {
        for (int i = 0; i < n; ++i) {
            const std::uint32_t s = src[i];
            dst[i] = over(s, dst[i], s >> 24);
        }
        return;
    }
    for (int i = 0; i < n; ++i) {
        const std::uint32_t s = src[i];
        std::uint32_t a = (s >> 24) * globalAlpha + 128;
        a = (a + (a >> 8)) >> 8;
        dst[i] = over(s, dst[i], a);
    }
}

GF_LOOP void blendColourRow(std::uint32_t* __restrict dst, int n, std::uint32_t colour) {
    const std::uint32_t a = colour >> 24;
    for (int i = 0; i < n; ++i) dst[i] = over(colour, dst[i], a);
}

namespace {

// Straight (not premultiplied) "over" onto a target that may itself be
// transparent: the colour is weighted by how much of the result's alpha the
// source brings.
inline std::uint32_t overExact(std::uint32_t s, std::uint32_t d, float a) {
    const float da = float(int(d >> 24)) * (1.0f / 255.0f);
    const float oa = a + da * (1.0f - a);
    // the tiny bias keeps a fully transparent result at weight 0 without a branch
    const float w = a / (oa + 1e-20f);
    const float sr = float(int((s >> 16) & 0xff)), sg = float(int((s >> 8) & 0xff)), sb = float(int(s & 0xff));
    const float dr = float(int((d >> 16) & 0xff)), dg = float(int((d >> 8) & 0xff)), db = float(int(d & 0xff));
    const int r = int(dr + (sr - dr) * w + 0.5f);
    const int g = int(dg + (sg - dg) * w + 0.5f);
    const int b = int(db + (sb - db) * w + 0.5f);
    const int oA = int(oa * 255.0f + 0.5f);
    return std::uint32_t(oA) << 24 | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
}

}  // namespace

GF_LOOP void blendRowExact(std::uint32_t* __restrict dst, const std::uint32_t* __restrict src, int n,
                   std::uint32_t globalAlpha) {
    const float k = float(globalAlpha > 255 ? 255 : globalAlpha) * (1.0f / (255.0f * 255.0f));
    for (int i = 0; i < n; ++i) {
        const std::uint32_t s = src[i];
        dst[i] = overExact(s, dst[i], float(s >> 24) * k);
    }
}

GF_LOOP void blendColourRowExact(std::uint32_t* __restrict dst, int n, std::uint32_t colour) {
    const float a = float(colour >> 24) * (1.0f / 255.0f);
    for (int i = 0; i < n; ++i) dst[i] = overExact(colour, dst[i], a);
}

}  // namespace gf
