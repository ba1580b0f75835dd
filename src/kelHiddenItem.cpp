/*
 * Passes a hidden item's click, with its position, and its collection on to the application's
 * kelPlayEvents, and does nothing when there is none.
 */
#include "src/kelHiddenItem.h"

#include "src/kelApplication.h"
#include "src/kelNodeTypes.h"
#include "src/kelPlayEvents.h"

namespace kel {

kelHiddenItem::kelHiddenItem() : kelSpecialItem1(kelNodeType::HiddenItem) {}

void kelHiddenItem::onClicked(std::int32_t x, std::int32_t y) {
    if (kelPlayEvents* events = kelPlayEvents::of(getApplication())) events->awardHiddenItem(x, y);
}

void kelHiddenItem::onCollected() {
    kelApplication* app = getApplication();
    // A find is reported only while a profile is present; a click has no such condition.
    if (!app || !app->profile) return;
    if (kelPlayEvents* events = kelPlayEvents::of(app)) events->onHiddenItemFound(true);
}

}  // namespace kel
