// The place an item keeps in its home container while it is away on top of
// the scene: it holds the item's index there, and it takes the item with it
// when the home goes. So releasing a scene while one of its items is carried,
// flying or pulsing leaves neither the item nor a link into the scene behind.
#pragma once

#include <memory>

#include "engine/xuiControl.h"

namespace kel {

class xuiContainer;

class kelHomePlace : public xuiControl {
public:
    ~kelHomePlace() override;

    // Takes item out of its container, leaves a place at its index and
    // appends it to away; the place, or null (item left alone) when item has
    // no container or away is null or is the item's own container.
    static kelHomePlace* sendAway(xuiControl* item, xuiContainer* away);
    // Puts the item back at its index; the place is gone afterwards. False
    // (and the place stays) when the item or its home is gone.
    bool bringHome();

    // The item that is away, or null once it is gone.
    xuiControl* awayItem() const { return xuiControl::fromNode(item_.get()); }

private:
    kelHomePlace();

    xuiNodeGuard item_;
};

}  // namespace kel
