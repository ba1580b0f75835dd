#include "src/kelMatchTwoGameTile.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelMatchTwoGameTile::kelMatchTwoGameTile() : kelNode<xuiControl>(kelNodeType::MatchTwoGameTile) {}

void kelMatchTwoGameTile::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
