// Proves the blend loops for targets that may be transparent give the bits of
// their one-pixel reference (gf::overStraight) on every input: every source
// and target alpha with every pair of source and target channel values, in
// blits and in fills, through the fastest loops, those up to AVX2 and the
// plain ones. With --every-overall, at every overall alpha too (2^40 blit
// cases: a long while); --overall A checks one overall alpha instead of 255.
//
//     gfblendcheck [--every-overall | --overall A] [--threads N]
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/gfInternal.h"

namespace {

constexpr int kPairs = 256 * 256;  // every (source, target) pair of one channel

std::mutex reportLock;
std::atomic<std::uint64_t> wrong{0};

void report(const char* what, std::uint32_t overall, std::uint32_t s, std::uint32_t d, std::uint32_t got,
            std::uint32_t want) {
    if (wrong.fetch_add(1) >= 10) return;
    std::lock_guard<std::mutex> lock(reportLock);
    std::printf("%s, overall alpha %u: source %08x over %08x gives %08x, want %08x\n", what, overall, s, d, got, want);
}

bool special(std::uint32_t a) { return a == 0 || a == 255; }

// One row of a source alpha sa over a target alpha da: pixel i holds the pair
// (i >> 8, i & 255) in red, the same swapped in green and a shuffled one in
// blue, so each channel meets every pair.
void rows(std::uint32_t sa, std::uint32_t da, std::vector<std::uint32_t>& src, std::vector<std::uint32_t>& dst) {
    for (std::uint32_t i = 0; i < kPairs; ++i) {
        const std::uint32_t a = i >> 8, b = i & 255;
        src[i] = sa << 24 | a << 16 | b << 8 | (a ^ 0x5a);
        dst[i] = da << 24 | b << 16 | a << 8 | (b ^ 0xc3);
    }
}

// A row that every loop sends down the general steps whatever its other
// pixels: one translucent pixel over a translucent one leads the row and
// every eight pixels after it, so the row survey meets one in its first run
// and every run of eight or sixteen holds one.
constexpr int kSpacing = 8;
constexpr int kMixed = kPairs + kPairs / (kSpacing - 1) + 1;

struct Buffers {
    std::vector<std::uint32_t> src = std::vector<std::uint32_t>(kMixed);
    std::vector<std::uint32_t> dst = std::vector<std::uint32_t>(kMixed);
    std::vector<std::uint32_t> out = std::vector<std::uint32_t>(kMixed);
    std::vector<std::uint32_t> rowSrc = std::vector<std::uint32_t>(kPairs);
    std::vector<std::uint32_t> rowDst = std::vector<std::uint32_t>(kPairs);
};

void compare(const char* what, std::uint32_t overall, const std::uint32_t* src, const std::uint32_t* dst,
             const std::uint32_t* out, int n, std::uint32_t colour, bool fill) {
    for (int i = 0; i < n; ++i) {
        const std::uint32_t s = fill ? colour : src[i];
        const std::uint32_t want = gf::overStraight(s, dst[i], overall);
        if (out[i] != want) report(what, overall, s, dst[i], out[i], want);
    }
}

// Blits of source alpha sa onto target alpha da at one overall alpha.
void blits(Buffers& b, std::uint32_t overall, std::uint32_t sa, std::uint32_t da) {
    rows(sa, da, b.rowSrc, b.rowDst);
    // the row as it is: alphas this uniform take the cheapest path that holds
    std::copy(b.rowDst.begin(), b.rowDst.end(), b.out.begin());
    gf::blendRowExact(b.out.data(), b.rowSrc.data(), kPairs, overall);
    compare("blit", overall, b.rowSrc.data(), b.rowDst.data(), b.out.data(), kPairs, 0, false);
    if (da == 255 && overall == 255) {
        // the loops for opaque targets give the same bits there
        std::copy(b.rowDst.begin(), b.rowDst.end(), b.out.begin());
        gf::blendRow(b.out.data(), b.rowSrc.data(), kPairs, overall);
        compare("blit onto an opaque target", overall, b.rowSrc.data(), b.rowDst.data(), b.out.data(), kPairs, 0,
                false);
    }
    if (!special(sa) && !special(da)) return;
    // the same pixels down the general steps
    for (int i = 0, k = 0; i < kMixed; ++i) {
        const bool lead = i % kSpacing == 0;
        b.src[i] = lead ? 0x80402010u : b.rowSrc[k];
        b.dst[i] = lead ? 0x80102040u : b.rowDst[k];
        k += lead ? 0 : 1;
    }
    b.out = b.dst;
    gf::blendRowExact(b.out.data(), b.src.data(), kMixed, overall);
    compare("blit, general steps", overall, b.src.data(), b.dst.data(), b.out.data(), kMixed, 0, false);
}

// Fills with colour alpha sa and channels c over every target alpha and channel.
void fills(Buffers& b, std::uint32_t sa, std::uint32_t c) {
    const std::uint32_t colour = sa << 24 | c << 16 | c << 8 | c;
    for (std::uint32_t i = 0; i < kPairs; ++i) {
        const std::uint32_t da = i >> 8, t = i & 255;
        b.rowDst[i] = da << 24 | t << 16 | (t ^ 0x5a) << 8 | (t ^ 0xc3);
    }
    std::copy(b.rowDst.begin(), b.rowDst.end(), b.out.begin());
    gf::blendColourRowExact(b.out.data(), kPairs, colour);
    compare("fill", 255, nullptr, b.rowDst.data(), b.out.data(), kPairs, colour, true);
}

// Runs task(i) for i below count on the threads, each taking the next.
template <class Task>
void parallel(int threads, std::uint32_t count, Task task) {
    std::atomic<std::uint32_t> next{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            Buffers b;
            for (std::uint32_t i; (i = next.fetch_add(1)) < count;) task(b, i);
        });
    for (std::thread& t : pool) t.join();
}

}  // namespace

int main(int argc, char** argv) {
    bool everyOverall = false;
    std::uint32_t first = 255;  // the first overall alpha checked
    int threads = int(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--every-overall") == 0) {
            everyOverall = true;
        } else if (std::strcmp(argv[i], "--overall") == 0 && i + 1 < argc) {
            first = std::uint32_t(std::clamp(std::atoi(argv[++i]), 0, 255));
        } else if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc) {
            threads = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: gfblendcheck [--every-overall | --overall A] [--threads N]\n");
            return 2;
        }
    }
    const std::uint32_t overalls = everyOverall ? 256 : 1;  // first, then on round
    // each level has loops of its own for every pair of alphas
    for (gf::LoopLevel level : {gf::LoopLevel::fastest, gf::LoopLevel::avx2, gf::LoopLevel::plain}) {
        gf::useLoops(level);
        parallel(threads, overalls * kPairs, [&](Buffers& b, std::uint32_t i) {
            const std::uint32_t overall = (i / kPairs + first) % 256, sa = (i % kPairs) >> 8, da = i & 255;
            blits(b, overall, sa, da);
        });
        // fills never take the loops the switch turns off
        if (level == gf::LoopLevel::fastest && first == 255)
            parallel(threads, kPairs, [&](Buffers& b, std::uint32_t i) { fills(b, i >> 8, i & 255); });
    }
    const std::uint64_t cases = std::uint64_t(overalls) << 32;
    if (wrong.load() != 0) {
        std::printf("%llu of the blends differ from the reference\n", (unsigned long long)wrong.load());
        return 1;
    }
    const std::string overall = everyOverall ? "0 to 255" : std::to_string(first);
    std::printf("the blend loops give the reference's bits on all %llu blit cases (overall alpha %s)%s\n",
                (unsigned long long)cases, overall.c_str(), first == 255 ? " and all 4294967296 fill cases" : "");
    return 0;
}
