/*
 * Checks the puzzle's rules as plain calculations on layouts, a grid and pixel positions, with no
 * game or nodes. The grid maps cells to block indexes, the drag limit reads it to cut a requested
 * step short, and the snap turns a pixel position back into a cell index. The level check stands
 * before all this and refuses data the other rules could not work with. Grid and layouts must
 * agree, so blocks are moved through the grid, which updates both.
 */
#include "src/kelBlockPuzzleRules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Exception.h"

namespace kel {
namespace {

constexpr std::int32_t V = kelBlockOrientation::Vertical;
constexpr std::int32_t H = kelBlockOrientation::Horizontal;

// A 6 by 6 board of 50-pixel cells at (10, 20):
//   row 2: key block at columns 0-1, vertical block at column 3 rows 1-3,
//   row 5: horizontal block at columns 3-5.
struct Board {
    kelBlockGeometry g{10, 20, 50, 50, 6, 6};
    std::vector<kelBlockLayout> blocks{{2, 0, 2, H, true}, {1, 3, 3, V, false}, {5, 3, 3, H, false}};
    // Cells hold indexes into blocks, so the order of that list must not change once the grid is
    // built.
    kelBlockGrid grid;
    Board() { grid.build(g.rows, g.cols, blocks); }
    // Derived from the layout on each call, so the result follows a block after grid.move has
    // changed its column.
    std::int32_t x(std::int32_t i) const { return g.xoff + g.blockWidth * blocks[i].col; }
    std::int32_t y(std::int32_t i) const { return g.yoff + g.blockHeight * blocks[i].row; }
    // px and py are the block's current pixel position, which may lie between cells, while the
    // grid still has it on its layout's cells. dx and dy are the step asked for.
    kelBlockDrag drag(std::int32_t i, std::int32_t px, std::int32_t py, std::int32_t dx, std::int32_t dy) const {
        return kelBlockDragLimit(g, grid, i, blocks[i], px, py, dx, dy);
    }
};

TEST(kelBlockPuzzleRules, TheGridHoldsEachBlockOnTheCellsItCovers) {
    Board b;
    EXPECT_EQ(b.grid.at(0, 2), 0);
    EXPECT_EQ(b.grid.at(1, 2), 0);
    EXPECT_EQ(b.grid.at(3, 1), 1);
    EXPECT_EQ(b.grid.at(3, 3), 1);
    EXPECT_EQ(b.grid.at(3, 4), kelBlockGrid::kEmpty);
    // Reading outside the board gives kEmpty and does not throw, unlike ref() in the next test.
    EXPECT_EQ(b.grid.at(6, 2), kelBlockGrid::kEmpty);
    EXPECT_EQ(b.grid.at(-1, 0), kelBlockGrid::kEmpty);
    // The key block may stand past the right edge; its cells there are skipped.
    b.grid.move(0, b.blocks[0], 2, 5);
    EXPECT_EQ(b.grid.at(0, 2), kelBlockGrid::kEmpty);
    // move() takes row then column, at() column then row. At column 5 the block covers columns 5
    // and 6, and only 5 exists.
    EXPECT_EQ(b.grid.at(5, 2), 0);
    b.grid.move(0, b.blocks[0], 2, 7);
    EXPECT_EQ(b.grid.at(5, 2), kelBlockGrid::kEmpty);
    // The layout keeps the true column even when none of the block's cells is on the board.
    EXPECT_EQ(b.blocks[0].col, 7);
}

TEST(kelBlockPuzzleRules, WritingOutsideOrBeforeTheGridIsBuiltThrows) {
    kelBlockGrid grid;
    try {
        grid.ref(0, 0);
        FAIL();
    } catch (const ArgumentException& e) {
        EXPECT_EQ(e.message(), u"board has not been initialized");
    }
    grid.build(2, 2, {});
    EXPECT_NO_THROW(grid.ref(1, 1));
    // The board is 2 by 2, so index 1 is the last valid one. The pairs step over in column, in row
    // and below zero.
    for (auto [c, r] : {std::pair{2, 0}, {0, 2}, {-1, 0}}) {
        try {
            grid.ref(c, r);
            FAIL();
        } catch (const ArgumentException& e) {
            EXPECT_EQ(e.message(), u"subscript out of bounds");
        }
    }
}

TEST(kelBlockPuzzleRules, ADragStepIsHeldByHalfACellTheEdgesAndTheNeighbours) {
    Board b;
    // x and y are where the block stands before the step. Half a cell is 25 pixels here, and the
    // nearer of that and the next obstacle wins. For the two cases with 10 and 20 pixels of room
    // below, the block's foot stops at 270, the top of the row-5 block. The cross direction is
    // returned unchanged, so the caller must apply only the component along the block.
    struct Case {
        const char* what;
        std::int32_t block, x, y, dx, dy, wantDx, wantDy;
    } cases[] = {
        {"fast pointer: at most half a cell", 2, b.x(2) - 50, b.y(2), -300, 0, -25, 0},
        {"fast pointer down", 1, b.x(1), b.y(1), 0, 99, 0, 25},
        {"left edge", 0, b.x(0), b.y(0), -10, 0, 0, 0},
        {"right edge, not the key", 2, b.x(2), b.y(2), 20, 0, 0, 0},
        {"top edge", 1, b.x(1), b.y(1) - 40, 0, -20, 0, -10},
        {"bottom edge", 1, b.x(1), b.y(1) + 40, 0, 20, 0, 10},
        {"key block stops flush against the vertical block", 0, b.x(0) + 40, b.y(0), 20, 0, 10, 0},
        {"vertical block stops against the row-5 block", 1, b.x(1), b.y(1) + 30, 0, 25, 0, 20},
        {"free move", 0, b.x(0), b.y(0), 20, 7, 20, 7},
        {"the cross direction passes through the limit", 1, b.x(1), b.y(1), 17, -3, 17, -3},
    };
    for (const Case& c : cases) {
        const kelBlockDrag d = b.drag(c.block, c.x, c.y, c.dx, c.dy);
        EXPECT_EQ(d.dx, c.wantDx) << c.what;
        EXPECT_EQ(d.dy, c.wantDy) << c.what;
        EXPECT_FALSE(d.keyOut) << c.what;
    }
}

TEST(kelBlockPuzzleRules, TheKeyBlockPassesTheRightEdgeAndIsOutOnceItsLeftEdgeIsThere) {
    Board b;
    b.grid.move(1, b.blocks[1], 3, 3);  // out of the key block's row
    const std::int32_t right = b.g.xoff + 6 * 50;
    // The block spans 200 to 300, and the step takes its right end to 325, beyond the edge at 310.
    EXPECT_EQ(b.drag(0, right - 110, b.y(0), 25, 0).dx, 25);  // past the edge, not held
    // keyOut is judged from the position before the step: at 309 it is false although the step
    // would carry the block to 334.
    EXPECT_FALSE(b.drag(0, right - 1, b.y(0), 25, 0).keyOut);
    const kelBlockDrag out = b.drag(0, right, b.y(0), 25, 0);
    EXPECT_TRUE(out.keyOut);
    EXPECT_EQ(out.dx, 25);
    // Another horizontal block is held by the edge.
    EXPECT_EQ(b.drag(2, b.x(2), b.y(2), 25, 0).dx, 0);
}

TEST(kelBlockPuzzleRules, SnappingRoundsExactlyHalfDown) {
    struct Case {
        // Ordinary rounding would take 2.5 to 3. The index is not held to the board either: 5.51
        // gives 6, one past the last column of a six-column board, which is how a key block can
        // snap out.
        double position;
        std::int32_t index;
    } cases[] = {{2.0, 2}, {2.5, 2}, {2.52, 3}, {2.49, 2}, {0.5, 0}, {5.51, 6}, {0.0, 0}, {3.999, 4}};
    for (const Case& c : cases) EXPECT_EQ(kelBlockSnapIndex(c.position), c.index) << c.position;
    // As pixels on 50-pixel cells: 25 past a cell stays, 26 goes on.
    EXPECT_EQ(kelBlockSnapIndex(125.0 / 50), 2);
    EXPECT_EQ(kelBlockSnapIndex(126.0 / 50), 3);
}

TEST(kelBlockPuzzleRules, ALevelMustFitItsBoardWithoutOverlapsAndHaveAKeyBlock) {
    const kelBlockGeometry g{0, 0, 40, 40, 4, 4};
    const kelBlockLayout key{1, 0, 2, H, true};
    // An empty problem means the level is accepted. Blocks are numbered from 1. The key block may
    // leave the board in play but must start wholly on it. The row at the integer limit would
    // overflow 32 bits if the length were simply added. Limits are inclusive: -65536 passes and
    // -65537 fails. With at most 64 cells of 4096 pixels, the far edge stays within 65536 + 262144
    // = 327680, so pixel sums fit in 32 bits.
    struct Case {
        const char* what;
        kelBlockGeometry g;
        std::vector<kelBlockLayout> blocks;
        std::u16string problem;
    } cases[] = {
        {"good", g, {key, {0, 3, 3, V, false}}, u""},
        {"no key", g, {{1, 0, 2, H, false}}, u"no key block"},
        {"empty", g, {}, u"no key block"},
        {"past the right", g, {key, {3, 2, 3, H, false}}, u"block 2: lies outside the board"},
        {"past the bottom", g, {key, {2, 3, 3, V, false}}, u"block 2: lies outside the board"},
        {"negative", g, {{-1, 0, 2, H, true}}, u"block 1: lies outside the board"},
        {"at the integer limit", g, {key, {2147483647, 0, 2, V, false}}, u"block 2: lies outside the board"},
        {"key past the edge", g, {{1, 3, 2, H, true}}, u"block 1: lies outside the board"},
        {"overlap", g, {key, {0, 1, 3, V, false}}, u"block 2: lies on block 1"},
        {"no length", g, {key, {0, 3, 0, V, false}}, u"block 2: numblocks must be 1 or more"},
        {"unknown direction", g, {key, {0, 3, 1, kelBlockOrientation::Unknown, false}},
         u"block 2: blockdir must be vertical or horizontal"},
        {"no board", {0, 0, 40, 40, 0, 4}, {key}, u"the board must have 1 to 64 rows and columns"},
        {"huge board", {0, 0, 40, 40, 100000, 100000}, {key}, u"the board must have 1 to 64 rows and columns"},
        {"no cell size", {0, 0, 0, 40, 4, 4}, {key}, u"the board's cells must have a size"},
        {"huge cells", {0, 0, 40, 2147483647, 4, 4}, {key}, u"the board's cells must be at most 4096 pixels"},
        {"far right", {2147483600, 0, 40, 40, 4, 4}, {key}, u"the board must lie within 65536 pixels of the screen"},
        {"far up", {0, -65537, 40, 40, 4, 4}, {key}, u"the board must lie within 65536 pixels of the screen"},
        {"at the limits", {-65536, 65536, 4096, 4096, 4, 4}, {key}, u""},
    };
    for (const Case& c : cases) EXPECT_EQ(kelBlockLevelProblem(c.g, c.blocks), c.problem) << c.what;
}

}  // namespace
}  // namespace kel
