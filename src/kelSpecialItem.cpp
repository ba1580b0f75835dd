/*
 * Hands the concrete item's type id on to the node base.
 */
#include "src/kelSpecialItem.h"

namespace kel {

kelSpecialItem::kelSpecialItem(std::int32_t type) : kelNode<xuiImage>(type) {}

}  // namespace kel
