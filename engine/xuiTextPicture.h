// The last picture of a text block, drawn again with one blit while nothing
// it was made from has changed: the text, the font (its texture, metrics and
// tables), the alignment, the vertical mode and the anchor. The text alpha
// is the blit's own, so a fade keeps the picture.
//
// A glyph texel without alpha leaves the target as it was, so where at most
// one glyph brings anything to a pixel, the one blit of the glyphs' texels
// gives the bits the glyph blits give. Text whose glyphs overlap there is
// drawn glyph by glyph, as are texts drawn only once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/xuiNode.h"

namespace kel {

class xuiRenderContext;
class xuiTexture;

class xuiTextPicture {
public:
    xuiTextPicture();
    // A copy keeps nothing: it makes its own picture.
    xuiTextPicture(const xuiTextPicture&);
    xuiTextPicture& operator=(const xuiTextPicture&);
    ~xuiTextPicture();

    // Draws what context.drawTextBlock(text, x, y) draws, with the context's
    // font, alignment, vertical mode and text alpha. The picture is made on
    // the second draw of the same text in a row.
    void draw(xuiRenderContext& context, const std::u16string& text, std::int32_t x, std::int32_t y);
    // Drops the picture; the next draws make it again.
    void forget();
    // Whether the last draw came from the kept picture.
    bool drewFromPicture() const { return fromPicture_; }

private:
    enum class State { None, Seen, Picture, Glyphs };

    bool sameInputs(const xuiRenderContext& context, const std::u16string& text, std::int32_t x,
                    std::int32_t y) const;
    void remember(const xuiRenderContext& context, const std::u16string& text, std::int32_t x, std::int32_t y);
    // The picture of the remembered text; false when it cannot give the glyphs' bits.
    bool make(xuiRenderContext& context);

    State state_ = State::None;
    std::u16string text_;
    xuiNodeGuard font_;    // the font, null once it is gone
    xuiNodeGuard glyphs_;  // the font's texture, likewise
    std::uint32_t fontRevision_ = 0;
    std::uint32_t glyphsRevision_ = 0;
    std::int32_t hAlign_ = 0;
    std::int32_t vMode_ = 0;
    std::int32_t x_ = 0;
    std::int32_t y_ = 0;
    std::unique_ptr<xuiTexture> picture_;  // kept for the next picture of its size
    bool empty_ = false;                   // the text draws no pixel
    std::int32_t left_ = 0;
    std::int32_t top_ = 0;
    bool fromPicture_ = false;
};

}  // namespace kel
