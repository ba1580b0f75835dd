// The inner loops of drawing. Plain integer arithmetic on whole pixels, two
// channels per 32-bit lane, no branches: the compiler turns them into SIMD.
#include "platform/display/gfInternal.h"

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

void blendRow(std::uint32_t* __restrict dst, const std::uint32_t* __restrict src, int n, std::uint32_t globalAlpha) {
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

void blendColourRow(std::uint32_t* __restrict dst, int n, std::uint32_t colour) {
    const std::uint32_t a = colour >> 24;
    for (int i = 0; i < n; ++i) dst[i] = over(colour, dst[i], a);
}

}  // namespace gf
