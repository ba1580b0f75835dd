#include "engine/xuiTextPicture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/gf.h"
#include "engine/xuiFont.h"
#include "engine/xuiRenderContext.h"
#include "engine/xuiTexture.h"

namespace kel {

namespace {

// Far beyond any screen; keeps every corner exact in the blit's floats.
constexpr std::int32_t kReach = 1 << 22;
constexpr std::int64_t kMostPixels = 4096 * 4096;

std::uint32_t* pixelRow(gfTexture* t, std::int32_t y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(t->pixels) + std::ptrdiff_t(y) * t->pitch);
}

bool sameLayout(const gfTexture& a, const gfTexture& b) {
    return a.bytesPerPixel == b.bytesPerPixel && a.bitsPerPixel == b.bitsPerPixel && a.redMask == b.redMask &&
           a.greenMask == b.greenMask && a.blueMask == b.blueMask && a.alphaMask == b.alphaMask;
}

// A glyph's target box once its columns are cut to the texture, as the library cuts them.
struct Box {
    std::int32_t x0, y0, x1, y1;  // x1, y1 exclusive
    std::int32_t u0, v0;          // the texel at x0, y0
};

bool overlaps(const Box& a, const Box& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

// The glyphs' texels into the cleared picture p, whose corner lies at x0, y0;
// false when two glyphs bring something to one pixel, as those blend in turn.
// A texel without alpha leaves the target as it was, so it may stand or go.
bool copyGlyphs(const gfTexture& g, gfTexture& p, const std::vector<Box>& boxes, std::int32_t x0, std::int32_t y0) {
    const std::uint32_t alphaMask = g.alphaMask;
    for (std::size_t k = 0; k < boxes.size(); ++k) {
        const Box& b = boxes[k];
        const std::size_t n = std::size_t(b.x1 - b.x0);
        bool alone = true;
        for (std::size_t j = 0; j < k && alone; ++j) alone = !overlaps(b, boxes[j]);
        for (std::int32_t y = b.y0; y < b.y1; ++y) {
            const std::uint32_t* from = pixelRow(const_cast<gfTexture*>(&g), b.v0 + (y - b.y0)) + b.u0;
            std::uint32_t* to = pixelRow(&p, y - y0) + (b.x0 - x0);
            if (alone) {
                std::memcpy(to, from, n * 4);
                continue;
            }
            for (std::size_t i = 0; i < n; ++i) {
                if ((from[i] & alphaMask) == 0) continue;
                if ((to[i] & alphaMask) != 0) return false;
                to[i] = from[i];
            }
        }
    }
    return true;
}

}  // namespace

xuiTextPicture::xuiTextPicture() = default;

xuiTextPicture::xuiTextPicture(const xuiTextPicture&) : xuiTextPicture() {}

xuiTextPicture& xuiTextPicture::operator=(const xuiTextPicture& other) {
    if (this != &other) forget();
    return *this;
}

xuiTextPicture::~xuiTextPicture() = default;

void xuiTextPicture::forget() {
    state_ = State::None;
    text_.clear();
    font_.watch(nullptr);
    glyphs_.watch(nullptr);
    picture_.reset();
    fromPicture_ = false;
}

bool xuiTextPicture::sameInputs(const xuiRenderContext& context, const std::u16string& text, std::int32_t x,
                                std::int32_t y) const {
    const xuiFont* font = context.getFont();
    if (state_ == State::None || font_.get() != font || font->revision() != fontRevision_) return false;
    const xuiTexture* glyphs = font->getTexture();
    if (glyphs_.get() != glyphs || (glyphs && glyphs->revision() != glyphsRevision_)) return false;
    return context.hAlign == hAlign_ && context.vMode == vMode_ && x == x_ && y == y_ && text == text_;
}

void xuiTextPicture::remember(const xuiRenderContext& context, const std::u16string& text, std::int32_t x,
                              std::int32_t y) {
    // the picture's texture stays for the next picture of its size
    std::unique_ptr<xuiTexture> kept = std::move(picture_);
    forget();
    picture_ = std::move(kept);
    xuiFont* font = context.getFont();
    xuiTexture* glyphs = font->getTexture();
    state_ = State::Seen;
    text_ = text;
    font_.watch(font);
    fontRevision_ = font->revision();
    glyphs_.watch(glyphs);
    glyphsRevision_ = glyphs ? glyphs->revision() : 0;
    hAlign_ = context.hAlign;
    vMode_ = context.vMode;
    x_ = x;
    y_ = y;
}

bool xuiTextPicture::make(xuiRenderContext& context) {
    xuiTexture* glyphs = context.getFont()->getTexture();
    gfTexture* g = glyphs ? glyphs->getTexture() : nullptr;
    // Text drawn into its own font's texture reads what its earlier glyphs wrote.
    if (!g || !g->pixels || g->bytesPerPixel != 4 || g->alphaMask == 0 || context.getTarget() == glyphs ||
        (context.getTarget() && context.getTarget()->getTexture() == g))
        return false;
    std::vector<xuiGlyphPlace> places;
    context.layoutTextBlock(text_, x_, y_, places);
    std::vector<Box> boxes;
    boxes.reserve(places.size());
    Box all{kReach, kReach, -kReach, -kReach, 0, 0};
    for (const xuiGlyphPlace& p : places) {
        const xuiRect& s = p.source;
        if (std::abs(p.x) >= kReach || std::abs(p.y) >= kReach || s.w >= kReach || s.h >= kReach) return false;
        const std::int32_t u0 = std::max(s.x, 0), v0 = std::max(s.y, 0);
        const std::int32_t u1 = std::min(s.x + s.w, g->width), v1 = std::min(s.y + s.h, g->height);
        if (u1 <= u0 || v1 <= v0) continue;
        const Box b{p.x + (u0 - s.x), p.y + (v0 - s.y), p.x + (u1 - s.x), p.y + (v1 - s.y), u0, v0};
        all = {std::min(all.x0, b.x0), std::min(all.y0, b.y0), std::max(all.x1, b.x1), std::max(all.y1, b.y1), 0, 0};
        boxes.push_back(b);
    }
    left_ = all.x0;
    top_ = all.y0;
    empty_ = boxes.empty();
    if (empty_) return true;  // nothing reaches a pixel
    const std::int32_t w = all.x1 - all.x0, h = all.y1 - all.y0;
    if (std::int64_t(w) * h > kMostPixels) return false;
    // the last picture's texture when it has the size
    gfTexture* p = picture_ ? picture_->getTexture() : nullptr;
    if (!p || p->width != w || p->height != h) {
        picture_ = std::make_unique<xuiTexture>(gfCreateTexture(w, h));
        p = picture_->getTexture();
    }
    // The picture is read as the glyphs are: in the same pixel layout.
    if (!p || !p->pixels || !sameLayout(*p, *g)) return false;
    gfLockTexture(p);
    for (std::int32_t y = 0; y < h; ++y) std::memset(pixelRow(p, y), 0, std::size_t(w) * 4);
    const bool alone = copyGlyphs(*g, *p, boxes, all.x0, all.y0);
    gfUnlockTexture(p);
    return alone;
}

void xuiTextPicture::draw(xuiRenderContext& context, const std::u16string& text, std::int32_t x, std::int32_t y) {
    fromPicture_ = false;
    xuiFont* font = context.getFont();
    if (context.clipEmpty || !font) return;
    if (!sameInputs(context, text, x, y)) {
        remember(context, text, x, y);
        context.drawTextBlock(text, x, y);
        return;
    }
    if (state_ == State::Seen) state_ = make(context) ? State::Picture : State::Glyphs;
    if (state_ == State::Glyphs) {
        context.drawTextBlock(text, x, y);
        return;
    }
    // The font's texture takes the alpha as the glyph blits would leave it.
    const auto alpha = static_cast<std::uint8_t>(context.clampedTextAlpha());
    font->getTexture()->getTexture()->alpha = alpha;
    fromPicture_ = true;
    if (empty_) return;
    gfTexture* p = picture_->getTexture();
    p->alpha = alpha;
    context.blit(xuiRect(0, 0, p->width, p->height), picture_.get(), left_, top_);
}

}  // namespace kel
