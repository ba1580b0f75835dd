// Drawing state for one target texture: origin and clip stacks, fill colour,
// text settings, and the toolkit's primitives (clip, fill, clear, blit, text).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/gf.h"
#include "engine/xuiRect.h"

namespace kel {

class xuiTexture;
class xuiFont;

// The one geometry record the display library draws: a rectangle given by its
// top-left and bottom-right corners (kind 4). Words marked unused are never read.
struct xuiQuadGeometry : gfQuadGeometry {
    xuiQuadGeometry() : gfQuadGeometry{} { kind = 4; }
};
static_assert(sizeof(xuiQuadGeometry) == 76, "the display library reads 76 bytes");

// red << 24 | green << 16 | blue << 8 | alpha
constexpr std::uint32_t xuiPackColour(std::int32_t r, std::int32_t g, std::int32_t b, std::int32_t a) {
    return (std::uint32_t(r & 0xff) << 24) | (std::uint32_t(g & 0xff) << 16) | (std::uint32_t(b & 0xff) << 8) |
           std::uint32_t(a & 0xff);
}

// One glyph blit of a text: the glyph's columns of the font texture and the
// target point of their top-left corner.
struct xuiGlyphPlace {
    xuiRect source;
    std::int32_t x = 0;
    std::int32_t y = 0;
};

struct xuiOrigin {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

class xuiRenderContext {
public:
    // The clip starts as the whole target but counts as empty until applied.
    explicit xuiRenderContext(xuiTexture* target);
    xuiRenderContext(const xuiRenderContext&) = delete;
    xuiRenderContext& operator=(const xuiRenderContext&) = delete;

    void setFont(xuiFont* f) { font = f; }
    xuiFont* getFont() const { return font; }
    void setTextHAlign(std::int32_t align) { hAlign = align; }   // 0 left, 1 centre, 2 right
    void setTextVAlign(std::int32_t mode) { vMode = mode; }      // passed to xuiFont::drawChar
    void setTextAlpha(std::int32_t alpha) { textAlpha = alpha; } // clamped when text is drawn
    void setFillColour(std::int32_t r, std::int32_t g, std::int32_t b) {
        fillR = r;
        fillG = g;
        fillB = b;
    }
    void setFillAlpha(std::int32_t alpha) { fillA = alpha; }
    xuiTexture* getTarget() const { return target; }

    // Adds the origin to a point.
    void toAbsolute(float& x, float& y) const;

    void pushOrigin();
    // Moves the origin; the clip stays on the same target pixels and is applied.
    void translate(std::int32_t dx, std::int32_t dy);
    // Restores the pushed origin, keeping the clip in place; not applied.
    void popOrigin();

    void pushClip();
    void popClip();  // restores the pushed clip; not applied
    void setClipRect(const xuiRect& r);
    void intersectClip(const xuiRect& r);  // empty r: nothing
    void applyClip();

    void fillRect(const xuiRect& r);
    void clearRect(const xuiRect& r, std::uint32_t packedColour);
    void blit(const xuiRect& source, xuiTexture* texture, std::int32_t x, std::int32_t y);

    // Sum of advances (spacing applied to all but the last); no kerning.
    std::int32_t textWidth(const std::u16string& text);
    std::int32_t textWidthChars(const char16_t* chars);  // zero-terminated; null gives 0
    // Adds the text's width to width and raises height to the tallest glyph.
    void measureText(const std::u16string& text, std::int32_t& width, std::int32_t& height);
    // Widths of the lines split at "\n" and "\hNN"; height raised to the tallest glyph.
    const std::vector<std::int32_t>& measureLines(const std::u16string& text, std::int32_t& height);
    void drawText(const std::u16string& text, std::int32_t x, std::int32_t y);
    void drawTextBlock(const std::u16string& text, std::int32_t x, std::int32_t y);
    // The blits drawTextBlock makes for text at x, y, in its order (the clip
    // and text alpha aside); places is emptied first.
    void layoutTextBlock(const std::u16string& text, std::int32_t x, std::int32_t y, std::vector<xuiGlyphPlace>& places);
    // The alpha text is drawn with, 0..255.
    std::int32_t clampedTextAlpha() const;

    // Fields, in the toolkit's order. The clip may be written directly and
    // then handed to the display with applyClip.
    std::vector<xuiOrigin> originStack;
    std::int32_t originX = 0;
    std::int32_t originY = 0;
    xuiFont* font = nullptr;
    std::int32_t hAlign = 0;
    std::int32_t vMode = 1;
    std::int32_t textAlpha = 255;
    std::vector<std::int32_t> lineWidths;
    std::vector<xuiRect> clipStack;
    xuiRect clip;
    bool clipEmpty = true;
    std::int32_t fillR = 0;
    std::int32_t fillG = 0;
    std::int32_t fillB = 0;
    std::int32_t fillA = 255;
    xuiTexture* target = nullptr;

private:
    void applyTextAlpha();
    // The quad blit draws for the source rectangle of src at x, y.
    xuiQuadGeometry blitQuad(const xuiRect& source, const gfTexture* src, std::int32_t x, std::int32_t y) const;
    template <class Place>
    void eachGlyphOfBlock(const std::u16string& text, std::int32_t x0, std::int32_t y, Place place);
    std::int32_t alignedStart(std::int32_t x, std::int32_t width) const;
};

}  // namespace kel
