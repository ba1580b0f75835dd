// The object-placement game.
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

class kelPlaceGame : public kelNode<xuiContainer>, public kelApplicationLink, public kelMiniGameLevel {
public:
    kelPlaceGame();

    void setUp(std::int32_t) { recordSetUp(std::u16string()); }
    // Places every object left (the skip action).
    void solve() { recordFinish(); }
    // The objects still waiting in the tray.
    std::int32_t trayCount() const { return 0; }

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // Looks up the feedback animations below the first child.
    void bindAnimations();
    // Empties the tray.
    void releaseObjects();
};

}  // namespace kel
