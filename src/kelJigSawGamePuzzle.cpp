#include "src/kelJigSawGamePuzzle.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelJigSawGamePuzzle::kelJigSawGamePuzzle() : kelNode<xuiContainer>(kelNodeType::JigSawGamePuzzle) {}

void kelJigSawGamePuzzle::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
