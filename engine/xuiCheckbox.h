// A two-state box that toggles when pressed inside its hit area.
#pragma once

#include <cstdint>

#include "engine/xuiControl.h"
#include "engine/xuiRect.h"

namespace kel {

class xuiSFX;
class xuiTexture;

struct xuiCheckboxState {
    enum : std::int32_t { Off = 0, OffHover = 1, OnHover = 2, On = 3, Count = 4 };
};

class xuiCheckbox : public xuiControl {
public:
    xuiCheckbox();  // type 4
    explicit xuiCheckbox(std::int32_t type);
    ~xuiCheckbox() override;

    void render(xuiRenderContext& context) override;
    bool handleEvent(const xuiEvent& event) override;
    // Without an explicit hit area, the hit area becomes (0, 0, w, h).
    void onRectChanged(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) override;

    std::int32_t getState() const { return state; }
    void setState(std::int32_t s);  // invalidates
    bool isChecked() const { return state == xuiCheckboxState::On || state == xuiCheckboxState::OnHover; }

    // By state index 0..3; others ignored.
    void setTexture(std::int32_t index, xuiTexture* texture);
    xuiTexture* getTexture(std::int32_t index) const;
    void setOffset(std::int32_t index, std::int32_t x, std::int32_t y);
    xuiPoint getOffset(std::int32_t index) const;

    void setClickSound(xuiSFX* sound) { clickSound = sound; }
    void setOnSound(xuiSFX* sound) { onSound = sound; }

    // Relative to the check box's position; marks it explicit.
    void setHitArea(const xuiRect& r);
    xuiRect getHitArea() const { return hitArea; }

    xuiPoint largestTextureSize() const;

    std::int32_t state = xuiCheckboxState::Off;  // the radio group writes it directly
    xuiTexture* textures[xuiCheckboxState::Count] = {};
    xuiSFX* clickSound = nullptr;
    xuiSFX* onSound = nullptr;
    bool explicitHitArea = false;
    xuiRect hitArea;
    xuiPoint offsets[xuiCheckboxState::Count] = {};
};

}  // namespace kel
