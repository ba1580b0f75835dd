// The game's hit test: the toolkit's picking walk, except that pictures are
// hit only where they are opaque, a few game pieces answer with their own
// tests, and the object list and floating texts are never hit.
#pragma once

#include <cstdint>

#include "engine/xuiPickingTraversal.h"

namespace kel {

class xuiControl;
class xuiNode;
struct xuiRect;
class xuiTexture;

class kelPickingTraversal : public xuiPickingTraversal {
public:
    explicit kelPickingTraversal(std::int32_t depthLimit = -1) : xuiPickingTraversal(depthLimit) {}

    xuiControl* visitNode(xuiNode* node, std::int32_t x, std::int32_t y, std::int32_t depth) override;

    // Each answers the node when the point (in the node's parent's space)
    // hits it, else null.
    virtual xuiControl* hitButton(xuiControl* node, std::int32_t x, std::int32_t y);
    virtual xuiControl* hitCheckbox(xuiControl* node, std::int32_t x, std::int32_t y);
    virtual xuiControl* hitImage(xuiControl* node, std::int32_t x, std::int32_t y);
    virtual xuiControl* hitSlider(xuiControl* node, std::int32_t x, std::int32_t y);
    virtual xuiControl* hitRectangle(xuiControl* node, std::int32_t x, std::int32_t y);
    virtual xuiControl* hitFinalPuzzleObject(xuiControl* node, std::int32_t x, std::int32_t y);
    virtual xuiControl* hitJigsawPiece(xuiControl* node, std::int32_t x, std::int32_t y);
    virtual xuiControl* hitSimonSaysObject(xuiControl* node, std::int32_t x, std::int32_t y);

    // The pixel of texture at the point's offset from r's corner is not
    // fully transparent; false without a texture.
    static bool opaqueAt(const xuiTexture* texture, const xuiRect& r, std::int32_t x, std::int32_t y);
};

}  // namespace kel
