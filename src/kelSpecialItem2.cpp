#include "src/kelSpecialItem2.h"

#include "src/kelApplication.h"
#include "src/kelNodeTypes.h"

namespace kel {

kelSpecialItem2::kelSpecialItem2() : kelSpecialItem1(kelNodeType::SpecialItem2) {}

void kelSpecialItem2::onClicked(std::int32_t x, std::int32_t y) {
    if (kelApplication* app = getApplication()) app->onSpecialItemClick(x, y, nullptr);
}

void kelSpecialItem2::onCollected() {
    if (kelApplication* app = getApplication()) app->onSpecialItemEvent(1, nullptr);
}

}  // namespace kel
