#include "src/kelTileRotGameObjects.h"

#include "engine/Exception.h"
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
    constexpr const char16_t* file = u"src/kelTileRotGameObjects.cpp";
    kelCheckTileGridSide(rows, kMaxSide, file, 27);
    kelCheckTileGridSide(columns, kMaxSide, file, 28);
    kelCheckTileGridSide(blockW, kMaxTileSide, file, 29);
    kelCheckTileGridSide(blockH, kMaxTileSide, file, 30);
    if ((long long)rows * columns * blockW * blockH > kMaxTilePixels)
        throw ArgumentException(file, 32, u"bad tile grid size");
    if (rows > 0 && columns > 0 && !mask) throw ArgumentException(file, 34, u"missing tile mask");
}

}  // namespace kel
