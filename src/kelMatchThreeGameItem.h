// One item lying on the match-three board: the picture the player swaps,
// with its drop-in, fall, swap, hint, pulse and shrink.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/xuiImage.h"
#include "engine/xuiRect.h"
#include "src/kelNode.h"

namespace kel {

class kelMatchThreeGameTile;
struct kelMatchThreeTuning;
class xuiTexture;

struct kelMatchThreeItemState {
    enum : std::int32_t {
        Idle = 0,
        Hint = 1,
        Pulsing = 2,
        DroppingIn = 3,
        Falling = 5,
        Landing = 6,
        Settling = 7,
        Moving = 8,
        ClearRequested = 9,
        Shrinking = 10,
        Gone = 11
    };
};

class kelMatchThreeGameItem : public kelNode<xuiImage> {
public:
    // Without pictures (the element); with pictures, private copies of them.
    kelMatchThreeGameItem();
    kelMatchThreeGameItem(xuiTexture* still, xuiTexture* animated, xuiTexture* bomb);
    ~kelMatchThreeGameItem() override;

    // A texture over the source's pixels with an alpha of its own; an empty
    // one for a source without a picture.
    static std::unique_ptr<xuiTexture> copyTexture(xuiTexture* source);

    void update(float dt) override;

    bool isHovered() const;
    void showStillPicture();
    void showAnimatedPicture();
    void arm();
    void disarm() { armed = false; }
    void setPulsing(bool on);
    void startHintAnimation();
    void startDropIn();
    void startFallTo(kelMatchThreeGameTile* cell);
    void startMoveTo(kelMatchThreeGameTile* cell);
    void startScaleOut(bool quick);

    // Idle or showing its hint.
    bool isSettled() const { return state == kelMatchThreeItemState::Idle || state == kelMatchThreeItemState::Hint; }

    const kelMatchThreeTuning* tuning = nullptr;  // the game's
    kelMatchThreeGameTile* cell = nullptr;
    float elapsed = 0.0f;
    float moveDuration = 0.0f;
    float scale = 1.0f;
    float scaleStep = 0.0f;
    float minScale = 0.0f;
    bool armed = false;
    xuiPoint start;
    xuiPoint target;
    xuiPoint offset;
    float velocityX = 0.0f, velocityY = 0.0f;
    float positionX = 0.0f, positionY = 0.0f;
    std::int32_t typeNumber = 0;
    std::int32_t state = kelMatchThreeItemState::Idle;

private:
    void show(xuiTexture* picture);
    xuiPoint centredOn(const kelMatchThreeGameTile& cell);

    std::unique_ptr<xuiTexture> still_, animated_, bomb_;
};

}  // namespace kel
