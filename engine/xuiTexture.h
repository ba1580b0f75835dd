// A picture resource: one display-library texture, read by id from the
// widgets, with straight pixel reads for exact hit tests.
#pragma once

#include <cstdint>
#include <string>

#include "engine/gf.h"
#include "engine/xuiResource.h"

namespace kel {

class xuiTexture : public xuiResource {
public:
    // Takes a reference on texture (its count goes up); null is allowed.
    explicit xuiTexture(gfTexture* texture = nullptr);
    xuiTexture(const xuiTexture&) = delete;
    xuiTexture& operator=(const xuiTexture&) = delete;
    // Drops the reference and hands the texture back to the library.
    ~xuiTexture() override;

    gfTexture* getTexture() const { return texture_; }
    // Moves on whenever another texture is held.
    std::uint32_t revision() const { return revision_; }
    // Releases the held texture (as the destructor does) and takes a
    // reference on the new one.
    void setTexture(gfTexture* texture);
    // The texture reader's load: holds gfLoadTexture's picture of uri. A
    // picture that does not decode leaves the texture empty and says so once
    // on stderr, naming the file, so the data's author finds it.
    void load(const std::u16string& uri);

    std::int32_t width() const;   // 0 without a texture
    std::int32_t height() const;  // 0 without a texture

    // 0..255; 255 for a format without alpha mask; 0 outside or without a texture.
    std::int32_t pixelAlpha(std::int32_t x, std::int32_t y) const;
    // Raw pixel value at x, y (8, 16, 24 or 32 bits; 0 for any other depth,
    // outside, or without a texture).
    std::uint32_t pixelValue(std::int32_t x, std::int32_t y) const;
    // One channel of a pixel value widened to 8 bits by repeating its top bits.
    static std::uint32_t channel(std::uint32_t pixel, std::uint32_t mask, std::uint8_t shift, std::uint8_t loss);

    // Mode 1: draw alpha = alpha clamped to 0..255; mode 0: 255; others: nothing.
    void setAlpha(std::int32_t alpha, std::int32_t mode);

    // A new 32-bit ARGB texture of that size (old pixels are not kept); nothing
    // for a height of 0 or less, or when the size is already that.
    void resize(std::int32_t width, std::int32_t height);

private:
    void release();

    gfTexture* texture_ = nullptr;
    std::uint32_t revision_ = 0;
};

}  // namespace kel
