#include "src/kelPickingTraversal.h"

#include <iterator>

#include "engine/xuiButton.h"
#include "engine/xuiCheckbox.h"
#include "engine/xuiImage.h"
#include "engine/xuiSlider.h"
#include "engine/xuiTexture.h"
#include "src/kelJigSawGamePiece.h"
#include "src/kelNodeTypes.h"

namespace kel {

namespace {

template <class T>
T* as(xuiControl* node) {
    return dynamic_cast<T*>(node);
}

// The rectangle test (first: most pictures of a scene lie away from the
// pointer), then the node's own test of the pixel under the point.
template <class T, class Opaque>
xuiControl* hitInside(xuiControl* node, std::int32_t x, std::int32_t y, Opaque opaque) {
    const xuiRect r = node->getRect(false);
    if (!r.contains(x, y)) return nullptr;
    T* typed = as<T>(node);
    if (!typed) return nullptr;
    return opaque(*typed, r) ? node : nullptr;
}

}  // namespace

bool kelPickingTraversal::opaqueAt(const xuiTexture* texture, const xuiRect& r, std::int32_t x, std::int32_t y) {
    return texture && texture->pixelAlpha(x - r.x, y - r.y) > 0;
}

xuiControl* kelPickingTraversal::visitNode(xuiNode* node, std::int32_t x, std::int32_t y, std::int32_t depth) {
    if (node == nullptr || !node->hasFlags(xuiNodeFlags::Traverse | xuiNodeFlags::Render) || !withinDepth(depth))
        return xuiPickingTraversal::visitNode(node, x, y, depth);
    // A class answers for its bases too, so the order decides.
    using Hit = xuiControl* (kelPickingTraversal::*)(xuiControl*, std::int32_t, std::int32_t);
    static constexpr struct {
        std::int32_t type;
        Hit hit;
    } kTests[] = {
        {kelNodeType::JigSawGamePiece, &kelPickingTraversal::hitJigsawPiece},
        {kelNodeType::SimonSaysGameObject, &kelPickingTraversal::hitSimonSaysObject},
        {kelNodeType::FinalPuzzleObject, &kelPickingTraversal::hitFinalPuzzleObject},
        {xuiNodeType::Image, &kelPickingTraversal::hitImage},
        {xuiNodeType::Button, &kelPickingTraversal::hitButton},
        {xuiNodeType::Checkbox, &kelPickingTraversal::hitCheckbox},
        {xuiNodeType::Slider, &kelPickingTraversal::hitSlider},
    };
    constexpr std::uint8_t kTestCount = std::size(kTests);
    constexpr std::uint8_t kTransparent = kTestCount + 1, kOther = kTestCount + 2;
    // The answers depend on the node's class and type alone: asked once per node.
    std::uint8_t kind = node->pickKind();
    if (kind == 0) {
        kind = kOther;
        for (std::uint8_t i = 0; i < kTestCount; ++i) {
            if (node->isA(kTests[i].type)) {
                kind = i + 1;
                break;
            }
        }
        // Transparent to the pointer, children included.
        if (kind == kOther && (node->isA(kelNodeType::EyeSpyPlaylist) || node->isA(kelNodeType::FloatingPoints)))
            kind = kTransparent;
        node->setPickKind(kind);
    }
    if (kind <= kTestCount) {
        xuiControl* control = xuiControl::fromNode(node);
        return control ? (this->*kTests[kind - 1].hit)(control, x, y) : nullptr;
    }
    if (kind == kTransparent) return nullptr;
    return xuiPickingTraversal::visitNode(node, x, y, depth);
}

xuiControl* kelPickingTraversal::hitRectangle(xuiControl* node, std::int32_t x, std::int32_t y) {
    return node->getRect(false).contains(x, y) ? node : nullptr;
}

xuiControl* kelPickingTraversal::hitButton(xuiControl* node, std::int32_t x, std::int32_t y) {
    return hitRectangle(node, x, y);
}

// The whole texture from its corner, whatever frame is shown.
xuiControl* kelPickingTraversal::hitImage(xuiControl* node, std::int32_t x, std::int32_t y) {
    return hitInside<xuiImage>(node, x, y,
                               [&](xuiImage& image, const xuiRect& r) { return opaqueAt(image.getTexture(), r, x, y); });
}

xuiControl* kelPickingTraversal::hitCheckbox(xuiControl* node, std::int32_t x, std::int32_t y) {
    return hitInside<xuiCheckbox>(node, x, y, [&](xuiCheckbox& box, const xuiRect& r) {
        const std::int32_t state = box.getState();
        return state >= 0 && state < xuiCheckboxState::Count && opaqueAt(box.textures[state], r, x, y);
    });
}

// The bar, else the resting knob, both from the slider's own corner.
xuiControl* kelPickingTraversal::hitSlider(xuiControl* node, std::int32_t x, std::int32_t y) {
    return hitInside<xuiSlider>(node, x, y, [&](xuiSlider& slider, const xuiRect& r) {
        return opaqueAt(slider.getBarTexture(), r, x, y) || opaqueAt(slider.getKnobTexture(0), r, x, y);
    });
}

// A jigsaw piece is picked only while it lies still in the tray; the game
// takes the pieces on the board itself.
xuiControl* kelPickingTraversal::hitJigsawPiece(xuiControl* node, std::int32_t x, std::int32_t y) {
    auto* piece = dynamic_cast<kelJigSawGamePiece*>(node);
    if (!piece || !piece->inTray) return nullptr;
    switch (piece->state()) {
    case kelJigSawPieceState::Dragged: case kelJigSawPieceState::Rotating: case kelJigSawPieceState::Shrinking:
    case kelJigSawPieceState::Placed: return nullptr;
    default: break;
    }
    return piece->hitTest(false, x, y) ? node : nullptr;
}

// The finale objects have no pickable states of their own yet: they are hit
// as the pictures they are, rectangle first, then an opaque pixel.
xuiControl* kelPickingTraversal::hitSimonSaysObject(xuiControl* node, std::int32_t x, std::int32_t y) {
    auto* image = as<xuiImage>(node);
    return image && image->hitTest(false, x, y) ? node : nullptr;
}

// Without a picture the rectangle alone decides.
xuiControl* kelPickingTraversal::hitFinalPuzzleObject(xuiControl* node, std::int32_t x, std::int32_t y) {
    return hitInside<xuiImage>(node, x, y, [&](xuiImage& image, const xuiRect& r) {
        return !image.getTexture() || opaqueAt(image.getTexture(), r, x, y);
    });
}

}  // namespace kel
