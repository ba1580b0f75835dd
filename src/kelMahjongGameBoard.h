// The board of one mahjong level: its tiles (its children), the layout's
// geometry, the shared tile pictures, the occupancy grid and the tile sets.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/xmlParser.h"
#include "engine/xuiContainer.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelMahjongRules.h"
#include "src/kelMahjongTileSet.h"
#include "src/kelNode.h"

namespace kel {

class kelMahjongGameTilePiece;
class kelXMLExtension;
class xuiTexture;

class kelMahjongGameBoard : public kelNode<xuiContainer> {
public:
    // Far above the 144 tiles of a full layout; a level past it is damaged.
    static constexpr std::int32_t kMostTiles = 400;

    kelMahjongGameBoard();
    ~kelMahjongGameBoard() override;

    // The seven sets made anew; the old objects are deleted.
    void createTileSets();
    const kelMahjongTileSet* tileSetByName(std::u16string_view name) const;
    // The tile takes the board's pictures and offsets and, with a base
    // picture, its place in the layout from the origin.
    void layoutTile(kelMahjongGameTilePiece& tile, std::int32_t originX, std::int32_t originY);
    void markTileCells(kelMahjongGameTilePiece& tile);
    void clearTileCells(const kelMahjongGameTilePiece& tile);
    void clearGrid() { grid().clear(); }
    kelMahjongTile* cellAt(std::int32_t layer, std::int32_t row, std::int32_t col) const {
        return grid().at(layer, row, col);
    }
    // The occupancy of the layout, read by the free rule; made when first
    // used, so that loading the main document that holds the board costs no
    // large block.
    kelMahjongCellGrid& grid() const {
        if (!grid_) grid_ = std::make_unique<kelMahjongCellGrid>();
        return *grid_;
    }
    // Throws ArgumentException, naming the fault, for a level that cannot be
    // played: layers past the grid, a tile outside it, no tile that plays,
    // more tiles than a board holds.
    void checkLevel();

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    xuiTexture* shadowTexture = nullptr;
    xuiTexture* baseTexture = nullptr;
    xuiTexture* shadeTexture = nullptr;
    xuiTexture* highlightTexture = nullptr;

    std::int32_t rows = 0, cols = 0, layers = 0;
    std::int32_t tileWidth = 0, tileHeight = 0;
    std::int32_t offsetX = 0, offsetY = 0;
    std::int32_t tileOffsetX = 0, tileOffsetY = 0;
    std::int32_t tileBackOffsetX = 0, tileBackOffsetY = 0;
    std::int32_t tileDepthX = 0, tileDepthY = 0;
    kelMahjongTileSets tileSets;

private:
    mutable std::unique_ptr<kelMahjongCellGrid> grid_;  // one fixed block, never regrown
};

}  // namespace kel
