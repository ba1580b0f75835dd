#include "src/kelFinalSilhouettePuzzleObject.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelFinalSilhouettePuzzleObject::kelFinalSilhouettePuzzleObject() : kelFinalPuzzleObject(kelNodeType::FinalSilhouettePuzzleObject) {}

void kelFinalSilhouettePuzzleObject::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
