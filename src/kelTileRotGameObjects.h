// The grid of one tile-rotation level: its size, the tile size, where the
// grid lies in the picture, the mask the tiles are cut through, and the
// containers of the tiles, overlays and shadows.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiContainer.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelNode.h"

namespace kel {

class kelXMLExtension;
class xuiTexture;

class kelTileRotGameObjects : public kelNode<xuiContainer> {
public:
    static constexpr std::int32_t kMaxSide = 64;
    static constexpr std::int32_t kMaxTileSide = 2048;
    // Pixels of all tiles together: far more than a screen.
    static constexpr long long kMaxTilePixels = 16ll * 1024 * 1024;

    kelTileRotGameObjects();

    // A grid or tile side out of range, a grid past kMaxTilePixels or tiles
    // without a mask are an ArgumentException.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    std::int32_t rows = 0, columns = 0;
    std::int32_t maskX = 0, maskY = 0;
    bool square = false;
    xuiTexture* mask = nullptr;  // a resource of the level's document
    std::int32_t ox = 0, oy = 0;
    std::int32_t blockW = 0, blockH = 0;
    std::int32_t tileX = 0, tileY = 0;
};

}  // namespace kel
