#include "src/kelPda.h"

#include "engine/xuiNodeSearchTraversal.h"
#include "src/kelClock.h"
#include "src/kelNodeTypes.h"
#include "src/kelScore.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelPda::kelPda(std::int32_t type) : kelNode<xuiContainer>(type) {}

// Only the score keeper and the clock so far; the panel's buttons, labels and
// texts come with the panel itself.
void kelPda::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a, xuiXMLNodeCache& cache) {
    score = xuiGetReference<kelScore>(a, u"score", cache, kelNodeType::Score);
    clock = xuiGetReference<kelClock>(a, u"clock", cache, kelNodeType::Clock);
}

void kelPda::setRelaxedMode(bool relaxed) { relaxedMode = relaxed; }

void kelPda::placePenaltyTexts() {}

xuiImage* kelPda::findSpecialItem2Image() {
    return dynamic_cast<xuiImage*>(xuiNodeSearchTraversal::findById(this, xuiNodeType::Image, u"specialitem2full"));
}

}  // namespace kel
