// The spot-the-difference game.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/xmlParser.h"
#include "engine/xuiContainer.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelApplicationLink.h"
#include "src/kelMiniGameLevel.h"
#include "src/kelNode.h"

namespace kel {

class kelXMLExtension;

class kelSpotDiffGame : public kelNode<xuiContainer>, public kelApplicationLink, public kelMiniGameLevel {
public:
    kelSpotDiffGame();

    // The key the player's progress in this level is kept under.
    // "unlimited_" before the name while the player is in unlimited play.
    void setLevelKey(const std::u16string& name);
    std::u16string levelKey;

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // Looks up the crosshairs and the feedback animations below the first child.
    void bindAnimations();
    // Removes the objects of the current round.
    void clearObjects();
    // A round of that many differences, laid out 0 left, 1 right or 2 at random;
    // or the round a found-differences list ("id:side,found" entries) describes.
    void newRound(std::int32_t pairs, std::int32_t layout);
    void restoreRound(std::int32_t layout, const std::vector<std::u16string>& found);
    std::int32_t differencesLeft() const { return differencesLeft_; }
    // Stops taking clicks and has the level completed.
    void skip() { recordFinish(); }
    // 1 while the game takes clicks (its how-to-play closed).
    std::int32_t state = 0;

private:
    std::int32_t differencesLeft_ = 0;
};

}  // namespace kel
