// The rules of the sliding blocks without any node: which block stands on
// which cell, how far a drag may move a block before it meets an edge or a
// neighbour, where a released block snaps to, and what a level must hold.
// Blocks are named by their index in the board's block list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kel {

struct kelBlockOrientation {
    enum : std::int32_t { Vertical = 0, Horizontal = 1, Unknown = -1 };
};

struct kelBlockLayout {
    std::int32_t row = 0;
    std::int32_t col = 0;
    std::int32_t length = 0;
    std::int32_t orientation = kelBlockOrientation::Vertical;
    bool key = false;
};

// The board's measures: cell size and count, and the game's offsets.
struct kelBlockGeometry {
    std::int32_t xoff = 0;
    std::int32_t yoff = 0;
    std::int32_t blockWidth = 0;
    std::int32_t blockHeight = 0;
    std::int32_t rows = 0;
    std::int32_t cols = 0;
};

class kelBlockGrid {
public:
    static constexpr std::int32_t kEmpty = -1;
    static constexpr std::int32_t kMaxSide = 64;
    static constexpr std::int32_t kMaxCell = 4096;      // pixels a cell may have each way
    static constexpr std::int32_t kMaxOffset = 1 << 16;  // how far from the screen the board may lie

    // Every block written into the cells it covers; cells outside are skipped.
    void build(std::int32_t rows, std::int32_t cols, const std::vector<kelBlockLayout>& blocks);
    bool built() const { return built_; }
    std::int32_t rows() const { return rows_; }
    std::int32_t cols() const { return cols_; }
    // The block on the cell, or kEmpty (also outside the board).
    std::int32_t at(std::int32_t col, std::int32_t row) const;
    // The cell for writing: throws "subscript out of bounds" outside the
    // board and "board has not been initialized" before build.
    std::int32_t& ref(std::int32_t col, std::int32_t row);
    // Empties the block's cells, then writes it at (row, col); the key block
    // may stand past the right edge, where nothing is written.
    void move(std::int32_t id, kelBlockLayout& block, std::int32_t row, std::int32_t col);

private:
    void write(std::int32_t id, const kelBlockLayout& block, std::int32_t value);

    std::vector<std::int32_t> cells_;
    std::int32_t rows_ = 0;
    std::int32_t cols_ = 0;
    bool built_ = false;
};

struct kelBlockDrag {
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    bool keyOut = false;  // the key block stood at or past the right edge: the puzzle is solved
};

// The move a drag of (dx, dy) may make of block id standing at (x, y).
kelBlockDrag kelBlockDragLimit(const kelBlockGeometry& g, const kelBlockGrid& grid, std::int32_t id,
                               const kelBlockLayout& block, std::int32_t x, std::int32_t y, std::int32_t dx,
                               std::int32_t dy);

// A cell position as a real number to its index: up when the fraction is over
// one half, down otherwise (exactly one half goes down).
std::int32_t kelBlockSnapIndex(double position);

// What is wrong with a level's blocks, or empty when nothing is: a size of
// the board out of range, a block of no length or unknown direction, one
// outside the board or on another, no key block.
std::u16string kelBlockLevelProblem(const kelBlockGeometry& g, const std::vector<kelBlockLayout>& blocks);

}  // namespace kel
