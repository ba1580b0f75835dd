#include "src/kelFinalPuzzleObject.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelFinalPuzzleObject::kelFinalPuzzleObject(std::int32_t type) : kelNode<xuiImage>(type) {}

void kelFinalPuzzleObject::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
