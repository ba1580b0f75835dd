#include "src/kelFinalSilhouettePuzzle.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelFinalSilhouettePuzzle::kelFinalSilhouettePuzzle() : kelFinalPuzzle(kelNodeType::FinalSilhouettePuzzle) {}

void kelFinalSilhouettePuzzle::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

void kelFinalSilhouettePuzzle::returnObjects() {}

}  // namespace kel
