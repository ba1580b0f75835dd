#include "src/kelTileGameObjects.h"

#include "engine/Exception.h"
#include "engine/xuiXMLExtension.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

void kelCheckTileGridSide(std::int32_t value, std::int32_t limit, const char16_t* file, int line) {
    if (value < 0 || value > limit) throw ArgumentException(file, line, u"bad tile grid size");
}

kelTileGameObjects::kelTileGameObjects() : kelNode<xuiContainer>(kelNodeType::TileGameObjects) {}

void kelTileGameObjects::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& attributes,
                                        xuiXMLNodeCache&) {
    rows = xuiGetIntAttribute(attributes, u"rows");
    columns = xuiGetIntAttribute(attributes, u"columns");
    ox = xuiGetIntAttribute(attributes, u"ox");
    oy = xuiGetIntAttribute(attributes, u"oy");
    kelCheckTileGridSide(rows, kMaxSide, u"src/kelTileGameObjects.cpp", 20);
    kelCheckTileGridSide(columns, kMaxSide, u"src/kelTileGameObjects.cpp", 21);
}

}  // namespace kel
