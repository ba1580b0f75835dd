/*
 * Draws one grid cell in layers and fades them together. startFade arms the fade, update moves
 * alpha once the delay has run out, and render turns alpha into a value from 0 to 255 for
 * background, overlay and letter alike. The flags found, selected and paused each switch one layer
 * and leave the fade alone.
 */
#include "src/kelWordSearchGameTile.h"

#include <algorithm>

#include "engine/xuiFont.h"
#include "engine/xuiRenderContext.h"
#include "engine/xuiTexture.h"
#include "src/kelNodeTypes.h"

namespace kel {

kelWordSearchGameTile::kelWordSearchGameTile() : kelNode<xuiControl>(kelNodeType::WordSearchGameTile) {}

kelWordSearchGameTile::~kelWordSearchGameTile() = default;

void kelWordSearchGameTile::pickBackground(const std::function<float()>& random) {
    const bool any = std::any_of(backgrounds.begin(), backgrounds.end(), [](xuiTexture* t) { return t != nullptr; });
    // Without this exit the redraw loop below would not end when every slot is null.
    if (!any) {
        background = 0;
        return;
    }
    do {
        // A draw of exactly 1 gives 6, which the remainder wraps to slot 0; empty slots are drawn
        // again.
        background = static_cast<std::int32_t>(random() * kBackgrounds) % kBackgrounds;
    } while (!backgrounds[static_cast<std::size_t>(background)]);
}

void kelWordSearchGameTile::setLetters(char16_t real, char16_t shown) {
    real_ = real;
    shown_.assign(1, shown);
    invalidate();
}

void kelWordSearchGameTile::startFade(float target, float duration, float delay) {
    fading = true;
    fadeTarget = target;
    fadeDuration = duration;
    fadeElapsed = 0.0f;
    fadeDelay = delay;
}

void kelWordSearchGameTile::update(float dt) {
    if (!fading) return;
    fadeDelay -= dt;
    if (fadeDelay <= 0.0f) {
        fadeDelay = 0.0f;
        fadeElapsed += dt;
        const float u = fadeDuration > 0.0f ? std::min(fadeElapsed / fadeDuration, 1.0f) : 1.0f;
        // The step starts from the current alpha, so the curve is not linear: 1 to 0 over one
        // second in quarter-second frames gives 0.75, 0.375, 0.094 and 0.
        alpha += (fadeTarget - alpha) * u;
        if (fadeElapsed >= fadeDuration) {
            fading = false;
            alpha = fadeTarget;
        }
    }
    invalidate();
}

void kelWordSearchGameTile::render(xuiRenderContext& context) {
    const xuiRect r = getRect(false);
    const std::int32_t a = std::clamp(static_cast<std::int32_t>(alpha * 255.0f), 0, 255);
    auto draw = [&](xuiTexture* texture) {
        if (!texture) return;
        texture->setAlpha(a, 1);
        context.blit(xuiRect(0, 0, r.w, r.h), texture, r.x, r.y);
    };
    if (!found) draw(backgrounds[static_cast<std::size_t>(background)]);
    if (selected) draw(selectedTexture);
    if (!paused && font && real_ != 0) {
        context.setFont(font);
        context.setTextHAlign(1);
        context.setTextVAlign(2);
        context.setTextAlpha(a);
        context.drawText(shown_, r.x + letterOffsetX + r.w / 2, r.y + letterOffsetY + r.h / 2);
    }
}

}  // namespace kel
