/*
 * Swaps the picture that goes with the current level: setLevelData hides the old one when the
 * level data changes, and loadLevel finds and shows the next.
 */
#include "src/kelMatchTwoGame.h"

#include "engine/xuiImage.h"
#include "engine/xuiLabel.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "src/kelNodeTypes.h"
#include "src/kelNodeVisibility.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelMatchTwoGame::kelMatchTwoGame() : kelNode<xuiContainer>(kelNodeType::MatchTwoGame) {}

void kelMatchTwoGame::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a, xuiXMLNodeCache& cache) {
    congratulations = xuiGetReference<xuiLabel>(a, u"congratulationslbl", cache, xuiNodeType::Label);
}

void kelMatchTwoGame::setLevelData(xuiNode* node) {
    // Setting the same node again keeps the picture on show.
    if (node == getLevelData()) return;
    kelHideNode(levelImage);
    levelImage = nullptr;
    kelMiniGameLevel::setLevelData(node);
}

void kelMatchTwoGame::loadLevel(const std::u16string& levelName) {
    recordSetUp(levelName);
    kelHideNode(levelImage);
    // Level "3" looks for the image minigame_3; levelImage becomes null when there is none.
    levelImage = dynamic_cast<xuiImage*>(xuiNodeSearchTraversal::findById(this, xuiNodeType::Image, u"minigame_" + levelName));
    kelShowNode(levelImage);
}

}  // namespace kel
