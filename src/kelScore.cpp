#include "src/kelScore.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelScore::kelScore() : kelNode<xuiControl>(kelNodeType::Score) {}

void kelScore::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

// The points themselves come with the score keeper.
void kelScore::addObjectPicked(std::int32_t, std::int32_t) {}
void kelScore::addHintPenalty() {}
bool kelScore::registerMissClick(std::int32_t, std::int32_t) { return false; }
void kelScore::countPerfectSearch(bool) {}

}  // namespace kel
