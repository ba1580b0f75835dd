// The jigsaw of the finale.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelJigSawGame.h"

namespace kel {

class kelXMLExtension;

class kelFinalJigSawGame : public kelJigSawGame {
public:
    kelFinalJigSawGame();

    void setUp(xuiNode*, kelJigSawGameScrollBox*) { recordSetUp(std::u16string()); }

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);
};

}  // namespace kel
