// One jigsaw piece.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiImage.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelNode.h"

namespace kel {

class kelXMLExtension;

class kelJigSawGamePiece : public kelNode<xuiImage> {
public:
    explicit kelJigSawGamePiece(std::int32_t type);

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);
};

}  // namespace kel
