// A 32-bit ARGB picture in test memory; the display library never sees it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/gf.h"

namespace kel::test {

struct FakePicture {
    std::vector<std::uint32_t> pixels;
    gfTexture record{};

    FakePicture(int w, int h, std::uint32_t argb = 0xff000000u) : pixels(std::size_t(w) * h, argb) {
        record.bytesPerPixel = 4;
        record.bitsPerPixel = 32;
        record.redMask = 0xff0000u;
        record.greenMask = 0xff00u;
        record.blueMask = 0xffu;
        record.alphaMask = 0xff000000u;
        record.redShift = 16;
        record.greenShift = 8;
        record.alphaShift = 24;
        record.width = w;
        record.height = h;
        record.alpha = 255;
        record.pitch = w * 4;
        record.pixels = pixels.data();
    }
    void set(int x, int y, std::uint32_t argb) { pixels[std::size_t(y) * record.width + x] = argb; }
};

}  // namespace kel::test
