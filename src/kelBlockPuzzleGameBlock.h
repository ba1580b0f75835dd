// One block of the sliding-blocks board: its cells, its pictures and shadow,
// the drawing under the pointer, the timed snap and the alpha fade.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiControl.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelBlockPuzzleRules.h"
#include "src/kelNode.h"

namespace kel {

class kelBlockPuzzleGame;
class kelXMLExtension;
class xuiCursor;
class xuiImage;
class xuiTexture;

struct kelBlockLook {
    enum : std::int32_t { Unplaced = 0, Normal = 1, Over = 2 };
};
struct kelBlockMotion {
    enum : std::int32_t { Resting = 0, Snapping = 3 };
};

class kelBlockPuzzleGameBlock : public kelNode<xuiControl> {
public:
    static constexpr float kSnapTime = 0.1f;

    kelBlockPuzzleGameBlock();
    ~kelBlockPuzzleGameBlock() override;

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    void update(float dt) override;
    void render(xuiRenderContext& context) override;

    void place(std::int32_t xoff, std::int32_t yoff, std::int32_t blockWidth, std::int32_t blockHeight);
    void setPositionWithShadow(std::int32_t x, std::int32_t y);
    void startSnap(std::int32_t xoff, std::int32_t yoff, std::int32_t blockWidth, std::int32_t blockHeight);
    void setBlockAlpha(float a);
    void fadeTo(float target, float duration);
    bool hitTest(std::int32_t x, std::int32_t y);
    // A placed block shows the hand.
    bool applyHoverCursor(xuiCursor* cursor);

    kelBlockPuzzleGame* game = nullptr;  // not owned
    xuiTexture* texNormal = nullptr;     // not owned
    xuiTexture* texOver = nullptr;
    xuiTexture* texDown = nullptr;
    xuiTexture* texShadow = nullptr;
    xuiImage* shadow = nullptr;  // an image of the level that follows the block; not owned
    std::int32_t motion = kelBlockMotion::Resting;
    std::int32_t look = kelBlockLook::Unplaced;
    std::int32_t snapStartX = 0, snapStartY = 0, snapTargetX = 0, snapTargetY = 0;
    float snapDuration = 0.0f;
    float fadeDuration = 0.0f;
    float elapsed = 0.0f;  // of the fade, and of the snap
    float fadeDelay = 0.0f;
    float alpha = 1.0f;
    float fadeTarget = 1.0f;
    float fadeStart = 1.0f;
    kelBlockLayout layout;
    std::int32_t gridId = kelBlockGrid::kEmpty;  // the board's name of it
};

}  // namespace kel
