// The puzzle of one jigsaw level: its pieces and their pictures, with the
// offsets that cut the pieces and place them on the screen.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiContainer.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelNode.h"

namespace kel {

class kelXMLExtension;

class kelJigSawGamePuzzle : public kelNode<xuiContainer> {
public:
    kelJigSawGamePuzzle();

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    std::int32_t maskxoff = 0;  // first column and row written in a piece
    std::int32_t maskyoff = 0;
    std::int32_t xoff = 0;  // added to an info's place for its home
    std::int32_t yoff = 0;
    std::int32_t originxoff = 0;  // subtracted from an info's place in the picture
    std::int32_t originyoff = 0;
};

}  // namespace kel
