/*
 * Keeps one block's cell, picture and shadow together and animates it. The game places the block,
 * moves it during a drag and calls startSnap on release; update then slides it to its cell and,
 * for a key block, asks the game whether it has left the board. Fades run in update as well and
 * write alpha, which the game reads to learn when its closing is done. Snap and fade share the
 * elapsed timer, which each of them restarts.
 */
#include "src/kelBlockPuzzleGameBlock.h"

#include <algorithm>

#include "engine/xuiCursor.h"
#include "engine/xuiImage.h"
#include "engine/xuiRenderContext.h"
#include "engine/xuiTexture.h"
#include "src/kelBlockPuzzleGame.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelBlockPuzzleGameBlock::kelBlockPuzzleGameBlock() : kelNode<xuiControl>(kelNodeType::BlockPuzzleGameBlock) {}

kelBlockPuzzleGameBlock::~kelBlockPuzzleGameBlock() = default;

void kelBlockPuzzleGameBlock::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a,
                                             xuiXMLNodeCache& cache) {
    texNormal = xuiGetReference<xuiTexture>(a, u"texnormal", cache, xuiNodeType::Texture);
    texOver = xuiGetReference<xuiTexture>(a, u"texover", cache, xuiNodeType::Texture);
    texDown = xuiGetReference<xuiTexture>(a, u"texdown", cache, xuiNodeType::Texture);
    texShadow = xuiGetReference<xuiTexture>(a, u"texshadow", cache, xuiNodeType::Texture);
    shadow = xuiGetReference<xuiImage>(a, u"shadow", cache, xuiNodeType::Image);
    layout.row = xuiGetIntAttribute(a, u"row", u"0");
    layout.col = xuiGetIntAttribute(a, u"col", u"0");
    layout.length = xuiGetIntAttribute(a, u"numblocks", u"0");
    layout.key = kelParseBool(xmlGetAttributeView(u"false", a, u"iskey"));
    // Any other direction is bad data, which the game's load rejects.
    const std::u16string_view dir = xmlGetAttributeView(u"", a, u"blockdir");
    // The match is exact, so a different spelling or case, or a missing attribute, gives Unknown.
    layout.orientation = dir == u"vertical"     ? kelBlockOrientation::Vertical
                       : dir == u"horizontal" ? kelBlockOrientation::Horizontal
                                              : kelBlockOrientation::Unknown;
}

void kelBlockPuzzleGameBlock::place(std::int32_t xoff, std::int32_t yoff, std::int32_t blockWidth,
                                    std::int32_t blockHeight) {
    motion = kelBlockMotion::Resting;
    look = kelBlockLook::Normal;
    // Without a normal picture there is no size to take, so the rectangle and the shadow stay as
    // they were.
    if (!texNormal) return;
    // Cell to pixels: xoff 10, width 50 and column 2 give x 110.
    const std::int32_t x = xoff + blockWidth * layout.col;
    const std::int32_t y = yoff + blockHeight * layout.row;
    setRect(x, y, texNormal->width(), texNormal->height(), true);
    if (shadow) shadow->setPosition(x, y);
}

// The shadow is a node of its own and does not follow by itself, so drag and snap both move the
// block through here.
void kelBlockPuzzleGameBlock::setPositionWithShadow(std::int32_t x, std::int32_t y) {
    setPosition(x, y);
    if (shadow) shadow->setPosition(x, y);
}

void kelBlockPuzzleGameBlock::startSnap(std::int32_t xoff, std::int32_t yoff, std::int32_t blockWidth,
                                        std::int32_t blockHeight) {
    look = kelBlockLook::Normal;
    const xuiRect r = getRect(false);
    // The offset is divided as a double to keep the part of a cell: x 127 with xoff 10 and width
    // 50 gives 2.34 for the snap index. A cell size of zero or less keeps the layout's present row
    // or column instead of dividing.
    const std::int32_t row = blockHeight > 0 ? kelBlockSnapIndex(static_cast<double>(r.y - yoff) / blockHeight) : layout.row;
    const std::int32_t col = blockWidth > 0 ? kelBlockSnapIndex(static_cast<double>(r.x - xoff) / blockWidth) : layout.col;
    if (game) game->moveBlock(this, row, col);
    snapStartX = r.x;
    snapStartY = r.y;
    // Computed from the layout after moveBlock, not from the row and col asked for, so the block
    // slides to the cell the layout holds.
    snapTargetX = xoff + blockWidth * layout.col;
    snapTargetY = yoff + blockHeight * layout.row;
    snapDuration = kSnapTime;
    elapsed = 0.0f;
    motion = kelBlockMotion::Snapping;
}

void kelBlockPuzzleGameBlock::setBlockAlpha(float a) {
    alpha = a;
    // Truncated, not rounded: 0.5 becomes 127. The clamp covers only this byte; the alpha field
    // keeps the value as given.
    const std::int32_t byte = std::clamp(static_cast<std::int32_t>(255.0f * a), 0, 255);
    for (xuiTexture* t : {texNormal, texOver, texDown, texShadow})
        if (t) t->setAlpha(byte, 1);
    if (shadow) shadow->setAlpha(a);
    invalidate();
}

// Only sets the fade up, starting from the present alpha; update carries it out. A duration of
// zero or less starts nothing and leaves the alpha unchanged.
void kelBlockPuzzleGameBlock::fadeTo(float target, float duration) {
    fadeStart = alpha;
    fadeTarget = target;
    fadeDuration = duration;
    elapsed = 0.0f;
    fadeDelay = 0.0f;
}

bool kelBlockPuzzleGameBlock::hitTest(std::int32_t x, std::int32_t y) {
    const xuiRect r = getRect(false);
    // The right and bottom edges are outside, so the pixel offsets below stay within the
    // rectangle.
    if (x < r.x || y < r.y || x >= r.x + r.w || y >= r.y + r.h) return false;
    xuiTexture* texture = look == kelBlockLook::Unplaced ? texShadow : texNormal;
    // Clear pixels do not count as a hit, so a press on a see-through corner can reach another
    // block.
    return texture && texture->pixelAlpha(x - r.x, y - r.y) != 0;
}

bool kelBlockPuzzleGameBlock::applyHoverCursor(xuiCursor* cursor) {
    if (look == kelBlockLook::Unplaced) return false;
    if (cursor) cursor->setSystemCursor(u"hand");
    return true;
}

void kelBlockPuzzleGameBlock::update(float dt) {
    if (fadeDuration > 0.0f) {
        fadeDelay -= dt;
        if (fadeDelay <= 0.0f) {
            fadeDelay = 0.0f;
            elapsed += dt;
            // From 1 to 0 over 0.8, an elapsed time of 0.2 gives 0.75.
            float a = fadeStart + (fadeTarget - fadeStart) * std::min(elapsed / fadeDuration, 1.0f);
            if (elapsed >= fadeDuration) {
                // The exact target ends the fade, since the game waits for an alpha of 0 or less.
                a = fadeTarget;
                fadeDuration = 0.0f;
            }
            setBlockAlpha(a);
        }
    }
    if (motion == kelBlockMotion::Snapping) {
        elapsed += dt;
        const float u = std::min(elapsed / kSnapTime, 1.0f);
        // The part travelled is truncated: from 127 to 110 at half time it is -8, giving 119. The
        // exact target is set at the end.
        setPositionWithShadow(snapStartX + static_cast<std::int32_t>((snapTargetX - snapStartX) * u),
                              snapStartY + static_cast<std::int32_t>((snapTargetY - snapStartY) * u));
        if (elapsed >= snapDuration) {
            motion = kelBlockMotion::Resting;
            setPositionWithShadow(snapTargetX, snapTargetY);
            // Comes after the final position is set, because the game's check reads the block's
            // rectangle.
            if (layout.key && game) game->checkKeyBlockOut(this);
        }
    }
}

void kelBlockPuzzleGameBlock::render(xuiRenderContext& context) {
    if (look == kelBlockLook::Unplaced) return;
    const xuiRect r = getRect(false);
    auto draw = [&](xuiTexture* t) {
        if (t) context.blit(xuiRect(0, 0, t->width(), t->height()), t, r.x, r.y);
    };
    // The shadow is drawn first so that the block covers it.
    draw(texShadow);
    draw(look == kelBlockLook::Over ? texOver : texNormal);
}

}  // namespace kel
