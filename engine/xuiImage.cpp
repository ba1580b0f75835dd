/*
 * Shows a texture, or one cell of it, and moves that picture through time. update advances an
 * alpha fade and then the frame animation, changing fields and invalidating; render later turns
 * currentFrame into a cell of the texture's grid. frameCount ties the two together:
 * updateFrameCount derives it from the texture and cell size, and with fewer than two frames
 * nothing animates. A turned or scaled picture is a separate copy in derived, built by setRotation
 * and used for drawing, size and hit tests.
 */
#include "engine/xuiImage.h"

#include <cstdlib>

#include "engine/Exception.h"
#include "engine/gf.h"
#include "engine/nblPath.h"
#include "engine/xuiAlpha.h"
#include "engine/xuiRenderContext.h"
#include "engine/xuiTexture.h"

namespace kel {

namespace {

// More steps than this in one update can only come from a frame duration far
// below the frame time; the rest of the time is dropped rather than spun on.
constexpr int kMaxStepsPerUpdate = 4096;

// Counts are worked out in 64 bits and cut to 32 here: 65536 columns by 65536 rows give
// 4294967296, which becomes 2147483647; a negative count becomes 0.
std::int32_t clampCount(long long v) {
    if (v < 0) return 0;
    if (v > 0x7fffffffLL) return 0x7fffffff;
    return static_cast<std::int32_t>(v);
}

}  // namespace

xuiImage::xuiImage() : xuiImage(xuiNodeType::Image) {}

xuiImage::xuiImage(std::int32_t type) : xuiControl(type) {}

// The texture pointer is shared, and a fade or animation under way carries on in the copy from the
// same point. derived is absent from the list because it has a single owner; setRotation rebuilds
// it from the texture, scales and alpha, so those must be copied first.
xuiImage::xuiImage(const xuiImage& other)
    : xuiControl(other),
      texture(other.texture),
      alpha(other.alpha),
      targetAlpha(other.targetAlpha),
      fadeDuration(other.fadeDuration),
      fadeElapsed(other.fadeElapsed),
      fadeDelay(other.fadeDelay),
      frameDuration(other.frameDuration),
      frameTime(other.frameTime),
      angle(other.angle),
      scaleX(other.scaleX),
      scaleY(other.scaleY),
      frameOriginX(other.frameOriginX),
      frameOriginY(other.frameOriginY),
      frameWidth(other.frameWidth),
      frameHeight(other.frameHeight),
      frameCount(other.frameCount),
      playCount(other.playCount),
      currentFrame(other.currentFrame),
      direction(other.direction),
      playType(other.playType) {
    setParent(nullptr);
    // The rotated or scaled picture belongs to the original; make our own.
    if (other.derived) setRotation(angle);
}

// Defined here because deleting derived needs the complete xuiTexture, which the header only
// declares.
xuiImage::~xuiImage() = default;

void xuiImage::onAnimationLoop() {}
void xuiImage::onAnimationStep() {}

void xuiImage::update(float dt) {
    if (fadeDuration > 0.0f) {
        fadeDelay -= dt;
        if (!(fadeDelay > 0.0f)) {
            fadeDelay = 0.0f;
            fadeElapsed += dt;
            float factor = fadeElapsed / fadeDuration;
            if (factor > 1.0f) factor = 1.0f;
            // The blend starts from the alpha already reached, so the fade runs ahead of a
            // straight line: from 0 to 1 over 1 second in steps of 0.25 it gives 0.25, 0.625,
            // about 0.906, then 1.
            float a = xuiClamp01(alpha + (targetAlpha - alpha) * factor);
            if (fadeElapsed >= fadeDuration) {
                a = targetAlpha;
                fadeDuration = 0.0f;
                fadeElapsed = 0.0f;
            }
            setAlpha(a);
        }
    }
    // The duration must be above zero or the loop below could not use up the time. Leftover time
    // is kept for the next update: 0.25 seconds at 0.1 per frame makes two steps and leaves 0.05.
    if (frameCount >= 1 && frameDuration > 0.0f) {
        frameTime += dt;
        int steps = 0;
        while (frameTime >= frameDuration) {
            frameTime -= frameDuration;
            stepAnimation();
            if (++steps >= kMaxStepsPerUpdate) {
                frameTime = 0.0f;
                break;
            }
        }
    }
}

// Moves one frame in the current direction, then lets the play type decide what happens past
// either end. The hooks run inside this call, so one update may call them several times.
void xuiImage::stepAnimation() {
    if (frameCount < 2 || playType == xuiPlayType::Stop) return;
    currentFrame += direction == 0 ? 1 : -1;
    const bool pastEnd = currentFrame >= frameCount;
    const bool pastStart = currentFrame < 0;
    switch (playType) {
        case xuiPlayType::Repeat:
            if (pastEnd || pastStart) {
                currentFrame = pastEnd ? 0 : frameCount - 1;
                onAnimationLoop();
                // A pass is counted when it wraps, so a count of 1 plays once and stops on the
                // frame wrapped to. -1 is never decremented.
                if (playCount != -1) {
                    --playCount;
                    if (playCount <= 0) playType = xuiPlayType::Stop;
                }
            }
            break;
        case xuiPlayType::Bounce:
            if (pastEnd || pastStart) {
                // Staying on the end frame shows it twice: three frames run 0, 1, 2, 2, 1, 0, 0,
                // 1. Each end reached uses up one play count, and the loop hook runs only when the
                // count is spent.
                currentFrame = pastEnd ? frameCount - 1 : 0;
                direction = pastEnd ? 1 : 0;
                if (playCount != -1) {
                    --playCount;
                    if (playCount <= 0) {
                        onAnimationLoop();
                        playType = xuiPlayType::Stop;
                    }
                }
            }
            break;
        case xuiPlayType::SingleShot:
            if (pastEnd || pastStart) {
                onAnimationLoop();
                currentFrame = direction == 0 ? frameCount - 1 : 0;
                // Set after the hook, so a play type chosen inside onAnimationLoop is overwritten
                // by Stop.
                playType = xuiPlayType::Stop;
            }
            break;
        default:
            break;
    }
    if (playType != xuiPlayType::Stop) onAnimationStep();
    invalidate();
}

std::int32_t xuiImage::drawAlpha() const { return xuiDrawAlpha(alpha); }

void xuiImage::render(xuiRenderContext& context) {
    // A texture whose picture failed to load draws nothing, like no texture.
    if (!texture || !texture->getTexture() || frameWidth <= 0 || frameHeight <= 0) return;
    const std::int32_t columns = texture->width() / frameWidth;
    // columns is the divisor below, so zero must not get past this point.
    if (columns <= 0) throw Exception(site::ImageBadTextureWidth);
    // Cells are numbered left to right, then down: a 256 wide texture with 64 wide frames has 4
    // columns, so frame 6 is row 1, column 2.
    const std::int32_t row = currentFrame / columns;
    const std::int32_t column = currentFrame % columns;
    const xuiRect r = getRect(false);
    const std::int32_t x = r.x + frameOriginX;
    const std::int32_t y = r.y + frameOriginY;
    const std::int32_t sx = column * frameWidth + frameOriginX;
    const std::int32_t sy = row * frameHeight + frameOriginY;

    xuiTexture* picture = texture;
    xuiRect source(sx, sy, frameWidth - frameOriginX, frameHeight);
    if (!((angle == 0.0f || angle == 360.0f) && scaleX == 1.0f && scaleY == 1.0f)) {
        // Without the derived copy nothing is drawn, rather than the picture unturned.
        if (!derived) return;
        picture = derived.get();
        source = xuiRect(sx, sy, derived->width(), derived->height());
    }
    // The texture may be shared with other images: draw with our own alpha
    // and leave the texture as we found it.
    gfTexture* raw = picture->getTexture();
    const std::uint8_t saved = raw ? raw->alpha : 255;
    picture->setAlpha(drawAlpha(), 1);
    context.blit(source, picture, x, y);
    if (raw) raw->alpha = saved;
}

void xuiImage::setTexture(xuiTexture* t) {
    texture = t;
    updateFrameCount();
    invalidate();
}

void xuiImage::setFrameSize(std::int32_t w, std::int32_t h) {
    frameWidth = w;
    frameHeight = h;
    updateFrameCount();
    invalidate();
}

// A missing frame size is replaced for good by the texture's, so a later texture is cut by that
// size until setFrameSize changes it. With zero origins, a 256 by 128 texture in 64 by 64 cells
// gives 4 x 2 = 8 frames and returns 4.
std::int32_t xuiImage::updateFrameCount() {
    frameCount = 0;
    if (!texture) return 0;
    if (frameWidth <= 0 || frameHeight <= 0) {
        frameWidth = texture->width();
        frameHeight = texture->height();
    }
    if (frameWidth <= 0 || frameHeight <= 0) return 0;
    const long long columns = (static_cast<long long>(texture->width()) - frameOriginX) / frameWidth;
    const long long rows = (static_cast<long long>(texture->height()) - frameOriginY) / frameHeight;
    if (columns <= 0 || rows <= 0) return clampCount(columns);
    frameCount = clampCount(columns * rows);
    return clampCount(columns);
}

// Works from the texture and scales as they are now; setTexture and setScale do not rebuild the
// copy, so call this after them. If the copy cannot be made, derived stays empty.
void xuiImage::setRotation(float degrees) {
    angle = degrees;
    if (degrees == 0.0f && scaleX == 1.0f && scaleY == 1.0f) return;
    derived.reset();
    if (!texture || !texture->getTexture()) return;
    gfTexture* source = texture->getTexture();
    gfTexture* made = nullptr;
    const bool scaled = scaleX != 1.0f || scaleY != 1.0f;
    if (degrees != 0.0f && scaled)
        made = gfTransformTexture(source, degrees, scaleX, scaleY);
    else if (degrees != 0.0f)
        made = gfRotateTexture(source, degrees);
    else
        made = gfScaleTexture(source, scaleX, scaleY);
    if (!made) return;
    derived = std::make_unique<xuiTexture>(made);
    derived->setAlpha(drawAlpha(), 1);
}

void xuiImage::setAlpha(float a) {
    if (a != alpha) invalidate();
    alpha = xuiClamp01(a);
    const std::int32_t v = drawAlpha();
    // This alpha lands on a texture other images may use too, which is why render sets its own
    // again before drawing.
    if (texture) texture->setAlpha(v, 1);
    if (derived) derived->setAlpha(v, 1);
}

// Replaces any fade under way. With a duration of 0 or less update skips the fade, and the alpha
// stays as it is.
void xuiImage::fadeTo(float target, float duration, float delay) {
    targetAlpha = target;
    fadeDuration = duration;
    fadeDelay = delay;
    fadeElapsed = 0.0f;
}

std::int32_t xuiImage::randomFrame() const {
    if (frameCount <= 0) return 0;
    const float r = static_cast<float>(crtRand()) / 32767.0f;
    std::int32_t f = static_cast<std::int32_t>(r * static_cast<float>(frameCount));
    // A draw of 32767 makes r exactly 1, so with 8 frames f would be 8; it is brought back to 7.
    if (f >= frameCount) f = frameCount - 1;
    if (f < 0) f = 0;
    return f;
}

void xuiImage::setFrame(std::int32_t frame) {
    // Other values are stored unchecked, and render computes the cell straight from them, so
    // callers must stay within the frame count.
    currentFrame = frame == -1 ? randomFrame() : frame;
    invalidate();
}

void xuiImage::setRandomPlayType() {
    playType = crtRand() < 16383 ? xuiPlayType::Repeat : xuiPlayType::Bounce;
}

// The size of the whole picture, not of one frame.
std::int32_t xuiImage::width() const {
    if (derived) return derived->width();
    return texture ? texture->width() : 0;
}

std::int32_t xuiImage::height() const {
    if (derived) return derived->height();
    return texture ? texture->height() : 0;
}

bool xuiImage::hitTest(bool absolute, std::int32_t x, std::int32_t y) {
    return hitTestPixel(getRect(absolute), x, y);
}

bool xuiImage::hitTestPixel(const xuiRect& r, std::int32_t x, std::int32_t y) const {
    if (!r.contains(x, y)) return false;
    // The derived copy comes first so that hits follow the turned or scaled outline.
    const xuiTexture* picture = derived ? derived.get() : texture;
    if (!picture) return false;
    return picture->pixelAlpha(x - r.x, y - r.y) > 0;
}

}  // namespace kel
