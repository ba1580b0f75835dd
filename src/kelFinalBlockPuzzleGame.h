// The sliding blocks of the finale: a block game that ends solved without
// the check mark or the closing fades. Nothing loads or starts it.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelBlockPuzzleGame.h"

namespace kel {

class kelXMLExtension;

class kelFinalBlockPuzzleGame : public kelBlockPuzzleGame {
public:
    kelFinalBlockPuzzleGame();

    void onLevelReleased() override;
    void complete() override;
    void checkKeyBlockOut(kelBlockPuzzleGameBlock* block) override;

    // The block game's attributes.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);
};

}  // namespace kel
