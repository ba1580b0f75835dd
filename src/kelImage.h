// The game's picture: an image that can also show a part of its texture
// from an offset, grow as a horizontal gauge, show a revealed share from the
// left, or glide to a point over a time.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiImage.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelNode.h"

namespace kel {

class kelXMLExtension;

struct kelImageMode {
    enum : std::int32_t { Plain = 0, Offset = 1, Gauge = 2, Reveal = 4, Moving = 5 };
};

class kelImage : public kelNode<xuiImage> {
public:
    kelImage();

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    void update(float dt) override;
    void render(xuiRenderContext& context) override;

    // The drawn width share runs from `from` to `to` over the seconds.
    void startGauge(float from, float to, float duration);
    // Shows the share (clamped to 0..1) of the picture from its left edge.
    void setReveal(float fraction);
    // Glides to the point over the seconds; at once for 0 or less.
    void moveTo(const xuiPoint& point, float duration);

    std::int32_t mode = kelImageMode::Plain;
    std::int32_t revealKind = 0;  // 3: from the left
    float revealFraction = 0.0f;
    float duration = 0.0f;
    float elapsed = 0.0f;
    float gaugeValue = 1.0f;
    float gaugeTarget = 0.0f;
    std::int32_t sourceX = 0;
    std::int32_t sourceY = 0;
    xuiPoint moveStart;
    xuiPoint moveTarget;

private:
    void endTimedMode();
    // Part of picture drawn at (x, y) with this image's own alpha.
    void drawPart(xuiRenderContext& context, xuiTexture* picture, const xuiRect& source, std::int32_t x,
                  std::int32_t y) const;
};

}  // namespace kel
