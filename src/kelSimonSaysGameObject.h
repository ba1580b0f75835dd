// One button of the memory sequence game: it lights up as a step of the
// sequence and takes the player's clicks on its picture.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiImage.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelNode.h"

namespace kel {

class kelSimonSaysGame;
class kelXMLExtension;
class xuiSFX;
class xuiTexture;

class kelSimonSaysGameObject : public kelNode<xuiImage> {
public:
    struct State {
        enum : std::int32_t { Normal = 0, Hover = 1, Pushed = 2 };
    };
    struct Mode {
        enum : std::int32_t { Active = 0, Inactive = 1, HighlightIn = 4, HighlightHold = 5, HighlightPause = 6 };
    };
    struct Sound {
        enum : std::int32_t { Rollover = 0, Press = 1 };
    };

    // What the pointer does to a button, by the button's state and where the
    // pointer is.
    enum class Pointer { Motion, LeftDown, LeftUp, Other };
    struct PointerOutcome {
        std::int32_t state;
        bool handled = false;
        bool rollover = false;  // the rollover sound
        bool press = false;     // the press sound
        bool click = false;     // a completed click
    };
    static PointerOutcome onPointer(std::int32_t state, Pointer pointer, bool leftHeld, bool inside);

    kelSimonSaysGameObject();
    ~kelSimonSaysGameObject() override;

    void update(float dt) override;
    void render(xuiRenderContext& context) override;
    bool handleEvent(const xuiEvent& event) override;

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // That state's picture becomes the image's.
    void setButtonState(std::int32_t state);
    std::int32_t buttonState() const { return state_; }
    void setMode(std::int32_t mode) { mode_ = mode; }
    std::int32_t mode() const { return mode_; }
    // In the parent's space, on an opaque pixel of the current picture.
    bool hitTest(std::int32_t x, std::int32_t y);
    void playSound(std::int32_t which);
    // Lights the highlight: it fades in over seconds, holds as long, then
    // rests a moment before the button is active again.
    void startHighlight(float seconds);
    float highlightAlpha() const { return highlightAlpha_; }
    // Not taking clicks: the pointer shows the arrow over it.
    bool busy() const;

    void setGame(kelSimonSaysGame* game) { game_ = game; }

    xuiTexture* textures[3] = {};  // normal, hover, pushed
    xuiTexture* highlight = nullptr;
    xuiSFX* sounds[2] = {};  // rollover, press

private:
    kelSimonSaysGame* game_ = nullptr;
    std::int32_t state_ = State::Normal;
    std::int32_t mode_ = Mode::Inactive;
    bool clicked_ = false;
    bool report_ = false;
    float highlightAlpha_ = 1.0f;
    float startAlpha_ = 1.0f;
    float endAlpha_ = 1.0f;
    float highlightDuration_ = 0.0f;
    float highlightTimer_ = 0.0f;
};

}  // namespace kel
