/*
 * Sends the click and the end of the collection to the second kind's hooks, passing null where the
 * first kind passes the item; the collecting itself is inherited.
 */
#include "src/kelSpecialItem2.h"

#include "src/kelPlayEvents.h"
#include "src/kelNodeTypes.h"

namespace kel {

kelSpecialItem2::kelSpecialItem2() : kelSpecialItem1(kelNodeType::SpecialItem2) {}

void kelSpecialItem2::onClicked(std::int32_t x, std::int32_t y) {
    if (kelPlayEvents* events = kelPlayEvents::of(getApplication())) events->onSpecialItemClick(x, y, nullptr);
}

void kelSpecialItem2::onCollected() {
    if (kelPlayEvents* events = kelPlayEvents::of(getApplication())) events->onSpecialItemEvent(1, nullptr);
}

}  // namespace kel
