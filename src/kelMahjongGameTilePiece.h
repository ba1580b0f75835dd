// One mahjong tile: its place in the layout, its face, how it is drawn
// (shadow, base, face, shade when blocked, highlight) with its own alpha,
// its pixel-exact hit and its fade-out and hint pulse. The game picks it.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiControl.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelMahjongRules.h"
#include "src/kelNode.h"

namespace kel {

class kelMahjongGame;
class kelXMLExtension;
class xuiTexture;

class kelMahjongGameTilePiece : public kelNode<xuiControl>, public kelMahjongTile {
public:
    static constexpr float kFadeOutSeconds = 0.25f;
    static constexpr float kHintSeconds = 2.0f;
    static constexpr float kHintRampSeconds = 0.2f;

    kelMahjongGameTilePiece();
    ~kelMahjongGameTilePiece() override;

    void update(float dt) override;
    void render(xuiRenderContext& context) override;

    // Whether a point of the parent's space lies on an opaque pixel of the face.
    bool hitTest(std::int32_t x, std::int32_t y);
    bool matches(const kelMahjongGameTilePiece& other) const { return kelMahjongTile::matches(other); }
    void swapFace(kelMahjongGameTilePiece& other);
    void startHint();
    void startFadeOut();
    void fadeTo(float target, float duration, float delay);
    void setAlphaValue(float value);
    // Lights a free tile that is not selected; nothing otherwise.
    void setHover(bool on);
    void setSelected(bool on);
    void resetMarks();
    bool isIdle() const { return state == kelMahjongTileState::Idle; }

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    kelMahjongGame* owner = nullptr;
    // The board's shared pictures (the face is the face's own).
    xuiTexture* shadowTexture = nullptr;
    xuiTexture* baseTexture = nullptr;
    xuiTexture* shadeTexture = nullptr;
    xuiTexture* highlightTexture = nullptr;

    float hintTimeLeft = 0.0f;
    float hintPeriod = 0.0f;
    float fadeDuration = 0.0f;  // 0: no fade runs
    float elapsed = 0.0f;
    float delay = 0.0f;
    float alpha = 1.0f;
    float rampTarget = 1.0f;
    float rampStart = 1.0f;
    float highlightAlpha = 1.0f;
    bool highlighted = false;
    bool selected = false;

    std::int32_t tileOffsetX = 0, tileOffsetY = 0;
    std::int32_t tileBackOffsetX = 0, tileBackOffsetY = 0;

private:
    // Where the face sits from the tile's corner.
    std::int32_t faceDx() const { return tileOffsetX - tileBackOffsetX; }
    std::int32_t faceDy() const { return tileOffsetY - tileBackOffsetY; }
    void draw(xuiRenderContext& context, xuiTexture* texture, std::int32_t x, std::int32_t y, float opacity);
};

}  // namespace kel
