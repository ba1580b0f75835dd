/*
 * Draws fills, clears, blits and text into a target texture, in coordinates relative to a movable
 * origin. The clip is relative to that origin too, so each origin change rebases it; applyClip
 * mirrors it into the texture's own clip and sets clipEmpty, which most drawing tests first. Block
 * text takes two passes: measureLines fills lineWidths, then eachGlyphOfBlock aligns lines by
 * those widths and hands each placed glyph to a callback. Both passes split lines with
 * escapeLength, so their line numbers agree.
 */
#include "engine/xuiRenderContext.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/gf.h"
#include "engine/xuiFont.h"
#include "engine/xuiTexture.h"

namespace kel {

namespace {

gfTexture* displayTexture(const xuiTexture* t) { return t ? t->getTexture() : nullptr; }

// Where c starts after previous, the pen having reached x. The step is
// summed in double precision and truncated toward zero.
std::int32_t penBefore(const xuiFont& font, std::int32_t x, char16_t previous, char16_t c) {
    // The whole sum is truncated once, not term by term: x 10 with an adjustment of 0.5 and
    // kerning of -1.75 gives 8.75, so 8.
    return static_cast<std::int32_t>(static_cast<double>(x) + static_cast<double>(font.charXAdjust(c)) +
                                     static_cast<double>(font.kerning(previous, c)));
}

// One character of a measured line: the pen moves to it and over its cell;
// the height grows to the tallest cell.
void measureStep(const xuiFont& font, char16_t previous, char16_t c, bool more, std::int32_t& width,
                 std::int32_t& height) {
    width = penBefore(font, width, previous, c);
    std::int32_t gw = 0, gh = 0;
    font.measureChar(c, gw, gh, more);
    width += gw;
    height = std::max(height, gh);
}

std::size_t zeroTerminatedLength(const std::u16string& text) {
    std::size_t n = text.find(char16_t(0));
    return n == std::u16string::npos ? text.size() : n;
}

// Line-break escapes: "\n" (2 characters) and "\hNN" (4). A "\h" without its
// two digits at the end of a text breaks the line and takes what is left.
std::size_t escapeLength(const char16_t* text, std::size_t i, std::size_t n) {
    if (text[i] != u'\\' || i + 1 >= n) return 0;
    if (text[i + 1] == u'n') return 2;
    // Four characters are taken whatever the last two are; with only three left, as in "\h5" at
    // the end, the result is 3.
    if (text[i + 1] == u'h') return std::min<std::size_t>(4, n - i);
    return 0;
}

}  // namespace

xuiRenderContext::xuiRenderContext(xuiTexture* t) : target(t) {
    // Sets the member only; the texture's own clip is untouched until applyClip runs.
    if (target) clip = xuiRect(0, 0, target->width(), target->height());
}

void xuiRenderContext::toAbsolute(float& x, float& y) const {
    x += static_cast<float>(originX);
    y += static_cast<float>(originY);
}

void xuiRenderContext::pushOrigin() { originStack.push_back({originX, originY}); }

// Moves the origin while the clip stays on the same pixels: it is made absolute with the old
// origin, then relative to the new one. With originX 100, clip.x 10 and dx 5, clip.x goes through
// 110 to 5.
void xuiRenderContext::translate(std::int32_t dx, std::int32_t dy) {
    clip.x += originX;
    clip.y += originY;
    originX += dx;
    originY += dy;
    clip.x -= originX;
    clip.y -= originY;
    applyClip();
}

void xuiRenderContext::popOrigin() {
    // Unmatched pops keep the origin rather than read past the stack.
    if (originStack.empty()) return;
    // Rebased as in translate; the absolute clip does not change, so nothing is sent to the
    // texture.
    clip.x += originX;
    clip.y += originY;
    originX = originStack.back().x;
    originY = originStack.back().y;
    originStack.pop_back();
    clip.x -= originX;
    clip.y -= originY;
}

void xuiRenderContext::pushClip() { clipStack.push_back(clip); }

void xuiRenderContext::popClip() {
    if (clipStack.empty()) return;
    // The saved rectangle is relative to the origin in force at pushClip; under another origin it
    // would cover other pixels.
    clip = clipStack.back();
    clipStack.pop_back();
}

void xuiRenderContext::setClipRect(const xuiRect& r) {
    clip = r;
    applyClip();
}

void xuiRenderContext::intersectClip(const xuiRect& r) {
    // An empty r leaves the clip alone, where xuiRect::intersect would reduce it to 0, 0, 0, 0. A
    // non-empty r that misses the clip does empty it, and applyClip then sets clipEmpty.
    if (r.isEmpty()) return;
    clip.intersect(r);
    applyClip();
}

void xuiRenderContext::applyClip() {
    if (clip.w < 0) clip.w = 0;
    if (clip.h < 0) clip.h = 0;
    clipEmpty = clip.w == 0 || clip.h == 0;
    // Without a target texture the library's default target would take the clip.
    gfTexture* dest = displayTexture(target);
    if (!dest) return;
    const std::int32_t x = originX + clip.x, y = originY + clip.y;
    // The texture's record holds its clip: a walk moving the origin leaves it on the same pixels.
    const gfRect& held = dest->clip;
    if (held.x == x && held.y == y && held.w == clip.w && held.h == clip.h) return;
    gfTexture* prev = gfSetRenderTarget(dest);
    gfSetClipRect(x, y, clip.w, clip.h);
    gfSetRenderTarget(prev);
}

void xuiRenderContext::fillRect(const xuiRect& r) {
    gfTexture* dest = displayTexture(target);
    if (clipEmpty || !dest) return;
    xuiQuadGeometry q;
    q.x1 = static_cast<float>(originX + r.x);
    q.y1 = static_cast<float>(originY + r.y);
    // The far corner is one less than x + w and y + h: with the origin at 0, an r at x 10 and 5
    // wide runs from 10 to 14, where clearRect passes 15.
    q.x2 = static_cast<float>(originX + r.x + r.w - 1);
    q.y2 = static_cast<float>(originY + r.y + r.h - 1);
    q.u2 = static_cast<float>(target ? target->width() : 0);
    q.v2 = static_cast<float>(target ? target->height() : 0);
    q.colour = xuiPackColour(fillR, fillG, fillB, fillA);
    gfTexture* prev = gfSetRenderTarget(dest);
    gfDisable(gfStateTexture);
    gfEnable(gfStateFill);
    gfDrawGeometry(&q);
    gfSetRenderTarget(prev);
    gfDisable(gfStateFill);
    gfEnable(gfStateTexture);
}

void xuiRenderContext::clearRect(const xuiRect& r, std::uint32_t packedColour) {
    gfTexture* dest = displayTexture(target);
    if (!dest) return;
    xuiQuadGeometry q;
    q.x1 = static_cast<float>(originX + r.x);
    q.y1 = static_cast<float>(originY + r.y);
    q.x2 = static_cast<float>(originX + r.x + r.w);
    q.y2 = static_cast<float>(originY + r.y + r.h);
    q.u2 = static_cast<float>(target ? target->width() : 0);
    q.v2 = static_cast<float>(target ? target->height() : 0);
    q.colour = packedColour;
    gfTexture* prev = gfSetRenderTarget(dest);
    gfEnable(gfStateClear);
    gfDrawGeometry(&q);
    gfDisable(gfStateClear);
    gfSetRenderTarget(prev);
}

xuiQuadGeometry xuiRenderContext::blitQuad(const xuiRect& source, const gfTexture* src, std::int32_t x,
                                           std::int32_t y) const {
    xuiQuadGeometry q;
    q.x1 = static_cast<float>(originX + x);
    q.y1 = static_cast<float>(originY + y);
    q.x2 = static_cast<float>(originX + x + source.w);
    q.y2 = static_cast<float>(originY + y + source.h);
    q.u1 = static_cast<float>(source.x);
    q.v1 = static_cast<float>(source.y);
    q.u2 = static_cast<float>(source.x + source.w);
    q.v2 = static_cast<float>(source.y + source.h);
    // The colour is just the source texture's alpha, read as the quad is built, so applyTextAlpha
    // has to run before any glyph quad is made.
    q.colour = src->alpha;
    return q;
}

void xuiRenderContext::blit(const xuiRect& source, xuiTexture* texture, std::int32_t x, std::int32_t y) {
    gfTexture* src = displayTexture(texture);
    gfTexture* dest = displayTexture(target);
    if (clipEmpty || !src || !dest) return;
    const xuiQuadGeometry q = blitQuad(source, src, x, y);
    gfEnable(gfStateBlend);
    gfBindTexture(src);
    gfTexture* prev = gfSetRenderTarget(dest);
    gfDrawGeometry(&q);
    gfSetRenderTarget(prev);
    gfBindTexture(nullptr);
}

std::int32_t xuiRenderContext::textWidth(const std::u16string& text) { return textWidthChars(text.c_str()); }

// Sums plain advances without the adjustment and kerning that measureStep applies, so the result
// can differ from measureText's. p[1] is at worst the terminating zero, which marks the last
// character.
std::int32_t xuiRenderContext::textWidthChars(const char16_t* chars) {
    if (!font || !chars) return 0;
    std::int32_t w = 0;
    for (const char16_t* p = chars; *p; ++p) w += font->charAdvance(*p, p[1] != 0);
    return w;
}

// Adds to what the caller passes in: width is the starting pen position and height a minimum, so
// both must be set beforehand. Without a font they are left as they are.
void xuiRenderContext::measureText(const std::u16string& text, std::int32_t& width, std::int32_t& height) {
    if (!font) return;
    const std::size_t n = zeroTerminatedLength(text);
    char16_t previous = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = text[i];
        measureStep(*font, previous, c, i + 1 < n, width, height);
        previous = c;
    }
}

// Returns the member lineWidths, which the next call overwrites. It has one entry even for an
// empty text, plus one for each escape met; height grows from the caller's value to the tallest
// cell of all lines.
const std::vector<std::int32_t>& xuiRenderContext::measureLines(const std::u16string& text, std::int32_t& height) {
    lineWidths.assign(1, 0);
    if (!font) return lineWidths;
    const std::size_t n = zeroTerminatedLength(text);
    const char16_t* s = text.c_str();
    // Not reset at a line break, so a line's first character is kerned against the last one before
    // the break; eachGlyphOfBlock does the same, which keeps the two passes in step.
    char16_t previous = 0;
    for (std::size_t i = 0; i < n;) {
        if (std::size_t esc = escapeLength(s, i, n)) {
            lineWidths.push_back(0);
            i += esc;
            continue;
        }
        const char16_t c = s[i];
        measureStep(*font, previous, c, i + 1 < n, lineWidths.back(), height);
        previous = c;
        ++i;
    }
    return lineWidths;
}

std::int32_t xuiRenderContext::clampedTextAlpha() const { return std::clamp(textAlpha, 0, 255); }

void xuiRenderContext::applyTextAlpha() {
    if (!font) return;
    // Clamped before narrowing: 300 becomes 255, where the bare cast would wrap to 44. The alpha
    // stays in the font's texture after the drawing.
    if (gfTexture* t = displayTexture(font->getTexture())) t->alpha = static_cast<std::uint8_t>(clampedTextAlpha());
}

// x is the centre of the text for 1, its right edge for 2, otherwise its left edge. Halving
// truncates: a width of 7 centred on 100 starts at 97.
std::int32_t xuiRenderContext::alignedStart(std::int32_t x, std::int32_t width) const {
    if (hAlign == 1) return x - width / 2;
    if (hAlign == 2) return x - width;
    return x;
}

void xuiRenderContext::drawText(const std::u16string& text, std::int32_t x, std::int32_t y) {
    if (clipEmpty) return;
    applyTextAlpha();
    // only centred and right-aligned text needs its width first
    if (hAlign == 1 || hAlign == 2) x = alignedStart(x, textWidthChars(text.c_str()));
    if (!font) return;
    char16_t previous = 0;
    for (const char16_t* p = text.c_str(); *p; ++p) {
        const char16_t c = *p;
        x = penBefore(*font, x, previous, c);
        font->drawChar(*this, c, x, y, vMode);
        x += font->charAdvance(c, true);
        previous = c;
    }
}

// Needs a font: it is used untested, and both callers return early without one. The pen advances
// even past a character for which glyphPlace returns false, and places stay relative to the
// origin.
template <class Place>
void xuiRenderContext::eachGlyphOfBlock(const std::u16string& text, std::int32_t x0, std::int32_t y, Place place) {
    std::int32_t unusedHeight = 0;
    // lineWidths is not touched again while the glyphs are placed
    const std::vector<std::int32_t>& widths = measureLines(text, unusedHeight);
    const std::size_t n = zeroTerminatedLength(text);
    const char16_t* s = text.c_str();
    std::size_t line = 0;
    std::int32_t x = alignedStart(x0, widths[0]);
    char16_t previous = 0;
    for (std::size_t i = 0; i < n;) {
        if (std::size_t esc = escapeLength(s, i, n)) {
            if (s[i + 1] == u'n') {
                y += font->textureHeight() * 3 / 4;
            } else {
                // "%c%c" then atoi: leading digits of what follows the h.
                char digits[3] = {0, 0, 0};
                // esc is at most 4, so k - 2 is 0 or 1 and digits[2] remains the terminator.
                for (std::size_t k = 2; k < esc; ++k) digits[k - 2] = s[i + k] < 0x80 ? static_cast<char>(s[i + k]) : '?';
                // "\h12" moves down 12, "\h7x" moves down 7 and "\h-5" moves up 5; without a
                // number the next line starts at the same y.
                y += std::atoi(digits);
            }
            ++line;
            x = alignedStart(x0, line < widths.size() ? widths[line] : 0);
            i += esc;
            continue;
        }
        const char16_t c = s[i];
        x = penBefore(*font, x, previous, c);
        xuiGlyphPlace at;
        if (font->glyphPlace(c, y, vMode, at.source, at.y)) {
            at.x = x;
            place(at);
        }
        x += font->charAdvance(c, true);
        previous = c;
        ++i;
    }
}

void xuiRenderContext::drawTextBlock(const std::u16string& text, std::int32_t x0, std::int32_t y) {
    if (clipEmpty || !font) return;
    applyTextAlpha();
    // Blits of the glyph texture onto the target, as blit draws them, with
    // the texture bound and the target set once for the block.
    gfTexture* src = displayTexture(font->getTexture());
    gfTexture* dest = displayTexture(target);
    if (!src || !dest) return;
    gfTexture* prev = nullptr;
    bool bound = false;  // at the first glyph: a block that draws none changes nothing
    eachGlyphOfBlock(text, x0, y, [&](const xuiGlyphPlace& at) {
        if (!bound) {
            gfEnable(gfStateBlend);
            gfBindTexture(src);
            prev = gfSetRenderTarget(dest);
            bound = true;
        }
        const xuiQuadGeometry q = blitQuad(at.source, src, at.x, at.y);
        gfDrawGeometry(&q);
    });
    if (bound) {
        gfSetRenderTarget(prev);
        gfBindTexture(nullptr);
    }
}

void xuiRenderContext::layoutTextBlock(const std::u16string& text, std::int32_t x0, std::int32_t y,
                                       std::vector<xuiGlyphPlace>& places) {
    places.clear();
    if (!font) return;
    // Collects places without drawing or testing the clip, so glyphs outside it are included.
    eachGlyphOfBlock(text, x0, y, [&places](const xuiGlyphPlace& at) { places.push_back(at); });
}

}  // namespace kel
