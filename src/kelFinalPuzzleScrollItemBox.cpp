#include "src/kelFinalPuzzleScrollItemBox.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelFinalPuzzleScrollItemBox::kelFinalPuzzleScrollItemBox() : kelNode<xuiContainer>(kelNodeType::FinalPuzzleScrollItemBox) {}

void kelFinalPuzzleScrollItemBox::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
