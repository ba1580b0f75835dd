// Arbitrary bytes as a picture file: loaded by the display library the way a
// texture element loads its "uri", then every pixel read back the way the
// hit tests read them. Nothing may crash, leak, hang or print.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/gf.h"
#include "engine/xuiTexture.h"

namespace {

// The one file the library can open: the input bytes.
struct Input {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t at = 0;
} input;

void* openInput(const char16_t*, const char16_t* mode) {
    if (!mode || mode[0] != u'r') return nullptr;
    input.at = 0;
    return &input;
}
std::int32_t seekInput(void*, std::int32_t offset, std::int32_t origin) {
    const long long base = origin == 0 ? 0 : origin == 1 ? (long long)input.at : (long long)input.size;
    const long long to = base + offset;
    if (to < 0 || to > (long long)input.size) return 1;
    input.at = std::size_t(to);
    return 0;
}
std::size_t readInput(void* buffer, std::size_t size, std::size_t count, void*) {
    if (size == 0) return 0;
    const std::size_t items = std::min(count, (input.size - input.at) / size);
    std::memcpy(buffer, input.data + input.at, items * size);
    input.at += items * size;
    return items;
}
std::size_t writeNothing(const void*, std::size_t, std::size_t, void*) { return 0; }
std::int32_t closeInput(void*) { return 0; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    try {
        kel::gfLoadLibrary();  // libgf.so beside this program
    } catch (...) {
        return 0;  // no library: every input is skipped
    }
    kel::gfSDLSetCallBacksForRWOps(openInput, seekInput, readInput, writeNothing, closeInput);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kel;
    if (!gfIsLoaded()) return 0;
    input = Input{data, size, 0};
    xuiTexture texture;
    texture.setTexture(gfLoadTexture(u"picture.png"));
    std::uint32_t sum = 0;
    for (std::int32_t y = -1; y <= texture.height(); ++y)
        for (std::int32_t x = -1; x <= texture.width(); ++x)
            sum += std::uint32_t(texture.pixelAlpha(x, y)) + texture.pixelValue(x, y);
    // keep the reads from being optimised away
    volatile std::uint32_t sink = sum;
    (void)sink;
    return 0;
}
