// The word-search game.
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

class kelXMLExtension;

class kelWordSearchGame : public kelNode<xuiContainer>, public kelApplicationLink, public kelMiniGameLevel {
public:
    kelWordSearchGame();

    void setUpLevel(const std::u16string& levelName) { recordSetUp(levelName); }
    // Ends the game as if every word was found.
    void complete() { recordFinish(); }

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // Removes the grid and the word list.
    void clearLevel();
};

}  // namespace kel
