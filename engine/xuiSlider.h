// A horizontal slider: a bar picture and a knob dragged over it, smoothly or
// in steps, over an integer value range.
#pragma once

#include <cstdint>

#include "engine/xuiControl.h"
#include "engine/xuiRect.h"

namespace kel {

class xuiSFX;
class xuiTexture;

struct xuiSliderType {
    enum : std::int32_t { Smooth = 0, Discrete = 1 };
};
struct xuiKnobState {
    enum : std::int32_t { Normal = 0, Over = 1, Dragged = 2, Count = 3 };
};

// Truncates toward zero, then adds 1 when the rest is at least 0.5 (so
// negative values go toward zero). Saturates to the 32-bit range; NaN gives 0.
std::int32_t roundHalfUp(float x);

class xuiSlider : public xuiControl {
public:
    xuiSlider();  // type 10
    explicit xuiSlider(std::int32_t type);  // the game's slider passes its own id
    ~xuiSlider() override;

    void render(xuiRenderContext& context) override;
    bool handleEvent(const xuiEvent& event) override;
    // After every drag step; empty here.
    virtual void onValueChanged();

    // Nothing unless the bar and the current knob picture are set; clamps,
    // stores and places the knob; invalidates.
    void setValue(std::int32_t v);
    std::int32_t getValue() const { return value; }
    void setRange(std::int32_t min, std::int32_t max);  // invalidates
    std::int32_t getMinimum() const { return minimum; }
    std::int32_t getMaximum() const { return maximum; }
    void setType(std::int32_t t);  // invalidates
    std::int32_t getType() const { return type; }

    void setBarTexture(xuiTexture* texture);                         // invalidates
    void setKnobTexture(std::int32_t index, xuiTexture* texture);    // 0..2; invalidates
    xuiTexture* getBarTexture() const { return barTexture; }
    xuiTexture* getKnobTexture(std::int32_t index) const;
    void setKnobOffset(std::int32_t x, std::int32_t y);  // invalidates
    void setBarOffset(std::int32_t x, std::int32_t y);   // invalidates
    void setClickSound(xuiSFX* sound) { clickSound = sound; }

    // Bar width minus the width of the given knob picture (0 without either).
    std::int32_t travel(std::int32_t knobIndex) const;
    // The slider's rectangle; with a picture for the current knob state its x
    // is slider x + knob position and its size the picture's.
    xuiRect knobRect() const;

    std::int32_t type = xuiSliderType::Smooth;
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    std::int32_t value = 0;
    xuiTexture* barTexture = nullptr;
    xuiTexture* knobTextures[xuiKnobState::Count] = {};
    std::int32_t knobState = xuiKnobState::Normal;
    std::int32_t knobPosition = 0;  // pixels from the bar's left edge
    std::int32_t grabOffset = 0;
    xuiSFX* clickSound = nullptr;
    std::int32_t knobOffsetX = 0;
    std::int32_t knobOffsetY = 0;
    std::int32_t barOffsetX = 0;
    std::int32_t barOffsetY = 0;

protected:
    void setKnobState(std::int32_t s);
    // Knob position and value from a pointer x while dragging.
    void dragTo(std::int32_t pointerX);
};

}  // namespace kel
