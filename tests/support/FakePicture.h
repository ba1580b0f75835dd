// Pictures and fonts in test memory that the display library never sees:
// pixel reads and text metrics work on them while the library is not loaded.
// (Do not load it in a program that uses them: it would free them.)
#pragma once

#include <cstdint>
#include <vector>

#include "engine/gf.h"
#include "engine/xuiFont.h"
#include "engine/xuiTexture.h"

namespace kel::test {

// A 32-bit ARGB picture.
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

// A font whose printable characters are all glyphWidth wide and height tall.
struct FakeFont {
    FakePicture picture;
    xuiTexture texture;
    xuiFont font;

    FakeFont(int glyphWidth, int height) : picture(glyphWidth * 95, height), texture(&picture.record) {
        font.setTexture(&texture);
        font.setSpaceWidth(glyphWidth);
        for (char16_t c = u'!'; c <= u'~'; ++c) {
            xuiCharInfo info;
            info.character = c;
            info.offset = (c - u' ') * glyphWidth;
            info.width = glyphWidth;
            font.addCharInfo(info);
        }
    }
};

}  // namespace kel::test
