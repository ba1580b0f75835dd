// This game's scene button of the map: the four state pictures of its icon
// slot, the dimmed look of a disabled scene with nothing left, and its own
// fade and hover ending.
#pragma once

#include <cstdint>

#include "src/kelSceneButton.h"

namespace kel {

class xuiImage;

// The state pictures of an icon slot.
struct kelScenePicture {
    enum : std::int32_t { Normal = 0, Hover = 1, Pushed = 2, Disabled = 3, Count = 4 };
};

class kelMireluneSceneButton : public kelSceneButton {
public:
    // A disabled scene with nothing left shows its picture and number dimmed.
    static constexpr float kEmptyDim = 0.7f;
    static constexpr std::int32_t kPushedShift = 2;

    kelMireluneSceneButton();

    // The fade, the end of a hover the pointer left unseen, the state's picture, the click.
    void update(float dt) override;
    // The state texture at the icon offsets, shifted when pushed; no caption.
    void render(xuiRenderContext& context) override;

    void showAll(bool show) override;
    // Shows the pictures of the state and centres the title and number as one text from home x.
    void showAndMeasure(bool show, bool ignored) override;
    void setAlpha(float a) override;
    void setStateImage(std::int32_t index, xuiImage* image) override;

    xuiImage* pictures[kelScenePicture::Count] = {};  // not owned
};

}  // namespace kel
