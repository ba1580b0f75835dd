// A special item of a search scene. A click on its opaque pixels collects it:
// it pulses twice, then flies to its place on the PDA while it takes that
// place's size and fades out, and the application is told. Special items of
// the second kind and hidden items behave the same and tell other things.
#pragma once

#include <cstdint>

#include "engine/xuiRect.h"
#include "src/kelApplicationLink.h"
#include "src/kelPulse.h"
#include "src/kelSpecialItem.h"

namespace kel {

class xuiContainer;

struct kelCollectPhase {
    enum : std::int32_t { Idle = 0, Growing = 1, Shrinking = 2, Flying = 4, Collected = 6 };
};

class kelSpecialItem1 : public kelSpecialItem, public kelApplicationLink {
public:
    kelSpecialItem1();

    void update(float dt) override;
    bool handleEvent(const xuiEvent& event) override;
    // The collection is over (not when the application finishes it).
    virtual void onCollected();

    // Lifts the item out of its scene onto the search area and starts the pulses.
    void startCollect();

    static constexpr float kPulseSeconds = 0.4f;
    static constexpr float kFlightSeconds = 0.85f;
    static constexpr float kPulseScale = 1.25f;
    static constexpr float kFirstStep = 1.0f / 48.0f;
    static constexpr float kStepGrowth = 0.02f;  // per frame
    static constexpr float kFrameSeconds = 0.031f;
    static constexpr std::int32_t kPulses = 2;

    // Where a collected item flies to, in screen coordinates; converted into
    // the space of the node it flies in when the flight starts.
    xuiRect collectTarget;

    xuiContainer* area = nullptr;           // what it flies in (not owned)
    xuiContainer* homeContainer = nullptr;  // where it came from (not owned)
    std::int32_t phase = kelCollectPhase::Idle;
    xuiPoint home;    // its position when clicked, in the space it flies in
    xuiRect flight;   // the flight target in that space
    float endScaleX = 1.0f;
    float endScaleY = 1.0f;
    bool collecting = false;
    std::int32_t homeIndex = -1;
    kelPulse pulse{kPulseSeconds, kPulseScale, kStepGrowth, kFrameSeconds, kPulses};
    float elapsed = 0.0f;
    float scale = 1.0f;
    float startAlpha = 1.0f;
    float endAlpha = 0.0f;

protected:
    explicit kelSpecialItem1(std::int32_t type);  // a subclass passes its own id

    // What the kind tells the application at the click.
    virtual void onClicked(std::int32_t x, std::int32_t y);

private:
    void stepPulse();
    void fly();
    // Its scaled picture centred on its home position.
    void centreOnHome();
    std::int32_t pictureWidth() const;
    std::int32_t pictureHeight() const;
};

}  // namespace kel
