// Textures made by the display library for drawing tests (start the library
// first), filled with one colour, and their pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/gf.h"
#include "engine/xuiTexture.h"

namespace kel::test {

inline std::uint32_t& texturePixel(gfTexture* t, int x, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(t->pixels) + std::ptrdiff_t(y) * t->pitch)[x];
}

// A 32-bit ARGB texture of one colour; columns below firstColumns get the
// other colour (a picture with a left part).
inline std::unique_ptr<xuiTexture> solidTexture(int w, int h, std::uint32_t argb, int firstColumns = 0,
                                                std::uint32_t first = 0) {
    auto t = std::make_unique<xuiTexture>(gfCreateTexture(w, h));
    if (gfTexture* r = t->getTexture()) {
        gfLockTexture(r);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) texturePixel(r, x, y) = x < firstColumns ? first : argb;
        gfUnlockTexture(r);
    }
    return t;
}

}  // namespace kel::test
