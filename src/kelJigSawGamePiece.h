// One jigsaw piece: its own texture cut from the level's picture, turned in
// quarter turns, scaled in the tray, dragged, flown home or back, with its
// shadows, emboss layer and highlight.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/xmlParser.h"
#include "engine/xuiImage.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelJigSawRules.h"
#include "src/kelNode.h"

namespace kel {

class kelJigSawGame;
class kelJigSawGameScrollBox;
class kelJigSawImageInfo;
class kelXMLExtension;
class xuiContainer;
class xuiCursor;
class xuiTexture;

class kelJigSawGamePiece : public kelNode<xuiImage> {
public:
    explicit kelJigSawGamePiece(std::int32_t type);
    ~kelJigSawGamePiece() override;

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    void update(float dt) override;
    void render(xuiRenderContext& context) override;

    // Out of "pieces" into "completed" at home (fixed pieces at the start).
    virtual void placeAtHome();
    // Taken out of its container to follow the pointer, or put back; a
    // released piece may fly back to its scatter position.
    virtual void setDragged(bool taken, bool flyBack);
    // The angle in degrees, and everything drawn from it.
    virtual void setRotation(float degrees);
    // The shadows at the piece's scale and angle.
    virtual void syncShadowScale();

    using xuiImage::setScale;
    void setScale(float scale);
    void rebuildEmbossTexture();
    void startRotation(float target, float duration);
    bool fitsHome() const;
    // The piece and its shadows to (x, y).
    void moveTo(std::int32_t x, std::int32_t y);
    void moveShadows(std::int32_t x, std::int32_t y);
    // A correct drop: from the game container into "completed".
    void lockAtHome(xuiContainer* completed);
    // The end of the solve's flight.
    void placeAfterFlight(xuiContainer* completed);
    // Out of the tray back into the container it was taken from.
    void returnToOrigin(kelJigSawGameScrollBox* tray);
    // The hand over a loose piece in the tray.
    bool updateTrayCursor(xuiCursor* cursor);
    // Fades the piece (and its emboss and shadow) to alpha over seconds.
    void fadeAlphaTo(float target, float seconds);

    // The cut texture becomes the piece's own picture; pixels, when given,
    // are the memory it was made over, kept as long as it lives.
    void setCutTexture(std::unique_ptr<xuiTexture> texture, std::unique_ptr<std::uint32_t[]> pixels = nullptr);
    xuiTexture* cutTexture() const { return cut_.get(); }
    // The picture drawn now: the rotated or scaled one, else the texture.
    xuiTexture* displayedTexture() const;
    // Its rectangle holds the point on a non-transparent pixel of that picture.
    bool hitsPixel(std::int32_t x, std::int32_t y) const;
    std::int32_t state() const { return motion.state; }
    bool isTurnedOrScaled() const;

    kelJigSawPieceMotion motion;  // state, angle, scale, home, scatter and flights
    std::int32_t shadowSelector = 0;
    bool inTray = false;
    std::u16string imageInfoId;
    kelJigSawImageInfo* info = nullptr;
    xuiTexture* highlight = nullptr;
    xuiTexture* emboss = nullptr;
    xuiTexture* shadowTextures[4] = {};
    xuiImage* shadow = nullptr;
    xuiImage* shadow2 = nullptr;
    kelJigSawGame* owner = nullptr;
    xuiContainer* savedParent = nullptr;
    std::int32_t savedIndices[3] = {-1, -1, -1};  // piece, shadow, second shadow
    float fadeStart = 1.0f;

protected:
    // The alpha fade of this frame; true while it ran.
    bool stepFade(float dt);
    // The node out of its parent, then appended to (or at index in) to; a
    // node that cannot go there goes back where it was, never lost.
    static void moveNode(xuiControl* node, xuiContainer* to, std::int32_t index = -2);
    void applyMotion(const kelJigSawPieceMotion::Step& step);
    // The placing common to the three ways home.
    void finishPlacing(xuiContainer* completed);

    std::unique_ptr<xuiTexture> transformedEmboss_;

private:
    std::unique_ptr<std::uint32_t[]> cutPixels_;  // declared first: it outlives the texture over it
    std::unique_ptr<xuiTexture> cut_;
};

}  // namespace kel
