/*
 * Reads a level's grid size and frame offset, and refuses a grid side out of range before a game
 * can build tiles from it.
 */
#include "src/kelTileGameObjects.h"

#include "engine/Exception.h"
#include "src/kelErrorSites.h"
#include "engine/xuiXMLExtension.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

void kelCheckTileGridSide(std::int32_t value, std::int32_t limit, const ErrorSite& where) {
    // Both ends are allowed: with a limit of 64, 0 and 64 pass while -1 and 65 throw. A side of 0
    // makes an empty grid.
    if (value < 0 || value > limit) throw ArgumentException(where);
}

kelTileGameObjects::kelTileGameObjects() : kelNode<xuiContainer>(kelNodeType::TileGameObjects) {}

void kelTileGameObjects::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& attributes,
                                        xuiXMLNodeCache&) {
    rows = xuiGetIntAttribute(attributes, u"rows");
    columns = xuiGetIntAttribute(attributes, u"columns");
    ox = xuiGetIntAttribute(attributes, u"ox");
    oy = xuiGetIntAttribute(attributes, u"oy");
    kelCheckTileGridSide(rows, kMaxSide, site::TileGridSize);
    kelCheckTileGridSide(columns, kMaxSide, site::TileGridSize);
}

}  // namespace kel
