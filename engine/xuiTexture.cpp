/*
 * Holds one counted reference to a display-library texture and reads its pixels on the CPU. The
 * constructor, setTexture and resize each raise the texture's count, and release undoes that
 * before handing the texture back. Replacing the texture also moves the revision, which
 * xuiTextPicture compares to tell whether its cached picture is stale. Alpha reads go from
 * pixelAlpha through pixelValue to channel, which widens the masked bits to 0..255.
 */
#include "engine/xuiTexture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/Utf.h"
#include "engine/xuiRenderContext.h"

namespace kel {

xuiTexture::xuiTexture(gfTexture* texture) : xuiResource(xuiNodeType::Texture), texture_(texture) {
    if (texture_) ++texture_->refCount;
}

xuiTexture::~xuiTexture() { release(); }

void xuiTexture::release() {
    if (!texture_) return;
    // Once the display library has been unloaded, its textures are gone with
    // it: touch nothing.
    if (gfEntries() != nullptr) {
        // Takes back the count this object added, before the library gets the texture.
        --texture_->refCount;
        gfFreeTexture(texture_);
    }
    texture_ = nullptr;
}

void xuiTexture::setTexture(gfTexture* texture) {
    // Setting the held texture again must stop here: release would hand it back before its count
    // is raised again, and the revision would move for nothing.
    if (texture == texture_) return;
    release();
    ++revision_;
    texture_ = texture;
    if (texture_) ++texture_->refCount;
}

void xuiTexture::load(const std::u16string& uri) {
    setTexture(gfLoadTexture(uri));
    if (texture_ || uri.empty()) return;
    std::string name = toUtf8(uri);
    // the name comes from a data file: no control codes reach the terminal
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    std::fprintf(stderr, "warning: picture \"%s\" could not be decoded; it draws nothing\n", name.c_str());
}

std::int32_t xuiTexture::width() const { return texture_ ? texture_->width : 0; }

std::int32_t xuiTexture::height() const { return texture_ ? texture_->height : 0; }

std::uint32_t xuiTexture::pixelValue(std::int32_t x, std::int32_t y) const {
    if (!texture_ || !texture_->pixels) return 0;
    if (x < 0 || y < 0 || x >= texture_->width || y >= texture_->height) return 0;
    // The row offset is computed in pointer width, so a large y times pitch does not overflow 32
    // bits.
    const auto* row = static_cast<const std::uint8_t*>(texture_->pixels) +
                      static_cast<std::ptrdiff_t>(y) * static_cast<std::ptrdiff_t>(texture_->pitch);
    const std::size_t ux = static_cast<std::size_t>(x);
    switch (texture_->bitsPerPixel) {
    case 8: return row[ux];
    // Bytes are joined lowest first, so the bytes 0x34, 0x12 give 0x1234 whatever the host's byte
    // order.
    case 16: {
        const std::uint8_t* p = row + ux * 2;
        return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8);
    }
    case 24: {
        const std::uint8_t* p = row + ux * 3;
        return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16);
    }
    case 32: {
        const std::uint8_t* p = row + ux * 4;
        return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
               (std::uint32_t(p[3]) << 24);
    }
    default: return 0;
    }
}

std::uint32_t xuiTexture::channel(std::uint32_t pixel, std::uint32_t mask, std::uint8_t shift, std::uint8_t loss) {
    // Shifting a 32-bit value by 32 or more is undefined in C++.
    if (shift > 31) return 0;
    // A loss of 8 would start the loop below at 0 bits, and doubling 0 never reaches 8.
    loss = std::min<std::uint8_t>(loss, 7);
    const std::uint32_t v = (pixel & mask) >> shift;
    // Repeat the channel's top bits into the low bits: 4 bits give v * 17,
    // 1 bit gives 0 or 255. Narrow channels need more than one repeat.
    std::uint32_t wide = v << loss;
    // The filled width doubles each round. With 5 bits (loss 3), v = 16 gives 0x80, then 0x80 |
    // 0x04 = 0x84 in one round.
    for (int bits = 8 - loss; bits < 8; bits *= 2) wide |= wide >> bits;
    return wide & 0xff;
}

std::int32_t xuiTexture::pixelAlpha(std::int32_t x, std::int32_t y) const {
    if (!texture_ || x < 0 || y < 0 || x >= texture_->width || y >= texture_->height) return 0;
    // Tested after the bounds, so a point outside an opaque picture still answers 0.
    if (texture_->alphaMask == 0) return 255;
    return static_cast<std::int32_t>(
        channel(pixelValue(x, y), texture_->alphaMask, texture_->alphaShift, texture_->alphaLoss));
}

void xuiTexture::setAlpha(std::int32_t alpha, std::int32_t mode) {
    if (!texture_) return;
    if (mode == 1)
        texture_->alpha = static_cast<std::uint8_t>(std::clamp(alpha, 0, 255));
    else if (mode == 0)
        texture_->alpha = 255;
}

void xuiTexture::resize(std::int32_t w, std::int32_t h) {
    if (h <= 0) return;
    if (!texture_) {
        ++revision_;
        texture_ = gfCreateTexture(w, h);
        if (texture_) ++texture_->refCount;
        return;
    }
    if (texture_->width == w && texture_->height == h) return;
    gfTexture* fresh = gfCreateTexture(w, h);
    if (!fresh) return;  // keep the old picture rather than hold nothing
    gfDisable(gfStateBlend);
    gfBindTexture(fresh);
    gfTexture* prev = gfSetRenderTarget(fresh);
    xuiQuadGeometry q;
    q.x2 = q.u2 = static_cast<float>(w);
    q.y2 = q.v2 = static_cast<float>(h);
    gfDrawGeometry(&q);
    gfSetRenderTarget(prev);
    gfBindTexture(nullptr);
    // The old texture goes only once its replacement exists and the previous render target is
    // back. release nulls texture_, so the new pointer is stored after it.
    release();
    ++revision_;
    texture_ = fresh;
    ++texture_->refCount;
}

}  // namespace kel
