#include "src/kelHomePlace.h"

#include "engine/xuiContainer.h"

namespace kel {

kelHomePlace::kelHomePlace() : xuiControl(xuiNodeType::Control) {
    // Never drawn, updated or fed: it only keeps the index.
    setFlagWord(0);
}

kelHomePlace::~kelHomePlace() {
    xuiControl* item = awayItem();
    if (!item) return;
    item_.watch(nullptr);
    // An item already back in this container goes with it.
    xuiContainer* there = xuiContainer::fromNode(item->getParent());
    if (there && there != getParent()) there->removeChild(item).reset();
}

kelHomePlace* kelHomePlace::sendAway(xuiControl* item, xuiContainer* away) {
    xuiContainer* home = item ? xuiContainer::fromNode(item->getParent()) : nullptr;
    if (!home || !away || home == away) return nullptr;
    std::unique_ptr<kelHomePlace> place(new kelHomePlace());
    const xuiRect r = item->getRect(false);
    // The item's own rectangle, so a container sizing itself to its children sees no change.
    place->setRect(r.x, r.y, r.w, r.h, false);
    kelHomePlace* raw = place.get();
    std::unique_ptr<xuiControl> owned = home->replaceChild(item, std::move(place));
    if (!owned) return nullptr;
    raw->item_.watch(item);
    away->addChild(std::move(owned));
    return raw;
}

bool kelHomePlace::bringHome() {
    xuiControl* item = awayItem();
    xuiContainer* home = xuiContainer::fromNode(getParent());
    xuiContainer* there = item ? xuiContainer::fromNode(item->getParent()) : nullptr;
    if (!item || !home || !there) return false;
    item_.watch(nullptr);
    std::unique_ptr<xuiControl> owned = there->removeChild(item);
    // This place leaves its container here and is destroyed at the end of the statement.
    home->replaceChild(this, std::move(owned)).reset();
    return true;
}

}  // namespace kel
