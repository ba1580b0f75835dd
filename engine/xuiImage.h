// A picture control: a texture, or one frame of a texture laid out as a grid
// of equal frames, with frame animation, an alpha fade, and a rotated or
// scaled copy of the picture made by the display library.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/xuiControl.h"
#include "engine/xuiNodeType.h"

namespace kel {

class xuiTexture;

// Play types of the frame animation.
struct xuiPlayType {
    enum : std::int32_t { Stop = 0, Repeat = 1, Bounce = 2, SingleShot = 4 };
};

class xuiImage : public xuiControl {
public:
    xuiImage();  // type 8
    explicit xuiImage(std::int32_t type);
    // Copies the control part and every image field; the copy builds its own
    // rotated or scaled picture (never shares the original's) and has no parent.
    xuiImage(const xuiImage& other);
    xuiImage& operator=(const xuiImage&) = delete;
    ~xuiImage() override;

    // Fade first, then the frame animation.
    void update(float dt) override;
    // Draws the current frame, or the rotated or scaled picture, with this
    // image's own alpha. Throws "bad texture width" when the texture is
    // narrower than one frame.
    void render(xuiRenderContext& context) override;
    // The animation wrapped or ended.
    virtual void onAnimationLoop();
    // One step ran and the animation keeps playing.
    virtual void onAnimationStep();

    void setTexture(xuiTexture* texture);  // not owned; recounts the frames, invalidates
    xuiTexture* getTexture() const { return texture; }
    // The owned rotated or scaled copy, or null.
    xuiTexture* getDerivedTexture() const { return derived.get(); }

    void setFrameSize(std::int32_t w, std::int32_t h);  // recounts, invalidates
    // Frame count = columns x rows; a frame size of 0 or less becomes the
    // texture's size. Returns the columns (0 without a texture).
    std::int32_t updateFrameCount();

    // Stores the angle (degrees) and rebuilds the derived picture unless the
    // angle is 0 and both scales are 1. Set the scales first.
    void setRotation(float degrees);
    // Stores the scales only; setRotation rebuilds.
    void setScale(float sx, float sy) {
        scaleX = sx;
        scaleY = sy;
    }

    // Clamped to 0..1; also the draw alpha of the texture and the derived picture.
    void setAlpha(float a);
    float getAlpha() const { return alpha; }
    // Starts a fade from the current alpha (elapsed 0).
    void fadeTo(float target, float duration, float delay);

    // -1 picks a frame at random; invalidates.
    void setFrame(std::int32_t frame);
    std::int32_t getFrame() const { return currentFrame; }
    // A random frame index in 0..frame count - 1 (0 without frames).
    std::int32_t randomFrame() const;

    float getFrameDuration() const { return frameDuration; }
    void setFrameDuration(float seconds) { frameDuration = seconds; }
    std::int32_t getPlayCount() const { return playCount; }
    void setPlayCount(std::int32_t count) { playCount = count; }
    std::int32_t getPlayType() const { return playType; }
    void setPlayType(std::int32_t type) { playType = type; }
    // Repeat or bounce, chosen by the runtime library's generator.
    void setRandomPlayType();
    std::int32_t getFrameCount() const { return frameCount; }

    // Displayed size: the derived picture's, else the texture's; 0 without either.
    std::int32_t width() const;
    std::int32_t height() const;

    // hitTestPixel against the image's rectangle, absolute or in the parent's space.
    bool hitTest(bool absolute, std::int32_t x, std::int32_t y);
    // Inside r (left/top inclusive) and the picture's pixel at the point
    // minus r's corner is not transparent. False without a picture.
    bool hitTestPixel(const xuiRect& r, std::int32_t x, std::int32_t y) const;

    // Runs one animation step (as the update does once per frame duration).
    void stepAnimation();

    // Fields, public as the game's code reads and writes them (a fade is
    // started by writing targetAlpha and fadeDuration and zeroing fadeElapsed
    // and fadeDelay).
    xuiTexture* texture = nullptr;  // not owned
    float alpha = 1.0f;
    float targetAlpha = 1.0f;
    float fadeDuration = 0.0f;
    float fadeElapsed = 0.0f;
    float fadeDelay = 0.0f;
    float frameDuration = 0.0f;  // seconds per frame
    float frameTime = 0.0f;
    float angle = 0.0f;  // degrees
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    std::int32_t frameOriginX = 0;
    std::int32_t frameOriginY = 0;
    std::int32_t frameWidth = 0;  // 0: the whole texture
    std::int32_t frameHeight = 0;
    std::int32_t frameCount = 0;
    std::int32_t playCount = -1;  // -1 endless
    std::int32_t currentFrame = 0;
    std::int32_t direction = 0;  // 0 forward, 1 backward
    std::int32_t playType = xuiPlayType::Repeat;

protected:
    // The texture's draw alpha for this image's alpha.
    std::int32_t drawAlpha() const;

    std::unique_ptr<xuiTexture> derived;
};

}  // namespace kel
