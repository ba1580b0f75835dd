// The jigsaw game.
#pragma once

#include <cstdint>
#include <string>

#include "engine/xmlParser.h"
#include "engine/xuiContainer.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelApplicationLink.h"
#include "src/kelMiniGameLevel.h"
#include "src/kelNode.h"

namespace kel {

class kelJigSawGameScrollBox;
class kelXMLExtension;

class kelJigSawGame : public kelNode<xuiContainer>, public kelApplicationLink, public kelMiniGameLevel {
public:
    kelJigSawGame();

    void setUp(const std::u16string& levelName, kelJigSawGameScrollBox*) { recordSetUp(levelName); }
    explicit kelJigSawGame(std::int32_t type);  // a subclass passes its own id

    // Finishes the game as if won (the skip action).
    void solve() { recordFinish(); }
    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // Gives back the pieces.
    void releasePieces();
    // Empties the tray and puts the movable placed pieces back unrotated.
    void resetPieces();
};

}  // namespace kel
