// The size a control takes from its pictures when the document gives none.
#pragma once

#include "engine/xuiRect.h"
#include "engine/xuiTexture.h"

namespace kel {

// The largest width and the largest height among textures; nulls are skipped.
template <class Textures>
xuiPoint xuiLargestTextureSize(const Textures& textures) {
    xuiPoint size;
    for (const xuiTexture* t : textures) {
        if (!t) continue;
        if (t->width() > size.x) size.x = t->width();
        if (t->height() > size.y) size.y = t->height();
    }
    return size;
}

}  // namespace kel
