/*
 * Joins the board's block children with a kelBlockGrid to answer which block stands on a cell. The
 * grid stores plain ids and gridBlocks_ turns an id back into a block, so both must come from the
 * same rebuildGrid call. checkLevel judges the children's layouts without touching the grid, so it
 * can run before rebuildGrid. Children added or removed afterwards are not seen by cell until the
 * grid is rebuilt.
 */
#include "src/kelBlockPuzzleGameBoard.h"

#include "engine/Exception.h"
#include "src/kelBlockPuzzleGameBlock.h"
#include "src/kelErrorSites.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelBlockPuzzleGameBoard::kelBlockPuzzleGameBoard() : kelNode<xuiContainer>(kelNodeType::BlockPuzzleGameBoard) {}

kelBlockPuzzleGameBoard::~kelBlockPuzzleGameBoard() = default;

void kelBlockPuzzleGameBoard::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a,
                                             xuiXMLNodeCache&) {
    rows = xuiGetIntAttribute(a, u"rows", u"0");
    cols = xuiGetIntAttribute(a, u"cols", u"0");
    blockWidth = xuiGetIntAttribute(a, u"blockwidth", u"0");
    blockHeight = xuiGetIntAttribute(a, u"blockheight", u"0");
}

std::vector<kelBlockPuzzleGameBlock*> kelBlockPuzzleGameBoard::blocks() const {
    std::vector<kelBlockPuzzleGameBlock*> out;
    for (std::int32_t i = 0; i < childCount(); ++i) {
        xuiControl* child = childAt(i);
        if (child && child->isA(kelNodeType::BlockPuzzleGameBlock))
            if (auto* block = dynamic_cast<kelBlockPuzzleGameBlock*>(child)) out.push_back(block);
    }
    return out;
}

kelBlockGeometry kelBlockPuzzleGameBoard::geometry(std::int32_t xoff, std::int32_t yoff) const {
    return kelBlockGeometry{xoff, yoff, blockWidth, blockHeight, rows, cols};
}

void kelBlockPuzzleGameBoard::checkLevel(std::int32_t xoff, std::int32_t yoff) const {
    std::vector<kelBlockLayout> layouts;
    // Pushed in child order, so "block 2" in the message is the second block child.
    for (kelBlockPuzzleGameBlock* block : blocks()) layouts.push_back(block->layout);
    const std::u16string problem = kelBlockLevelProblem(geometry(xoff, yoff), layouts);
    if (!problem.empty()) throw ArgumentException(site::BlockLevelBadData, u"bad block data: " + problem);
}

void kelBlockPuzzleGameBoard::rebuildGrid() {
    gridBlocks_ = blocks();
    std::vector<kelBlockLayout> layouts;
    for (std::size_t i = 0; i < gridBlocks_.size(); ++i) {
        // The id is the index in both gridBlocks_ and layouts, the same number build writes into
        // the cells.
        gridBlocks_[i]->gridId = static_cast<std::int32_t>(i);
        layouts.push_back(gridBlocks_[i]->layout);
    }
    grid.build(rows, cols, layouts);
}

kelBlockPuzzleGameBlock* kelBlockPuzzleGameBoard::cell(std::int32_t col, std::int32_t row) const {
    const std::int32_t id = grid.at(col, row);
    // kEmpty is -1 and fails the first test, so an empty cell, a place off the board and a grid
    // not yet built all give null.
    return id >= 0 && static_cast<std::size_t>(id) < gridBlocks_.size() ? gridBlocks_[static_cast<std::size_t>(id)]
                                                                          : nullptr;
}

}  // namespace kel
