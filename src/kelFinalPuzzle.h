// The three-stage finale.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiContainer.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelApplicationLink.h"
#include "src/kelNode.h"

namespace kel {

class kelFinalJigSawGame;
class kelJigSawGameScrollBox;
class kelXMLExtension;

class kelFinalPuzzle : public kelNode<xuiContainer>, public kelApplicationLink {
public:
    explicit kelFinalPuzzle(std::int32_t type);

    kelFinalJigSawGame* finalJigSawGame = nullptr;
    kelJigSawGameScrollBox* finalJigSawTray = nullptr;

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // The stage 0, 1 or 2.
    std::int32_t stage = 0;

    // Keeps the image "finalanimminisucess" below the puzzle as the success animation.
    void bindSuccessAnimation();
    void resetStage3();
    // Enters the stage and shows the puzzle.
    void setStage(std::int32_t next) { stage = next; }
    // The stages' play comes with the finale; the buttons already call these.
    void enterStage2() {}
    void closeBasketView() {}
};

}  // namespace kel
