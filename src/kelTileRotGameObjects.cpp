/*
 * Reads a rotation level's grid from its XML attributes and refuses sizes the game could not
 * sensibly cut. The values are stored first and checked after, so an exception leaves the node
 * already filled with the refused numbers.
 */
#include "src/kelTileRotGameObjects.h"

#include "engine/Exception.h"
#include "src/kelErrorSites.h"
#include "engine/xuiTexture.h"
#include "engine/xuiXMLExtension.h"
#include "src/kelNodeTypes.h"
#include "src/kelTileGameObjects.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelTileRotGameObjects::kelTileRotGameObjects() : kelNode<xuiContainer>(kelNodeType::TileRotGameObjects) {}

void kelTileRotGameObjects::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a,
                                           xuiXMLNodeCache& cache) {
    rows = xuiGetIntAttribute(a, u"rows");
    columns = xuiGetIntAttribute(a, u"columns");
    maskX = xuiGetIntAttribute(a, u"maskx");
    maskY = xuiGetIntAttribute(a, u"masky");
    square = kelParseBool(xmlGetAttributeView(u"", a, u"issquare"));
    mask = xuiGetReference<xuiTexture>(a, u"mask", cache, xuiNodeType::Texture);
    ox = xuiGetIntAttribute(a, u"ox");
    oy = xuiGetIntAttribute(a, u"oy");
    blockW = xuiGetIntAttribute(a, u"blockw");
    blockH = xuiGetIntAttribute(a, u"blockh");
    tileX = xuiGetIntAttribute(a, u"tilex");
    tileY = xuiGetIntAttribute(a, u"tiley");
    for (std::int32_t side : {rows, columns}) kelCheckTileGridSide(side, kMaxSide, site::TileRotGridSize);
    for (std::int32_t side : {blockW, blockH}) kelCheckTileGridSide(side, kMaxTileSide, site::TileRotGridSize);
    // Widened before multiplying, since 64 x 64 tiles of 2048 x 2048 make 2^34 pixels, past 32
    // bits. A 64 x 64 grid of 64 x 64 tiles comes to exactly the limit and passes.
    if ((long long)rows * columns * blockW * blockH > kMaxTilePixels) throw ArgumentException(site::TileRotGridSize);
    // An empty grid cuts nothing, so it may do without a mask.
    if (rows > 0 && columns > 0 && !mask) throw ArgumentException(site::TileRotMissingMask);
}

}  // namespace kel
