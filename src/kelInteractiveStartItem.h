// The pick-up item of an interactive set: a click lifts it onto the search
// area under the cursor; a click on its target drops it there, a click
// elsewhere sends it flying home.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiRect.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelInteractiveItem.h"

namespace kel {

class kelInteractiveEndItem;
class kelInteractiveSet;
class kelXMLExtension;

class kelInteractiveStartItem : public kelInteractiveItem {
public:
    kelInteractiveStartItem();

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    void update(float dt) override;
    // Acts only while carried; never consumes the event.
    bool handleEvent(const xuiEvent& event) override;
    // A replayed drop.
    void setDone(bool isDone) override { setFound(isDone); }
    // Clicked in the scene: picked up onto the area.
    void onFound(kelEyeSpyArea* area) override;
    void setFound(bool isDone);

    // The point, in the space the item lies in, is on its target (right and
    // bottom edges excluded); false without a target.
    bool isOverTarget(std::int32_t x, std::int32_t y) const;
    kelInteractiveSet* interactiveSet() const;

    static constexpr float kDropFadeSeconds = 0.1f;
    static constexpr float kFlightHomeSeconds = 0.25f;

    kelInteractiveEndItem* target = nullptr;  // "refers" (not owned)
    kelEyeSpyArea* carryContainer = nullptr;  // the area it is carried on
    bool taken = false;                       // carried or flying home
    bool outOfOrder = false;                  // an earlier item of its set is not found yet
    xuiRect homeRect;                         // where it was picked up, in the area's space
    xuiPoint flightStart;
    float flightDuration = 0.0f;
    float flightElapsed = 0.0f;

private:
    void drop();
    void sendHome();
    void arriveHome();

    xuiPoint homeInContainer_;  // its position in its home container
    xuiNodeGuard place_;        // its place at home while it is carried
};

}  // namespace kel
