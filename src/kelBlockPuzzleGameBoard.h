// The board of one sliding-blocks level: its grid size and cell size, its
// blocks (its children) and the grid of which block stands on which cell.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/xmlParser.h"
#include "engine/xuiContainer.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelBlockPuzzleRules.h"
#include "src/kelNode.h"

namespace kel {

class kelBlockPuzzleGameBlock;
class kelXMLExtension;

class kelBlockPuzzleGameBoard : public kelNode<xuiContainer> {
public:
    kelBlockPuzzleGameBoard();
    ~kelBlockPuzzleGameBoard() override;

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // The block children in child order.
    std::vector<kelBlockPuzzleGameBlock*> blocks() const;
    // Throws "bad block data" with what is wrong when the level cannot be played.
    void checkLevel(std::int32_t xoff, std::int32_t yoff) const;
    // The grid anew from the blocks' cells.
    void rebuildGrid();
    // The block on the cell, or null (also outside the board).
    kelBlockPuzzleGameBlock* cell(std::int32_t col, std::int32_t row) const;
    kelBlockGeometry geometry(std::int32_t xoff, std::int32_t yoff) const;

    kelBlockGrid grid;
    std::int32_t rows = 0;
    std::int32_t cols = 0;
    std::int32_t blockWidth = 0;
    std::int32_t blockHeight = 0;

private:
    std::vector<kelBlockPuzzleGameBlock*> gridBlocks_;  // grid ids to blocks
};

}  // namespace kel
