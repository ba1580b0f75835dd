#include "src/kelHiddenItem.h"

#include "src/kelNodeTypes.h"

namespace kel {

kelHiddenItem::kelHiddenItem() : kelSpecialItem1(kelNodeType::HiddenItem) {}

}  // namespace kel
