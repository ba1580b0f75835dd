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

// A point over an opaque pixel of the picture a tray copy shows: its scaled
// picture where it has one, searched along the diagonal from the middle.
template <class Copy>
std::optional<xuiPoint> trayCopyPoint(Copy& copy) {
    const xuiTexture* t = copy.getDerivedTexture() ? copy.getDerivedTexture() : copy.getTexture();
    if (!t) return std::nullopt;
    const xuiRect r = copy.getRect(true);
    for (int d = 0; d < std::min(t->width(), t->height()) / 2; ++d) {
        const int x = t->width() / 2 + d, y = t->height() / 2 + d;
        if (t->pixelAlpha(x, y) != 0) return xuiPoint(r.x + x, r.y + y);
    }
    return std::nullopt;
}

}  // namespace kel::test
