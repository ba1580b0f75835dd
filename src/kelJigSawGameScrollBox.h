// The jigsaw's piece tray.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiContainer.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelNode.h"

namespace kel {

class kelXMLExtension;

class kelJigSawGameScrollBox : public kelNode<xuiContainer> {
public:
    kelJigSawGameScrollBox();

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // Gives back its pieces.
    void clear();
    // Moving the tray by two entries comes with the jigsaw's play.
    void scrollUp() {}
    void scrollDown() {}
};

}  // namespace kel
