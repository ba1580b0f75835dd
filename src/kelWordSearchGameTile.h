// One letter cell of the word-search grid: its background, the overlay of a
// selection or hint, its letter, and its fade at the end of the game.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/xuiControl.h"
#include "src/kelNode.h"

namespace kel {

class xuiFont;
class xuiImage;
class xuiTexture;

class kelWordSearchGameTile : public kelNode<xuiControl> {
public:
    static constexpr std::int32_t kBackgrounds = 6;

    kelWordSearchGameTile();
    ~kelWordSearchGameTile() override;

    void update(float dt) override;
    void render(xuiRenderContext& context) override;

    // A background index drawn among the textures that exist (0 when none does).
    void pickBackground(const std::function<float()>& random);
    // The real letter and the one shown, which may be in the other case.
    void setLetters(char16_t real, char16_t shown);
    char16_t realLetter() const { return real_; }
    const std::u16string& shownText() const { return shown_; }
    // Starts the fade to target after delay (seconds).
    void startFade(float target, float duration, float delay);

    std::array<xuiTexture*, kBackgrounds> backgrounds{};  // not owned
    std::int32_t background = 0;
    xuiTexture* selectedTexture = nullptr;  // not owned
    xuiFont* font = nullptr;                // not owned
    xuiImage* shadow = nullptr;             // in "shadows"; not owned
    xuiImage* locked = nullptr;             // in "locked"; not owned
    bool paused = false;    // the letter is not drawn
    bool found = false;     // the background is not drawn
    bool inWord = false;
    bool selected = false;  // the overlay is drawn
    std::int32_t letterOffsetX = 0;
    std::int32_t letterOffsetY = 0;
    float alpha = 1.0f;
    bool fading = false;
    float fadeTarget = 1.0f;
    float fadeDuration = 0.0f;
    float fadeElapsed = 0.0f;
    float fadeDelay = 0.0f;

private:
    char16_t real_ = 0;
    std::u16string shown_;
};

}  // namespace kel
