/*
 * Keeps a level's geometry and shared pictures as read from the attributes, and turns a tile's
 * layer, row and column into a rectangle. checkLevel throws for a layout that the cell grid cannot
 * hold. layoutTile copies the pictures and offsets into the tile, so readAttributes has to run
 * first, and a later change here reaches a tile only through another layoutTile. The grid stores
 * plain tile pointers, so a tile's marks must be cleared before it is deleted.
 */
#include "src/kelMahjongGameBoard.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "engine/Exception.h"
#include "engine/xuiTexture.h"
#include "src/kelErrorSites.h"
#include "src/kelMahjongGameTilePiece.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

namespace {

// Holds a wide sum at the nearest int limit, where a plain cast could turn a large positive place
// into a negative one.
std::int32_t clampToInt(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

std::u16string number(std::int32_t n) {
    const std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
}

}  // namespace

kelMahjongGameBoard::kelMahjongGameBoard()
    : kelNode<xuiContainer>(kelNodeType::MahjongGameBoard) {}

kelMahjongGameBoard::~kelMahjongGameBoard() = default;

void kelMahjongGameBoard::createTileSets() { tileSets = kelMakeMahjongTileSets(); }

const kelMahjongTileSet* kelMahjongGameBoard::tileSetByName(std::u16string_view name) const {
    const auto it = tileSets.find(name);
    return it == tileSets.end() ? nullptr : it->second.get();
}

void kelMahjongGameBoard::layoutTile(kelMahjongGameTilePiece& tile, std::int32_t originX, std::int32_t originY) {
    tile.shadowTexture = shadowTexture;
    tile.baseTexture = baseTexture;
    tile.shadeTexture = shadeTexture;
    tile.highlightTexture = highlightTexture;
    tile.tileOffsetX = tileOffsetX;
    tile.tileOffsetY = tileOffsetY;
    tile.tileBackOffsetX = tileBackOffsetX;
    tile.tileBackOffsetY = tileBackOffsetY;
    // Without a base picture there is no size to give, so the tile keeps the rectangle it had.
    if (!baseTexture) return;
    // Wide sums, so that no attribute, however large, can overflow them.
    const std::int64_t x = std::int64_t{originX} + tileBackOffsetX + std::int64_t{tileDepthX} * tile.layer +
                           std::int64_t{tile.col} * (tileWidth / 2);
    // Rows and columns count half tiles: with tileHeight 60, tileDepthY 5, row 3 and layer 2 this
    // adds 3 * 30 - 2 * 5 = 80. Higher layers move up, and sideways by tileDepthX, which gives the
    // stack its depth.
    const std::int64_t y = std::int64_t{originY} + tileBackOffsetY + std::int64_t{tile.row} * (tileHeight / 2) -
                           std::int64_t{tileDepthY} * tile.layer;
    tile.setRect(clampToInt(x), clampToInt(y), baseTexture->width(), baseTexture->height(), true);
}

void kelMahjongGameBoard::markTileCells(kelMahjongGameTilePiece& tile) { grid().mark(&tile); }

// The cells are found from the tile's present place, so call this before changing its layer, row
// or column.
void kelMahjongGameBoard::clearTileCells(const kelMahjongGameTilePiece& tile) { grid().unmark(tile); }


void kelMahjongGameBoard::checkLevel() {
    if (layers < 0 || layers > kelMahjongCellGrid::kLayers)
        throw ArgumentException(site::MahjongLevelLayers, u"mahjong board with " + number(layers) + u" layers (0 to 20)");
    std::int32_t tiles = 0, playable = 0;
    for (std::int32_t i = 0; i < childCount(); ++i) {
        auto* tile = dynamic_cast<kelMahjongGameTilePiece*>(childAt(i));
        if (!tile) continue;
        // A tile covers two rows and two columns, so the last place that fits in the 50 by 50 grid
        // is row 48, column 48.
        if (!kelMahjongCellGrid::fits(tile->layer, tile->row, tile->col))
            throw ArgumentException(site::MahjongLevelTilePlace,
                                    u"mahjong tile at layer " + number(tile->layer) + u", row " + number(tile->row) +
                                        u", column " + number(tile->col) + u" lies outside the board");
        // Locked tiles count towards this limit too; the 400th tile passes and the 401st throws.
        if (++tiles > kMostTiles) throw ArgumentException(site::MahjongLevelTileCount);
        if (!tile->locked) ++playable;
    }
    if (playable == 0) throw ArgumentException(site::MahjongLevelNoTiles);
}

void kelMahjongGameBoard::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a, xuiXMLNodeCache& cache) {
    auto integer = [&](std::u16string_view name) { return xuiGetIntAttribute(a, name); };
    auto texture = [&](std::u16string_view name) {
        return xuiGetReference<xuiTexture>(a, name, cache, xuiNodeType::Texture);
    };
    rows = integer(u"rows");
    cols = integer(u"cols");
    layers = integer(u"layers");
    tileWidth = integer(u"tilewidth");
    tileHeight = integer(u"tileheight");
    tileDepthX = integer(u"tiledepthx");
    tileDepthY = integer(u"tiledepthy");
    offsetX = integer(u"offsetx");
    offsetY = integer(u"offsety");
    tileOffsetX = integer(u"tileoffsetx");
    tileOffsetY = integer(u"tileoffsety");
    tileBackOffsetX = integer(u"tilebackoffsetx");
    tileBackOffsetY = integer(u"tilebackoffsety");
    shadowTexture = texture(u"shadowtex");
    baseTexture = texture(u"basetex");
    shadeTexture = texture(u"shadetex");
    highlightTexture = texture(u"highlighttex");
}

}  // namespace kel
