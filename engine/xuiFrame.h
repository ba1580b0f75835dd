// A rectangle filled with one colour whose alpha can fade; the screen fades
// are frames.
#pragma once

#include <cstdint>

#include "engine/xuiControl.h"

namespace kel {

class xuiFrame : public xuiControl {
public:
    xuiFrame();  // type 7
    explicit xuiFrame(std::int32_t type);
    ~xuiFrame() override;

    // One step of the alpha fade while fadeDuration is above 0.
    void update(float dt) override;
    void render(xuiRenderContext& context) override;

    // Stored unchanged (0..255 expected); invalidates.
    void setAlpha(std::int32_t a);
    std::int32_t getAlpha() const { return alpha; }
    void setColour(std::int32_t r, std::int32_t g, std::int32_t b);  // invalidates

    std::int32_t red = 0;
    std::int32_t green = 0;
    std::int32_t blue = 0;
    std::int32_t alpha = 255;
    std::int32_t targetAlpha = 255;
    float fadeElapsed = 0.0f;
    float fadeDuration = 0.0f;
};

}  // namespace kel
