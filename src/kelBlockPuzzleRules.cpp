/*
 * Keeps the board as a grid of block ids and works out in plain numbers what a move may do.
 * kelBlockLevelProblem checks a level's layouts, build writes them into cells, kelBlockDragLimit
 * shortens a drag at edges and neighbours, kelBlockSnapIndex rounds a position to a cell, and move
 * records a block's new place. Drags are in pixels and the grid in cells, so kelBlockDragLimit
 * converts between them and relies on the grid being current.
 */
#include "src/kelBlockPuzzleRules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/Exception.h"
#include "src/kelErrorSites.h"

namespace kel {

namespace {

std::u16string number(std::int32_t n) {
    const std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
}

}  // namespace

void kelBlockGrid::build(std::int32_t rows, std::int32_t cols, const std::vector<kelBlockLayout>& blocks) {
    // Clamping both sides to 0..64 keeps the product at 4096 or less, and a negative size gives an
    // empty grid.
    rows_ = std::clamp(rows, 0, kMaxSide);
    cols_ = std::clamp(cols, 0, kMaxSide);
    cells_.assign(static_cast<std::size_t>(rows_ * cols_), kEmpty);
    built_ = true;
    for (std::size_t i = 0; i < blocks.size(); ++i) write(static_cast<std::int32_t>(i), blocks[i], static_cast<std::int32_t>(i));
}

std::int32_t kelBlockGrid::at(std::int32_t col, std::int32_t row) const {
    if (!built_ || row < 0 || col < 0 || row >= rows_ || col >= cols_) return kEmpty;
    return cells_[static_cast<std::size_t>(row * cols_ + col)];
}

std::int32_t& kelBlockGrid::ref(std::int32_t col, std::int32_t row) {
    if (!built_) throw ArgumentException(site::BlockBoardUninit);
    if (row < 0 || col < 0 || row >= rows_ || col >= cols_) throw ArgumentException(site::BlockBoardBounds);
    return cells_[static_cast<std::size_t>(row * cols_ + col)];
}

void kelBlockGrid::write(std::int32_t id, const kelBlockLayout& block, std::int32_t value) {
    const bool vertical = block.orientation == kelBlockOrientation::Vertical;
    const std::int32_t length = std::clamp(block.length, 0, kMaxSide);
    for (std::int32_t i = 0; i < length; ++i) {
        const std::int32_t r = block.row + (vertical ? i : 0);
        const std::int32_t c = block.col + (vertical ? 0 : i);
        // Lets a block hang over an edge. Before build rows_ and cols_ are 0, so each cell is
        // skipped and ref does not throw.
        if (r < 0 || c < 0 || r >= rows_ || c >= cols_) continue;
        std::int32_t& cell = ref(c, r);
        // Clearing empties only cells that still hold this id, so a cell another block has since
        // taken keeps its owner. When writing, the last block wins.
        if (value != kEmpty || cell == id) cell = value;
    }
}

void kelBlockGrid::move(std::int32_t id, kelBlockLayout& block, std::int32_t row, std::int32_t col) {
    // Must run while block still has its old row and col; once they change, the cells it left
    // can't be found and would stay taken.
    write(id, block, kEmpty);
    block.row = row;
    block.col = col;
    write(id, block, id);
}

// Only the part of the drag along the block's direction is tested against edges and neighbours;
// the other part is merely held to half a cell. Without a built grid the drag comes back as asked.
kelBlockDrag kelBlockDragLimit(const kelBlockGeometry& g, const kelBlockGrid& grid, std::int32_t id,
                               const kelBlockLayout& block, std::int32_t x, std::int32_t y, std::int32_t dx,
                               std::int32_t dy) {
    kelBlockDrag out{dx, dy, false};
    if (!grid.built()) return out;
    const auto halfW = static_cast<std::int32_t>(g.blockWidth * 0.5);
    const auto halfH = static_cast<std::int32_t>(g.blockHeight * 0.5);
    // With at most half a cell per call the leading edge enters no more than one new cell, so
    // testing a single cell is enough.
    dx = std::clamp(dx, -halfW, halfW);
    dy = std::clamp(dy, -halfH, halfH);
    out.dx = dx;
    out.dy = dy;
    const std::int32_t right = g.xoff + g.cols * g.blockWidth;
    const std::int32_t bottom = g.yoff + g.rows * g.blockHeight;
    auto other = [&](std::int32_t c, std::int32_t r) {
        const std::int32_t held = grid.at(c, r);
        return held != kelBlockGrid::kEmpty && held != id;
    };
    if (block.orientation == kelBlockOrientation::Vertical) {
        const std::int32_t length = block.length * g.blockHeight;
        if (y + dy < g.yoff) {
            out.dy = g.yoff - y;
            return out;
        }
        if (y + dy + length > bottom) {
            out.dy = bottom - length - y;
            return out;
        }
        if (g.blockHeight <= 0) return out;
        // The leading edge after the drag, measured from the board's top: the bottom edge going
        // down, else the top edge. With cells of 40, yoff 0, y 0, length 80 and dy 15 it is 95, so
        // r is 2; if another block holds that row, dy becomes 80 - 0 - 80 = 0.
        const std::int32_t probe = y + dy - g.yoff + (dy > 0 ? length : 0);
        const std::int32_t r = probe / g.blockHeight;
        if (r < g.rows && other(block.col, r))
            out.dy = dy > 0 ? r * g.blockHeight - y - length + g.yoff : (r + 1) * g.blockHeight - y + g.yoff;
        return out;
    }
    const std::int32_t length = block.length * g.blockWidth;
    if (x + dx < g.xoff) {
        out.dx = g.xoff - x;
        return out;
    }
    if (block.key) {
        // The key block is not stopped at the right edge, and x is tested before this drag is
        // added: with right at 240, a block at 235 dragged by 10 is out only when a later call
        // finds it at 240 or beyond.
        if (x >= right) {
            out.keyOut = true;
            return out;
        }
    } else if (x + dx + length > right) {
        out.dx = right - length - x;
        return out;
    }
    if (g.blockWidth <= 0) return out;
    const std::int32_t probe = x + dx - g.xoff + (dx > 0 ? length : 0);
    const std::int32_t c = probe / g.blockWidth;
    // Past the right edge the grid answers kEmpty, so a key block on its way out meets no
    // neighbour there. Going left, x 80, dx -10, xoff 0 and cells of 40 give c 1, and an occupied
    // cell makes dx 0.
    if (other(c, block.row))
        out.dx = dx > 0 ? c * g.blockWidth - x - length + g.xoff : (c + 1) * g.blockWidth - x + g.xoff;
    return out;
}

std::int32_t kelBlockSnapIndex(double position) {
    const double down = std::floor(position);
    // floor also serves negative positions: -0.4 has floor -1 and fraction 0.6, which gives 0,
    // while 2.5 gives 2 and 2.6 gives 3.
    return static_cast<std::int32_t>(position - down > 0.5 ? down + 1.0 : down);
}

std::u16string kelBlockLevelProblem(const kelBlockGeometry& g, const std::vector<kelBlockLayout>& blocks) {
    if (g.rows < 1 || g.cols < 1 || g.rows > kelBlockGrid::kMaxSide || g.cols > kelBlockGrid::kMaxSide)
        return u"the board must have 1 to 64 rows and columns";
    if (g.blockWidth < 1 || g.blockHeight < 1) return u"the board's cells must have a size";
    // Far enough for any screen, near enough that no block's place overflows.
    if (g.blockWidth > kelBlockGrid::kMaxCell || g.blockHeight > kelBlockGrid::kMaxCell)
        return u"the board's cells must be at most 4096 pixels";
    if (std::abs(std::int64_t{g.xoff}) > kelBlockGrid::kMaxOffset || std::abs(std::int64_t{g.yoff}) > kelBlockGrid::kMaxOffset)
        return u"the board must lie within 65536 pixels of the screen";
    std::vector<std::int32_t> cells(static_cast<std::size_t>(g.rows * g.cols), kelBlockGrid::kEmpty);
    bool key = false;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const kelBlockLayout& b = blocks[i];
        const std::u16string name = u"block " + number(static_cast<std::int32_t>(i) + 1);
        if (b.orientation != kelBlockOrientation::Vertical && b.orientation != kelBlockOrientation::Horizontal)
            return name + u": blockdir must be vertical or horizontal";
        const bool vertical = b.orientation == kelBlockOrientation::Vertical;
        if (b.length < 1 || b.length > kelBlockGrid::kMaxSide) return name + u": numblocks must be 1 or more";
        // Summed in 64 bits so that a huge row or col cannot wrap round and pass. After this test
        // each index in the loop below lies inside cells.
        if (b.row < 0 || b.col < 0 || std::int64_t{b.row} + (vertical ? b.length : 1) > g.rows ||
            std::int64_t{b.col} + (vertical ? 1 : b.length) > g.cols)
            return name + u": lies outside the board";
        for (std::int32_t k = 0; k < b.length; ++k) {
            std::int32_t& cell = cells[static_cast<std::size_t>((b.row + (vertical ? k : 0)) * g.cols + b.col +
                                                                (vertical ? 0 : k))];
            // Messages count from 1: the third block meeting a cell held by index 0 reads "block
            // 3: lies on block 1".
            if (cell != kelBlockGrid::kEmpty) return name + u": lies on block " + number(cell + 1);
            cell = static_cast<std::int32_t>(i);
        }
        key = key || b.key;
    }
    if (!key) return u"no key block";
    return {};
}

}  // namespace kel
