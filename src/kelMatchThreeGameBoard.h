// The board of one match-three level: its cells, items, power-ups and
// blasts. The rules live in kelMatchThreeRules; the board mirrors them in
// its pictures.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/xmlParser.h"
#include "engine/xuiContainer.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelMatchThreeRules.h"
#include "src/kelNode.h"

namespace kel {

class kelXMLExtension;
class kelMatchThreeGame;
class kelMatchThreeGameItem;
class kelMatchThreeGameTile;
class kelScore;
class xuiImage;
class xuiSFX;
class xuiTexture;

class kelMatchThreeGameBoard : public kelNode<xuiContainer>, private kelMatchThreeView {
public:
    // The largest grid a level may ask for, each way.
    static constexpr std::int32_t kMaxSide = 64;
    // Where a level may put its grid and how big its tiles may be: enough
    // for any screen, small enough that no position sum overflows.
    static constexpr std::int32_t kMaxOffset = 1 << 16;
    static constexpr std::int32_t kMaxTile = 4096;

    kelMatchThreeGameBoard();
    ~kelMatchThreeGameBoard() override;

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    void update(float dt) override;

    // A new grid of holes; binds the blast templates and the containers.
    void setUp();
    // Enters a cell at its row and column; throws for one outside the grid.
    void enterCell(kelMatchThreeGameTile* cell);
    // The cell, or null for a hole; throws outside the grid or before setUp.
    kelMatchThreeGameTile* cellAt(std::int32_t col, std::int32_t row) const;
    kelMatchThreeGameTile* cellOf(std::int32_t index) const;
    std::int32_t indexOf(const kelMatchThreeGameTile* cell) const;
    // The level's first items.
    void fill(bool tutorial);
    // The game's swap of two neighbouring cells' items and power-ups.
    void swap(kelMatchThreeGameTile* a, kelMatchThreeGameTile* b);
    bool swapMakesLine(kelMatchThreeGameTile* a, kelMatchThreeGameTile* b) const;
    void createPowerUpsAfterSwap(kelMatchThreeGameTile* a, kelMatchThreeGameTile* b);
    void resolveMatches() { rules_.resolveMatches(); }
    bool hasNoMoves() { return rules_.hasNoMoves(); }
    void showHint();
    void shuffle() { rules_.shuffle(); }
    bool countClearedTiles(std::int32_t n) const { return rules_.countClearedTiles(n); }
    // Cells of the grid that are entered (the win needs them all cleared).
    std::int32_t cellCount() const;
    bool removeFinishedBlasts() { return rules_.removeFinishedBlasts(); }
    void startTutorialHint(kelMatchThreeGameTile*& a, kelMatchThreeGameTile*& b);
    void stopTutorialHint() { rules_.stopTutorialHint(); }
    void pointBetween(kelMatchThreeGameTile* a, kelMatchThreeGameTile* b, std::int32_t& x, std::int32_t& y) const;
    // The power-up pictures taken off the board (the level's end).
    void dropPowerUpPictures();
    // Lets go of the level's items, power-up pictures and cells.
    void clear();

    std::int32_t state() const { return rules_.state; }
    void setState(std::int32_t state) { rules_.state = state; }
    kelMatchThreeRules& rules() { return rules_; }
    const std::vector<kelMatchThreeGameItem*>& items() const { return itemList_; }
    std::int32_t playingBlasts() const { return static_cast<std::int32_t>(blasts_.size()); }

    kelMatchThreeGame* game = nullptr;
    kelScore* scoreKeeper = nullptr;
    xuiSFX* sounds[4] = {nullptr, nullptr, nullptr, nullptr};  // drop-in, match, power-up, bomb
    std::int32_t rows = 0;
    std::int32_t cols = 0;
    std::int32_t tilex = 0;
    std::int32_t tiley = 0;
    std::int32_t powerupsizew = 0;
    std::int32_t powerupsizeh = 0;
    xuiTexture* normal = nullptr;
    xuiTexture* cleared = nullptr;
    xuiTexture* clearedover = nullptr;
    xuiTexture* powerUpTextures[3] = {nullptr, nullptr, nullptr};  // vertical, horizontal, both

private:
    struct Blast {
        std::int32_t id;
        xuiImage* copy;  // a child of its template's parent
    };

    // The view of the rules.
    void itemCreated(std::int32_t cell, std::int32_t kind, bool dropIn) override;
    void itemFalls(std::int32_t from, std::int32_t to) override;
    void itemsSwapped(std::int32_t a, std::int32_t b) override;
    void itemScaleOut(std::int32_t cell, bool quick) override;
    void itemArmed(std::int32_t cell, bool armed) override;
    void itemDeleted(std::int32_t cell) override;
    void itemHint(std::int32_t cell) override;
    void itemPulse(std::int32_t cell, bool on) override;
    void powerUpChanged(std::int32_t cell) override;
    void backgroundCleared(std::int32_t cell, bool first) override;
    void backgroundSwept(std::int32_t cell) override;
    void playSound(std::int32_t sound) override;
    void score(std::int32_t x, std::int32_t y, std::int32_t run, std::int32_t cleared, std::int32_t cascades) override;
    void itemsReordered() override;
    std::int32_t startBlast(std::int32_t cell, std::int32_t direction, std::int32_t& frames) override;
    std::int32_t blastFrame(std::int32_t blast) const override;
    bool removeFinishedBlasts(std::vector<std::int32_t>& gone) override;
    bool itemSettled(std::int32_t cell) const override;
    bool itemGone(std::int32_t cell) const override;
    bool itemClearRequested(std::int32_t cell) const override;
    bool itemFalling(std::int32_t cell) const override;
    bool continueCascade() override;
    void cascadeStep() override;
    void noMoreMoves() override;
    void fadeBackgroundPictures() override;
    bool backgroundPicturesFaded() const override;

    kelMatchThreeGameItem* itemOf(std::int32_t cell) const;
    void deleteItem(kelMatchThreeGameItem* item);
    void deleteBlast(const Blast& blast);
    xuiImage* cloneBlastAnimation(xuiImage* blastTemplate);

    kelMatchThreeRules rules_;
    bool initialized_ = false;
    std::vector<kelMatchThreeGameTile*> cells_;
    std::vector<kelMatchThreeGameItem*> itemList_;  // owned by the items layer, in drawing order
    std::vector<Blast> blasts_;
    std::int32_t nextBlastId_ = 0;
    xuiContainer* itemsLayer_ = nullptr;
    xuiContainer* itemTypes_ = nullptr;
    xuiContainer* backgroundTiles_ = nullptr;
    xuiContainer* powerUps_ = nullptr;
    xuiImage* templates_[4] = {nullptr, nullptr, nullptr, nullptr};  // up, down, left, right
};

}  // namespace kel
