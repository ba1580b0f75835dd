/*
 * Fills its rectangle with one colour and moves its alpha toward a target over a set time,
 * clearing the timers at the end so that update does nothing until a new duration is set.
 */
#include "engine/xuiFrame.h"

#include "engine/xuiNodeType.h"
#include "engine/xuiRenderContext.h"

namespace kel {

xuiFrame::xuiFrame() : xuiFrame(xuiNodeType::Frame) {}

xuiFrame::xuiFrame(std::int32_t type) : xuiControl(type) {}

xuiFrame::~xuiFrame() = default;

void xuiFrame::update(float dt) {
    if (!(fadeDuration > 0.0f)) return;
    fadeElapsed += dt;
    float factor = fadeElapsed / fadeDuration;
    if (factor > 1.0f) factor = 1.0f;
    // Starts from the alpha the last step stored: from 0 to 200 over 1, steps of 0.25 give 50,
    // 125, 181, 200.
    float a = static_cast<float>(alpha) + static_cast<float>(targetAlpha - alpha) * factor;
    if (!(a > 0.0f)) a = 0.0f;
    if (a > 255.0f) a = 255.0f;
    alpha = static_cast<std::int32_t>(a);
    invalidate();
    if (fadeElapsed >= fadeDuration) {
        fadeDuration = 0.0f;
        fadeElapsed = 0.0f;
    }
}

void xuiFrame::render(xuiRenderContext& context) {
    context.setFillColour(red, green, blue);
    context.setFillAlpha(alpha);
    context.fillRect(getRect(false));
}

void xuiFrame::setAlpha(std::int32_t a) {
    alpha = a;
    invalidate();
}

void xuiFrame::setColour(std::int32_t r, std::int32_t g, std::int32_t b) {
    red = r;
    green = g;
    blue = b;
    invalidate();
}

}  // namespace kel
