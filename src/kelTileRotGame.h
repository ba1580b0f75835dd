// The tile-rotation game: a picture cut through a mask into a grid of
// tiles, each turned by a quarter, a half or three quarters; clicks turn a
// tile a quarter left or right, and a row or column standing upright is
// done and shows the picture. Its rules live in kelTileRotRules; this node
// cuts, turns and draws the tiles.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/xmlParser.h"
#include "engine/xuiContainer.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelApplicationLink.h"
#include "src/kelMiniGameLevel.h"
#include "src/kelNode.h"
#include "src/kelTilePicture.h"
#include "src/kelTileRotRules.h"

namespace kel {

class kelClock;
class kelScore;
class kelTileRotGameObject;
class kelTileRotGameObjects;
class kelXMLExtension;
class xuiImage;
class xuiSFX;
class xuiTexture;

class kelTileRotGame : public kelNode<xuiContainer>, public kelApplicationLink, public kelMiniGameLevel {
public:
    static constexpr float kPulseSeconds = 0.7f;
    static constexpr float kPulseLow = 0.3f;
    static constexpr float kPictureFadeSeconds = 1.5f;

    kelTileRotGame();
    ~kelTileRotGame() override;

    // Cuts and lays out the level's tiles over the picture "minigame_" + levelName.
    void setUp(const std::u16string& levelName);
    // Finishes the game as won (every tile done, or the skip): the picture
    // fades in and the level completes two seconds later.
    void solve();
    // Removes and deletes the tiles.
    void releaseTiles();

    // A new 32-bit texture of the rectangle's size holding the picture's
    // pixels where the mask region at (maskX, maskY) covers them.
    static std::unique_ptr<xuiTexture> cutMaskedTile(xuiTexture* picture, xuiTexture* mask, std::int32_t x,
                                                     std::int32_t y, std::int32_t w, std::int32_t h,
                                                     std::int32_t maskX, std::int32_t maskY);

    void update(float dt) override;
    bool handleEvent(const xuiEvent& event) override;

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    kelTileRotGameObjects* levelContainer() const;
    const kelTileRotRules& rules() const { return rules_; }
    kelTileRotGameObject* tileOn(std::int32_t cell) const { return tiles_[cell]; }
    std::int32_t tileCount() const { return static_cast<std::int32_t>(tiles_.size()); }

    // rand01 unless a test hands in its own.
    kelUnitRandomSource random;

    xuiContainer* objects = nullptr;
    xuiContainer* overlays = nullptr;
    xuiContainer* shadows = nullptr;
    xuiImage* selectionFrame = nullptr;
    xuiImage* backgroundOverlay = nullptr;
    xuiSFX* foundSound = nullptr;
    xuiSFX* clickedSound = nullptr;
    kelClock* clock = nullptr;
    kelScore* scoreKeeper = nullptr;
    kelTilePicture levelPicture;
    std::int32_t originX = 0, originY = 0;
    bool pulse = true;

private:
    // The end's pictures: every tile gone, the PDA's buttons off, the picture fading in.
    void showSolved();
    void finishTurn();

    kelTileRotRules rules_;
    std::vector<kelTileRotGameObject*> tiles_;  // by cell; owned by "objects"
};

}  // namespace kel
