/*
 * Draws a dialog frame of varying size from fixed pictures: corners once, edges by repeating a
 * tile, the middle by scaling. render takes the positions from the frame's rectangle and the
 * corner sizes, and tile cuts the last copy of an edge to fit. middleFor keeps the scaled middle
 * between draws, so an unchanged size and source picture reuse it.
 */
#include "src/kelDialogImage.h"

#include <algorithm>

#include "engine/gf.h"
#include "engine/xuiRenderContext.h"
#include "engine/xuiTexture.h"
#include "engine/xuiXMLExtension.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

namespace {

// readAttributes pairs entry i with parts[i], so the order of KEL_DIALOG_IMAGE_PARTS must match
// the Part values.
constexpr std::u16string_view kPartNames[] = {
#define KEL_DIALOG_PART_NAME(name, attribute) attribute,
    KEL_DIALOG_IMAGE_PARTS(KEL_DIALOG_PART_NAME)
#undef KEL_DIALOG_PART_NAME
};

// The middle picture sits this far inside the frame and is this much
// narrower and lower than it.
constexpr std::int32_t kMiddleX = 20;
constexpr std::int32_t kMiddleY = 12;
// Larger than the inset, to leave a margin on the far side too: a 300 by 200 frame gets a 261 by
// 173 middle, ending 19 pixels from the right and 15 from the bottom.
constexpr std::int32_t kMiddleShrinkW = 39;
constexpr std::int32_t kMiddleShrinkH = 27;

// Copies of tile side by side from `from` up to (not past) `to` along x or y.
void tile(xuiRenderContext& context, xuiTexture* texture, bool across, std::int32_t from, std::int32_t to,
          std::int32_t fixed, std::int32_t otherLimit) {
    const std::int32_t tw = texture->width();
    const std::int32_t th = texture->height();
    const std::int32_t step = across ? tw : th;
    // A step of zero would never advance the loop.
    if (step <= 0) return;
    // With from 26, to 100 and a step of 32, copies start at 26, 58 and 90, the last cut to 10
    // pixels.
    for (std::int32_t at = from; at < to; at += step) {
        if (across)
            context.blit(xuiRect(0, 0, std::min(tw, to - at), std::min(th, otherLimit)), texture, at, fixed);
        else
            context.blit(xuiRect(0, 0, std::min(tw, otherLimit), std::min(th, to - at)), texture, fixed, at);
    }
}

}  // namespace

kelDialogImage::kelDialogImage() : kelNode<xuiControl>(kelNodeType::DialogImage) {}

kelDialogImage::~kelDialogImage() = default;

void kelDialogImage::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& attributes,
                                    xuiXMLNodeCache& cache) {
    for (std::int32_t i = 0; i < PartCount; ++i)
        parts[i] = xuiGetReference<xuiTexture>(attributes, kPartNames[i], cache, xuiNodeType::Texture);
}

xuiTexture* kelDialogImage::middleFor(std::int32_t w, std::int32_t h) {
    xuiTexture* middle = parts[Middle];
    // scaled_ is part of the test, so a failed scaling, which leaves it empty, is tried again at
    // the next draw.
    if (scaled_ && scaledFrom_ == middle && scaledW_ == w && scaledH_ == h) return scaled_.get();
    // Frees the old picture, so a pointer from an earlier call must not be kept.
    scaled_.reset();
    scaledFrom_ = middle;
    scaledW_ = w;
    scaledH_ = h;
    if (middle->width() <= 0 || middle->height() <= 0) return nullptr;
    const float sx = static_cast<float>(w - kMiddleShrinkW) / static_cast<float>(middle->width());
    const float sy = static_cast<float>(h - kMiddleShrinkH) / static_cast<float>(middle->height());
    // A frame at most 39 wide or 27 high has no room for a middle; render then draws the rest
    // without it.
    if (sx <= 0.0f || sy <= 0.0f) return nullptr;
    if (gfTexture* made = gfScaleTexture(middle->getTexture(), sx, sy)) scaled_ = std::make_unique<xuiTexture>(made);
    return scaled_.get();
}

// Laid out from the frame's own rectangle, so a frame placed anywhere in
// its parent draws where it stands.
void kelDialogImage::render(xuiRenderContext& context) {
    // The parts other than Overlay are dereferenced below, so if one of them is missing nothing is
    // drawn.
    for (std::int32_t i = 0; i < PartCount; ++i)
        if (i != Overlay && !parts[i]) return;
    const xuiRect r = getRect(false);
    // TopLeft sets the left and top margins, TopRight the right and BottomLeft the bottom.
    // BottomRight is placed by these too, so its picture needs the same measures to sit flush in
    // its corner.
    const std::int32_t leftW = parts[TopLeft]->width();
    const std::int32_t topH = parts[TopLeft]->height();
    const std::int32_t rightW = parts[TopRight]->width();
    const std::int32_t bottomH = parts[BottomLeft]->height();
    const std::int32_t x0 = r.x + leftW;
    const std::int32_t x1 = r.x + r.w - rightW;
    const std::int32_t y0 = r.y + topH;
    const std::int32_t y1 = r.y + r.h - bottomH;

    // Drawn first so that edges and corners cover it where they overlap.
    if (xuiTexture* middle = middleFor(r.w, r.h))
        context.blit(xuiRect(0, 0, middle->width(), middle->height()), middle, r.x + kMiddleX, r.y + kMiddleY);
    tile(context, parts[Top], true, x0, x1, r.y, y1 - r.y);
    tile(context, parts[Bottom], true, x0, x1, r.y + r.h - parts[Bottom]->height(), parts[Bottom]->height());
    tile(context, parts[Left], false, y0, y1, r.x, x1 - r.x);
    tile(context, parts[Right], false, y0, y1, r.x + r.w - rightW, parts[Right]->width());
    auto whole = [&](Part part, std::int32_t x, std::int32_t y) {
        context.blit(xuiRect(0, 0, parts[part]->width(), parts[part]->height()), parts[part], x, y);
    };
    whole(TopLeft, r.x, r.y);
    whole(TopRight, r.x + r.w - rightW, r.y);
    whole(BottomLeft, r.x, r.y + r.h - bottomH);
    whole(BottomRight, r.x + r.w - rightW, r.y + r.h - bottomH);
}

}  // namespace kel
