#include "src/kelMatchThreeGameItem.h"

#include "src/kelNodeTypes.h"

namespace kel {

kelMatchThreeGameItem::kelMatchThreeGameItem() : kelNode<xuiImage>(kelNodeType::MatchThreeGameItem) {}

}  // namespace kel
