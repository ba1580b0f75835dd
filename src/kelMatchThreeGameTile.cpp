#include "src/kelMatchThreeGameTile.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelMatchThreeGameTile::kelMatchThreeGameTile() : kelNode<xuiControl>(kelNodeType::MatchThreeGameTile) {}

void kelMatchThreeGameTile::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
