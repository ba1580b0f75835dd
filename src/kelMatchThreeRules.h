// The rules of a match-three board as plain data: the grid with its holes,
// runs, the fill without ready lines, moves and hints, power-ups and blasts,
// the resolution of a move with its scoring walk, gravity, refill, cascades
// and the board's states. The board node drives it and mirrors what it says
// through a view; tests drive it with a view of their own.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kel {

struct kelMatchThreePowerUp {
    enum : std::int32_t { Vertical = 0, Horizontal = 1, Both = 2, None = 4 };
};

struct kelMatchThreeBackground {
    enum : std::int32_t { Normal = 0, Cleared = 1, Gone = 3 };
};

struct kelMatchThreeMark {
    enum : std::uint32_t { Line = 2, Blast = 4, NewlyCleared = 0x10 };
};

struct kelMatchThreeBoardState {
    enum : std::int32_t {
        Idle = 0,
        Settling = 1,
        Clearing = 2,
        Cascading = 3,
        Sweeping = 4,
        SweepWaiting = 6,
        FadingBackground = 7,
        Finished = 8
    };
};

// The four blast directions, in the order of the board's templates.
struct kelMatchThreeBlastDir {
    enum : std::int32_t { Up = 0, Down = 1, Left = 2, Right = 3 };
};

// The board's sounds.
struct kelMatchThreeSound {
    enum : std::int32_t { DropIn = 0, Match = 1, PowerUp = 2, Bomb = 3 };
};

// What the rules ask of the pictures and what they tell them. Cells are
// given by their index row x cols + col.
class kelMatchThreeView {
public:
    virtual ~kelMatchThreeView() = default;

    // A new item of that kind in the cell; it drops in unless dropIn is false.
    virtual void itemCreated(std::int32_t cell, std::int32_t kind, bool dropIn) = 0;
    // The item of from falls into to (its power-up picture travels with it).
    virtual void itemFalls(std::int32_t from, std::int32_t to) = 0;
    // The items of a and b change places (the game's swap, 0.25 s).
    virtual void itemsSwapped(std::int32_t a, std::int32_t b) = 0;
    virtual void itemScaleOut(std::int32_t cell, bool quick) = 0;
    virtual void itemArmed(std::int32_t cell, bool armed) = 0;
    virtual void itemDeleted(std::int32_t cell) = 0;
    virtual void itemHint(std::int32_t cell) = 0;
    virtual void itemPulse(std::int32_t cell, bool on) = 0;
    // The cell's power-up kind changed (None hides its picture).
    virtual void powerUpChanged(std::int32_t cell) = 0;
    // The cell's background was cleared: shadow hidden when first, flash fades.
    virtual void backgroundCleared(std::int32_t cell, bool first) = 0;
    // The end sweep's quick fade of a cell.
    virtual void backgroundSwept(std::int32_t cell) = 0;
    virtual void playSound(std::int32_t sound) = 0;
    virtual void score(std::int32_t x, std::int32_t y, std::int32_t run, std::int32_t cleared,
                       std::int32_t cascades) = 0;
    virtual void itemsReordered() = 0;

    // A copy of the direction's template starts at the cell; its id, or -1
    // without a template. frames gets the copy's frame count.
    virtual std::int32_t startBlast(std::int32_t cell, std::int32_t direction, std::int32_t& frames) = 0;
    // The copy's current frame; -1 when it is gone.
    virtual std::int32_t blastFrame(std::int32_t blast) const = 0;
    // Deletes finished copies, newest first, up to one still playing;
    // true when none is left playing. gone gets the deleted ids.
    virtual bool removeFinishedBlasts(std::vector<std::int32_t>& gone) = 0;

    // The item of the cell is idle or showing its hint (settled).
    virtual bool itemSettled(std::int32_t cell) const = 0;
    // The item of the cell has shrunk away.
    virtual bool itemGone(std::int32_t cell) const = 0;
    // The item is about to shrink (asked by a blast, which passes it over).
    virtual bool itemClearRequested(std::int32_t cell) const = 0;
    // The item is falling (gravity takes only items that are not).
    virtual bool itemFalling(std::int32_t cell) const = 0;

    // The tutorial's hold after the first cascade; false holds the board.
    virtual bool continueCascade() = 0;
    // The fall acceleration grows by the cascade step.
    virtual void cascadeStep() = 0;
    virtual void noMoreMoves() = 0;
    // The end sweep's background pictures: start their fade, and whether all are faded.
    virtual void fadeBackgroundPictures() = 0;
    virtual bool backgroundPicturesFaded() const = 0;
};

class kelMatchThreeRules {
public:
    struct Cell {
        bool exists = false;
        bool hasItem = false;
        std::int32_t kind = -1;  // index among the kinds
        std::int32_t type = 0;   // the kind's number, compared by the runs
        bool armed = false;
        bool excluded = false;
        std::int32_t powerUp = kelMatchThreePowerUp::None;
        std::int32_t background = kelMatchThreeBackground::Normal;
        bool waitingBlast = false;
        std::int32_t blast = -1;
        std::int32_t blastFrame = -1;
        std::int32_t x = 0, y = 0, w = 0, h = 0;
        std::u16string name;
    };
    struct Kind {
        bool isKind = false;   // a child of "itemtypes" that is an item kind
        bool usable = false;   // it has all three pictures
        std::int32_t number = 0;
    };

    kelMatchThreeRules() = default;

    // A new grid of that size, every cell a hole. rows and cols must be >= 0.
    void setUp(std::int32_t rows, std::int32_t cols);
    // Makes (row, col) an existing cell with its rectangle; false outside the grid.
    bool addCell(std::int32_t row, std::int32_t col, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);

    std::int32_t rows() const { return rows_; }
    std::int32_t cols() const { return cols_; }
    bool inGrid(std::int32_t row, std::int32_t col) const {
        return row >= 0 && col >= 0 && row < rows_ && col < cols_;
    }
    std::int32_t index(std::int32_t row, std::int32_t col) const { return row * cols_ + col; }
    // The cell, or null for a hole or outside the grid.
    Cell* cellAt(std::int32_t row, std::int32_t col);
    const Cell* cellAt(std::int32_t row, std::int32_t col) const;
    Cell& cell(std::int32_t index) { return cells_[static_cast<std::size_t>(index)]; }
    const Cell& cell(std::int32_t index) const { return cells_[static_cast<std::size_t>(index)]; }
    std::int32_t cellCount() const { return static_cast<std::int32_t>(cells_.size()); }

    std::vector<Kind> kinds;
    // Which of the power-up pictures (vertical, horizontal, both) the board has.
    bool powerUpPictures[3] = {true, true, true};
    std::function<float()> random;  // 0..1, both ends possible
    kelMatchThreeView* view = nullptr;
    bool tutorial = false;
    bool hasGame = true;  // the board has a game: it scores and cascades
    std::int32_t tileW = 0, tileH = 0;
    std::int32_t cascadeCount = 0;
    std::int32_t state = kelMatchThreeBoardState::Idle;

    // Runs: the length minus one of the run an item of type would make
    // through (row, col); the cell itself is not examined.
    std::int32_t rowRunLength(std::int32_t row, std::int32_t type, std::int32_t col, bool admitPowerUps) const;
    std::int32_t columnRunLength(std::int32_t col, std::int32_t type, std::int32_t row, bool admitPowerUps) const;
    bool wouldMatch(std::int32_t row, std::int32_t col, std::int32_t type) const;

    // The neighbour of (row, col) that its item would make a line by moving
    // to, in the order left, right, above, below; -1 when none.
    std::int32_t findSwapFor(std::int32_t col, std::int32_t row);
    bool cellHasMove(std::int32_t row, std::int32_t col);
    bool hasNoMoves();
    // After the items of a and b changed places: does either lie in a line.
    bool swapMakesLine(std::int32_t a, std::int32_t b) const;
    // The game's swap: items and power-ups change places.
    void swapItems(std::int32_t a, std::int32_t b);

    // A kind drawn at random; -1 for none.
    std::int32_t randomItemType();
    // Whether a kind of number type fits the cell without making a line.
    bool fits(std::int32_t row, std::int32_t col, std::int32_t type) const;
    // Draws kinds until one fits; -1 when a draw gives none. With fewer kinds
    // than fit, the draws are bounded and the first fitting kind is taken,
    // else the last one drawn.
    std::int32_t drawFittingKind(std::int32_t row, std::int32_t col);
    void createItem(std::int32_t cell, std::int32_t kind);
    void fillRandom();
    void fillTutorial();
    void refillCell(std::int32_t row, std::int32_t col);
    // The level's first items; idle for the tutorial, settling otherwise.
    void fill();

    void applyGravity();
    void createPowerUps();
    void createPowerUpsAfterSwap(std::int32_t a, std::int32_t b);
    // One resolution step; clearing when it found lines.
    void resolveMatches();
    void clearCell(std::int32_t cell);
    void detonate(std::int32_t cell);
    void blastCell(std::int32_t row, std::int32_t col, std::int32_t blast, std::int32_t frame);
    void scoreRuns(std::uint32_t mask, std::int32_t& count);

    // The hint: true with the pair, false when the no-more-moves dialog was asked.
    bool showHint(std::int32_t& a, std::int32_t& b);
    void shuffle();
    // Existing cells whose background is cleared or gone, compared with n.
    bool countClearedTiles(std::int32_t n) const;
    std::int32_t clearedCount() const;
    bool removeFinishedBlasts();
    // The tutorial's pulsing pair (row 3, col 2) and (row 4, col 2).
    void startTutorialHint(std::int32_t& a, std::int32_t& b);
    void stopTutorialHint();
    // Where a help bubble points between two neighbouring cells.
    void pointBetween(std::int32_t a, std::int32_t b, std::int32_t& x, std::int32_t& y) const;
    bool isSettled() const;

    // Cells waiting for a blast clear themselves once it has reached them.
    void stepWaitingCells();
    // The board's state machine, once per frame.
    void update();
    // Every item and cell forgotten.
    void clear();

    std::uint32_t mark(std::int32_t cell) const;
    const std::map<std::u16string, std::int32_t>& clearSet() const { return clearSet_; }

private:
    void setPowerUp(std::int32_t cell, std::int32_t kind);
    void clearPowerUp(std::int32_t cell);
    void removeItem(std::int32_t cell);
    void releaseWaitingCell(std::int32_t cell);
    void endRun(std::int32_t& n, std::int32_t& count, std::int32_t x, std::int32_t y);

    std::int32_t rows_ = 0, cols_ = 0;
    std::vector<Cell> cells_;
    std::map<std::u16string, std::int32_t> clearSet_;
    std::map<std::u16string, std::uint32_t> marks_;
};

}  // namespace kel
