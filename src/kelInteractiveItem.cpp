#include "src/kelInteractiveItem.h"

namespace kel {

kelInteractiveItem::kelInteractiveItem(std::int32_t type) : kelNode<xuiImage>(type) {}

}  // namespace kel
