#include "src/kelFinalJigSawGamePiece.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelFinalJigSawGamePiece::kelFinalJigSawGamePiece() : kelJigSawGamePiece(kelNodeType::FinalJigSawGamePiece) {}

void kelFinalJigSawGamePiece::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
