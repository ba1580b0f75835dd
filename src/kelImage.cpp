/*
 * Draws an image whole or in part, as its mode says, and runs the modes that take time.
 * startGauge, setReveal and moveTo each set the mode, so a new one replaces the last. update
 * advances a gauge or a glide by the shared duration and elapsed, and render chooses the source
 * rectangle from the mode.
 */
#include "src/kelImage.h"

#include <algorithm>

#include "engine/xuiAlpha.h"
#include "engine/xuiRenderContext.h"
#include "engine/xuiTexture.h"
#include "engine/xuiXMLExtension.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

namespace {

// The one revealKind that render treats specially; with another value the Reveal mode draws the
// whole image.
constexpr std::int32_t kRevealFromLeft = 3;

}  // namespace

kelImage::kelImage() : kelNode<xuiImage>(kelNodeType::Image) {}

void kelImage::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& attributes, xuiXMLNodeCache&) {
    // One of the two is enough to set both, the absent one becoming 0; with neither, the fields
    // keep their values.
    if (attributes.hasAttribute(u"ox") || attributes.hasAttribute(u"oy")) {
        sourceX = xuiGetIntAttribute(attributes, u"ox", u"0");
        sourceY = xuiGetIntAttribute(attributes, u"oy", u"0");
    }
    if (xuiGetTextAttribute(attributes, u"state") == u"offset") mode = kelImageMode::Offset;
}

void kelImage::startGauge(float from, float to, float seconds) {
    mode = kelImageMode::Gauge;
    gaugeValue = from;
    gaugeTarget = to;
    duration = seconds;
    elapsed = 0.0f;
}

void kelImage::setReveal(float fraction) {
    revealKind = kRevealFromLeft;
    revealFraction = xuiClamp01(fraction);
    mode = kelImageMode::Reveal;
    invalidate();
}

void kelImage::moveTo(const xuiPoint& point, float seconds) {
    const xuiRect r = getRect(false);
    moveStart = xuiPoint(r.x, r.y);
    moveTarget = point;
    duration = seconds;
    elapsed = 0.0f;
    // Ends an earlier mode first, so that the immediate path below leaves a plain image.
    mode = kelImageMode::Plain;
    if (seconds <= 0.0f) {
        setPosition(point.x, point.y);
        return;
    }
    // Without the update flag the glide would not advance; a hidden image also becomes visible
    // here.
    setFlags(xuiNodeFlags::Update | xuiNodeFlags::Render, true);
    mode = kelImageMode::Moving;
}

void kelImage::endTimedMode() {
    mode = kelImageMode::Plain;
    duration = 0.0f;
    elapsed = 0.0f;
}

void kelImage::update(float dt) {
    xuiImage::update(dt);
    if (duration <= 0.0f) return;
    elapsed += dt;
    const float f = std::min(elapsed / duration, 1.0f);
    if (mode == kelImageMode::Gauge) {
        if (elapsed >= duration) {
            gaugeValue = gaugeTarget;
            endTimedMode();
        } else {
            // The step starts from the current value, not from the first one, so the gauge runs
            // ahead of a straight line. From 0 to 1 in four equal frames it goes 0.25, 0.625,
            // 0.906, then 1.
            gaugeValue = xuiClamp01(gaugeValue + (gaugeTarget - gaugeValue) * f);
        }
        invalidate();
    } else if (mode == kelImageMode::Moving) {
        if (elapsed >= duration) {
            const xuiPoint to = moveTarget;
            endTimedMode();
            // Sets the exact target, free of the rounding of the steps below.
            setPosition(to.x, to.y);
        } else {
            // The cast drops the fraction: from 10 to 21, halfway is 15.5 and gives 15.
            setPosition(static_cast<std::int32_t>(moveStart.x + (moveTarget.x - moveStart.x) * f),
                        static_cast<std::int32_t>(moveStart.y + (moveTarget.y - moveStart.y) * f));
        }
        invalidate();
    }
}

void kelImage::drawPart(xuiRenderContext& context, xuiTexture* picture, const xuiRect& source, std::int32_t x,
                        std::int32_t y) const {
    // An empty part is normal, for instance a gauge at 0.
    if (!picture || source.w <= 0 || source.h <= 0) return;
    // The texture may be shared: draw with our own alpha and leave it as found.
    gfTexture* raw = picture->getTexture();
    const std::uint8_t saved = raw ? raw->alpha : 255;
    picture->setAlpha(drawAlpha(), 1);
    context.blit(source, picture, x, y);
    if (raw) raw->alpha = saved;
}

void kelImage::render(xuiRenderContext& context) {
    const xuiRect r = getRect(false);
    switch (mode) {
        case kelImageMode::Offset:
            drawPart(context, texture, xuiRect(sourceX, sourceY, r.w, r.h), r.x, r.y);
            return;
        case kelImageMode::Gauge:
            // The width is the share of the image's own: 0.25 of 200 is 50 pixels. Adding sourceX
            // to the position keeps the part in its horizontal place within the picture.
            drawPart(context, texture, xuiRect(sourceX, sourceY, static_cast<std::int32_t>(gaugeValue * r.w), r.h),
                     r.x + sourceX, r.y);
            return;
        case kelImageMode::Reveal:
            if (revealKind == kRevealFromLeft) {
                // A derived picture, when there is one, is shown in place of the texture.
                xuiTexture* picture = derived ? derived.get() : texture;
                drawPart(context, picture, xuiRect(0, 0, static_cast<std::int32_t>(revealFraction * r.w), r.h), r.x,
                         r.y);
                return;
            }
            break;
        default:
            break;
    }
    xuiImage::render(context);
}

}  // namespace kel
