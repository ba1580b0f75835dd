// One cell of the match-three board: its decorated background, the item
// lying there and its power-up picture.
#pragma once

#include <cstdint>
#include <string>

#include "engine/xmlParser.h"
#include "engine/xuiControl.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelNode.h"

namespace kel {

class kelXMLExtension;
class kelMatchThreeGameItem;
class xuiContainer;
class xuiImage;
class xuiTexture;

class kelMatchThreeGameTile : public kelNode<xuiControl> {
public:
    kelMatchThreeGameTile();

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    void update(float dt) override;
    void render(xuiRenderContext& context) override;
    bool handleEvent(const xuiEvent&) override { return false; }

    // Inside the rectangle and on an opaque pixel of the state's picture.
    bool hitTest(std::int32_t x, std::int32_t y) const;
    void setAlpha(float a);
    std::int32_t itemType() const;
    void setName();

    void setPowerUp(xuiTexture* texture, std::int32_t kind);
    void setPowerUpPicture(std::int32_t kind, xuiTexture* texture);
    void showPowerUpPicture(xuiTexture* texture);
    void clearPowerUp();
    static void swapPowerUps(kelMatchThreeGameTile& a, kelMatchThreeGameTile& b);
    // The picture is a child of the power-up container, which owns it.
    xuiImage* powerUpPicture() const { return powerUp_; }
    // The container let its pictures go (the board's clear).
    void forgetPowerUpPicture() { powerUp_ = nullptr; }

    // A fade of the background from alpha 1 to 0, after which it is gone.
    void startFade(std::int32_t backgroundState, float duration);

    kelMatchThreeGameItem* item = nullptr;
    xuiContainer* powerUpContainer = nullptr;
    xuiImage* shadow = nullptr;
    xuiTexture* textures[2] = {nullptr, nullptr};  // normal, cleared
    std::int32_t row = 0;
    std::int32_t col = 0;
    float fadeElapsed = 0.0f;
    float alpha = 1.0f;
    float targetAlpha = 1.0f;
    float fadeDuration = 0.0f;
    float powerUpFrameDuration = 1.0f;
    std::int32_t powerUpW = 0, powerUpH = 0;
    std::int32_t powerUpKind = 4;
    std::int32_t background = 0;  // 0 normal, 1 cleared, 3 gone
    bool fading = false;
    std::u16string name;

private:
    xuiTexture* stateTexture() const;
    void makePowerUpPicture();

    xuiImage* powerUp_ = nullptr;
};

}  // namespace kel
