// Where a test presses a picture of the real game: a screen point at which
// its texture is opaque, searched outwards from its middle.
#pragma once

#include <algorithm>
#include <optional>

#include "engine/xuiRect.h"
#include "engine/xuiTexture.h"

namespace kel::test {

template <class Picture>
std::optional<xuiPoint> opaquePoint(Picture& piece) {
    const xuiTexture* t = piece.getTexture();
    if (!t) return std::nullopt;
    const xuiRect r = piece.getRect(true);
    const int w = std::min(t->width(), r.w);
    const int h = std::min(t->height(), r.h);
    for (int i = 0; i < w * h; ++i) {
        const int x = (w / 2 + i) % w;
        const int y = (h / 2 + i / w) % h;
        if (t->pixelAlpha(x, y) != 0) return xuiPoint(r.x + x, r.y + y);
    }
    return std::nullopt;
}

}  // namespace kel::test
