// The mahjong of the finale.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelMahjongGame.h"

namespace kel {

class kelXMLExtension;

class kelFinalMahjongGame : public kelMahjongGame {
public:
    kelFinalMahjongGame();

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);
};

}  // namespace kel
