/*
 * Draws one caption at an anchor worked out from the label's rectangle and alignments, and fades
 * its alpha over time. Setters store a value and invalidate; render passes font, alignment and
 * alpha to the context before picture_ draws the text, since the drawing depends on them. fadeTo
 * only records a fade, and update carries it out through setAlpha.
 */
#include "engine/xuiLabel.h"

#include "engine/xuiAlpha.h"
#include "engine/xuiNodeType.h"
#include "engine/xuiRenderContext.h"

namespace kel {

namespace {

// Anchor sums are made in 64 bits and held to the 32-bit range here, so a rectangle near the limit
// cannot wrap round to the other side.
std::int32_t saturate(long long v) {
    if (v < -0x7fffffffLL - 1) return -0x7fffffff - 1;
    if (v > 0x7fffffffLL) return 0x7fffffff;
    return static_cast<std::int32_t>(v);
}

}  // namespace

xuiLabel::xuiLabel() : xuiLabel(xuiNodeType::Label) {}

xuiLabel::xuiLabel(std::int32_t type) : xuiControl(type) {}

// picture_ is left out, so the copy starts with no remembered drawing.
xuiLabel::xuiLabel(const xuiLabel& other)
    : xuiControl(other),
      caption(other.caption),
      font(other.font),
      hAlign(other.hAlign),
      vAlign(other.vAlign),
      alpha(other.alpha),
      targetAlpha(other.targetAlpha),
      fadeDuration(other.fadeDuration),
      fadeDelay(other.fadeDelay),
      fadeElapsed(other.fadeElapsed),
      fadeFinished(other.fadeFinished) {
    setParent(nullptr);
}

xuiLabel& xuiLabel::operator=(const xuiLabel& other) {
    if (this == &other) return *this;
    xuiNode::operator=(other);
    rect_ = other.rect_;
    absRect_ = other.absRect_;
    document_ = other.document_;
    clip_ = other.clip_;
    invalidationEnabled_ = other.invalidationEnabled_;
    // Pending paint belongs to this label's earlier state and is dropped, not copied from the
    // other.
    paintRegion_.clear();
    caption = other.caption;
    font = other.font;
    hAlign = other.hAlign;
    vAlign = other.vAlign;
    alpha = other.alpha;
    targetAlpha = other.targetAlpha;
    fadeDuration = other.fadeDuration;
    fadeDelay = other.fadeDelay;
    fadeElapsed = other.fadeElapsed;
    fadeFinished = other.fadeFinished;
    return *this;
}

xuiLabel::~xuiLabel() = default;

void xuiLabel::update(float dt) {
    if (!(fadeDuration > 0.0f)) return;
    fadeDelay -= dt;
    if (fadeDelay > 0.0f) return;
    fadeDelay = 0.0f;
    fadeElapsed += dt;
    if (fadeElapsed >= fadeDuration) {
        setAlpha(targetAlpha);
        // setAlpha clamps, so a target of 1.5 ends as 1 here too.
        targetAlpha = alpha;
        fadeFinished = true;
        fadeDuration = 0.0f;
        fadeElapsed = 0.0f;
    } else {
        // Through the setter so every step is redrawn.
        setAlpha(alpha + (dt / (fadeDuration - fadeElapsed)) * (targetAlpha - alpha));
    }
}

// For x 10, width 101, Center gives 50.5 + 10 - 1 = 59.5, cut to 59, and Right gives 108. For y
// 20, height 31, Middle gives 34 and Bottom 50. An unknown alignment gives 0 on its axis.
xuiPoint xuiLabel::textAnchor(const xuiRect& r, std::int32_t h, std::int32_t v) {
    xuiPoint p;
    switch (h) {
        case xuiHAlign::Left: p.x = r.x; break;
        case xuiHAlign::Center: {
            const double c = r.w * 0.5 + r.x - 1.0;
            p.x = saturate(static_cast<long long>(c));
            break;
        }
        case xuiHAlign::Right: p.x = saturate(static_cast<long long>(r.x) + r.w - 3); break;
        default: p.x = 0; break;
    }
    switch (v) {
        case xuiVAlign::Top: p.y = r.y; break;
        case xuiVAlign::Middle: p.y = saturate(static_cast<long long>(r.y) + r.h / 2 - 1); break;
        case xuiVAlign::Bottom: p.y = saturate(static_cast<long long>(r.y) + r.h - 1); break;
        default: p.y = 0; break;
    }
    return p;
}

std::int32_t xuiLabel::textMode(std::int32_t v) {
    switch (v) {
        case xuiVAlign::Top: return 3;
        case xuiVAlign::Middle: return 2;
        case xuiVAlign::Bottom: return 0;
        default: return 3;
    }
}

void xuiLabel::render(xuiRenderContext& context) {
    context.setFont(font);
    context.setTextHAlign(hAlign);
    const xuiRect r = getRect(false);
    const xuiPoint at = textAnchor(r, hAlign, vAlign);
    // An alignment outside the three known ones leaves the context's vertical mode as it was.
    if (vAlign >= xuiVAlign::Top && vAlign <= xuiVAlign::Bottom) context.setTextVAlign(textMode(vAlign));
    context.setTextAlpha(xuiDrawAlpha(alpha));
    picture_.draw(context, caption, at.x, at.y);
}

void xuiLabel::setText(const std::u16string& text) {
    caption = text;
    invalidate();
}

void xuiLabel::setAlpha(float a) {
    if (a == alpha) return;
    alpha = xuiClamp01(a);
    invalidate();
}

void xuiLabel::fadeTo(float target, float duration, float delay) {
    // A fade already running towards another target is left to go on in this case.
    if (target == alpha) return;
    targetAlpha = target;
    fadeDuration = duration;
    fadeDelay = delay;
    fadeElapsed = 0.0f;
    fadeFinished = false;
    invalidate();
}

void xuiLabel::setFont(xuiFont* f) {
    font = f;
    invalidate();
}

void xuiLabel::setHAlign(std::int32_t align) {
    hAlign = align;
    invalidate();
}

void xuiLabel::setVAlign(std::int32_t align) {
    vAlign = align;
    invalidate();
}

}  // namespace kel
