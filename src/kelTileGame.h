// The tile-swap game: a picture cut into a grid of tiles, shuffled; two
// tiles chosen in turn change places, and a tile on its own cell vanishes so
// the picture shows there. Its rules live in kelTileSwapRules; this node
// makes the tiles, moves them and draws the frames.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/xmlParser.h"
#include "engine/xuiContainer.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelApplicationLink.h"
#include "src/kelHintTarget.h"
#include "src/kelMiniGameLevel.h"
#include "src/kelNode.h"
#include "src/kelTilePicture.h"
#include "src/kelTileSwapRules.h"

namespace kel {

class kelClock;
class kelScore;
class kelTileGameObject;
class kelTileGameObjects;
class kelXMLExtension;
class xuiImage;
class xuiSFX;

class kelTileGame : public kelNode<xuiContainer>,
                    public kelApplicationLink,
                    public kelMiniGameLevel,
                    public kelHintTarget {
public:
    static constexpr float kPulseSeconds = 0.7f;
    static constexpr float kPulseLow = 0.3f;
    static constexpr float kBlinkSeconds = 0.25f;
    static constexpr float kPictureFadeSeconds = 1.5f;

    kelTileGame();
    ~kelTileGame() override;

    // Builds, shuffles and lays out the level's tiles over the picture
    // "minigame_" + levelName.
    void setUp(const std::u16string& levelName);
    // Finishes the game as won (the last tile home, or the skip): the picture
    // fades in and the level completes two seconds later.
    void solve();
    // Removes and deletes the tiles.
    void releaseTiles();
    // Two tiles blink: a misplaced one and the one on its home. A hint asked
    // during a swap shows once the swap has ended; the penalty is charged
    // only when a hint shows.
    void showHint() override;

    void update(float dt) override;
    bool handleEvent(const xuiEvent& event) override;

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    kelTileGameObjects* levelContainer() const;
    const kelTileSwapRules& rules() const { return rules_; }
    kelTileGameObject* tileOn(std::int32_t cell) const { return tiles_[cell]; }
    std::int32_t tileCount() const { return static_cast<std::int32_t>(tiles_.size()); }

    // The runtime's generator unless a test hands in its own.
    kelRandomSource random;

    xuiContainer* objects = nullptr;
    xuiContainer* overlays = nullptr;
    xuiImage* selectionFrame = nullptr;
    xuiImage* chosenMarker = nullptr;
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
    void startSwap();
    void finishSwap();
    void beginHint();
    void endHint();
    void raise(kelTileGameObject* tile);
    void lower(kelTileGameObject* tile);
    void placeFrame(xuiImage* frame, std::int32_t cell);

    kelTileSwapRules rules_;
    std::vector<kelTileGameObject*> tiles_;  // by cell; owned by their containers
};

}  // namespace kel
