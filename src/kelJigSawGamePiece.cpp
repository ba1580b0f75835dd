#include "src/kelJigSawGamePiece.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelJigSawGamePiece::kelJigSawGamePiece(std::int32_t type) : kelNode<xuiImage>(type) {}

void kelJigSawGamePiece::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
