// The grid of one tile-swap level: its size, the frames' offset from a
// tile's corner, and the containers of the tiles, overlays and shadows.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiContainer.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelNode.h"

namespace kel {

class kelXMLExtension;

class kelTileGameObjects : public kelNode<xuiContainer> {
public:
    // More tiles a side than any picture can be cut into legibly.
    static constexpr std::int32_t kMaxSide = 64;

    kelTileGameObjects();

    // A grid side below 0 or above kMaxSide is an ArgumentException.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    std::int32_t rows = 0;
    std::int32_t columns = 0;
    std::int32_t ox = 0;
    std::int32_t oy = 0;
};

struct ErrorSite;

// Throws the level's error at the site for a grid side outside 0 .. limit.
void kelCheckTileGridSide(std::int32_t value, std::int32_t limit, const ErrorSite& site);

}  // namespace kel
