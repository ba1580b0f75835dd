// The sliding-blocks game: loads a level's board, drags the block under the
// pointer within its limits, snaps it on release, and completes when the key
// block leaves the board, with a check mark and the blocks fading out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/xmlParser.h"
#include "engine/xuiContainer.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelApplicationLink.h"
#include "src/kelMiniGameLevel.h"
#include "src/kelNode.h"

namespace kel {

class kelBlockPuzzleGameBlock;
class kelBlockPuzzleGameBoard;
class kelClock;
class kelScore;
class kelXMLExtension;
class xuiImage;
class xuiSFX;

struct kelBlockGameState {
    enum : std::int32_t { Idle = 0, Play = 2, Dragging = 3, Completing = 4, Closing = 5 };
};

class kelBlockPuzzleGame : public kelNode<xuiContainer>, public kelApplicationLink, public kelMiniGameLevel {
public:
    explicit kelBlockPuzzleGame(std::int32_t type);
    ~kelBlockPuzzleGame() override;

    // Shows the level's picture and sets the board up; rejects bad block data.
    void loadLevel(const std::u16string& levelName);
    virtual void onLevelReleased();
    // The puzzle is solved (also the skip).
    virtual void complete();
    virtual void checkKeyBlockOut(kelBlockPuzzleGameBlock* block);

    void update(float dt) override;
    bool handleEvent(const xuiEvent& event) override;

    void moveBlock(kelBlockPuzzleGameBlock* block, std::int32_t row, std::int32_t col);
    // The drag step of a block, limited, applied along its direction.
    void dragBlock(kelBlockPuzzleGameBlock* block, std::int32_t dx, std::int32_t dy);

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    kelBlockPuzzleGameBoard* board() const;
    const std::vector<kelBlockPuzzleGameBlock*>& blocks() const { return blocks_; }
    kelBlockPuzzleGameBlock* draggedBlock() const { return dragged_; }

    xuiSFX* clickSound = nullptr;      // not owned
    xuiSFX* completedSound = nullptr;  // not owned
    kelClock* clock = nullptr;         // kept for the level, not used
    kelScore* score = nullptr;         // kept for the level, not used
    std::int32_t xoff = 0;
    std::int32_t yoff = 0;
    std::int32_t state = kelBlockGameState::Idle;

protected:
    xuiImage* boardImage(std::u16string_view id) const;
    void runClosingSequence();

private:
    void showLevelImage(const std::u16string& levelName);
    // The point in the board's space.
    xuiPoint toBoard(std::int32_t x, std::int32_t y);

    // The board the blocks below belong to; another board (or none, once
    // the level is released) means they are gone.
    kelBlockPuzzleGameBoard* loadedBoard_ = nullptr;
    void forgetReleasedBlocks();
    xuiImage* levelImage_ = nullptr;
    float levelImageAlpha_ = 1.0f;
    kelBlockPuzzleGameBlock* dragged_ = nullptr;
    std::vector<kelBlockPuzzleGameBlock*> blocks_;  // owned by the board
    std::int32_t lastX_ = 0;
    std::int32_t lastY_ = 0;
};

}  // namespace kel
