#include "src/kelWordSearchGameTiles.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelWordSearchGameTiles::kelWordSearchGameTiles() : kelNode<xuiContainer>(kelNodeType::WordSearchGameTiles) {}

void kelWordSearchGameTiles::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
