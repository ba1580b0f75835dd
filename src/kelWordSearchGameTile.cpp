#include "src/kelWordSearchGameTile.h"

#include "src/kelNodeTypes.h"

namespace kel {

kelWordSearchGameTile::kelWordSearchGameTile() : kelNode<xuiControl>(kelNodeType::WordSearchGameTile) {}

}  // namespace kel
