/*
 * Passes the node type on; the image base does the rest.
 */
#include "src/kelInteractiveItem.h"

namespace kel {

kelInteractiveItem::kelInteractiveItem(std::int32_t type) : kelEyeSpyImage(type) {}

}  // namespace kel
