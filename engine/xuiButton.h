// A push button: five state pictures and caption fonts, roll-over and click
// sounds, and a click action that runs only after the released button has
// been drawn once (so the player sees it come up before anything happens).
#pragma once

#include <cstdint>
#include <string>

#include "engine/xuiControl.h"
#include "engine/xuiRect.h"

namespace kel {

class xuiCursor;
class xuiFont;
class xuiSFX;
class xuiTexture;

struct xuiButtonState {
    enum : std::int32_t { Normal = 0, Hover = 1, Pushed = 2, PushedOutside = 3, Disabled = 4, Count = 5 };
};

class xuiButton : public xuiControl {
public:
    xuiButton();  // type 3
    explicit xuiButton(std::int32_t type);
    ~xuiButton() override;

    // Runs onClick once the click is ready (see render).
    void update(float dt) override;
    // State picture and caption; a noted release becomes ready to fire.
    void render(xuiRenderContext& context) override;
    // The pointer states; nothing and false while disabled.
    bool handleEvent(const xuiEvent& event) override;

    // Stores the state; caption alpha 0.6 for disabled, else 1.0; invalidates.
    virtual void setState(std::int32_t state);
    // Whether the button chose a cursor shape; false here.
    virtual bool updateCursor(xuiCursor* cursor);
    // The click action; empty here.
    virtual void onClick();

    std::int32_t getState() const { return state; }

    void setCaption(const std::u16string& text) { caption = text; }  // no invalidation
    const std::u16string& getCaption() const { return caption; }

    // By state index 0..4; other indices are ignored (getters give null / 0).
    void setTexture(std::int32_t index, xuiTexture* texture);
    xuiTexture* getTexture(std::int32_t index) const;
    void setStateFont(std::int32_t index, xuiFont* f);
    xuiFont* getStateFont(std::int32_t index) const;
    void setCaptionOffset(std::int32_t index, std::int32_t x, std::int32_t y);
    xuiPoint getCaptionOffset(std::int32_t index) const;

    void setFont(xuiFont* f);  // the general font
    xuiFont* getFont() const { return font; }
    void setGlobalCaptionOffset(std::int32_t x, std::int32_t y);
    xuiPoint getGlobalCaptionOffset() const { return xuiPoint(globalCaptionOffsetX, globalCaptionOffsetY); }

    void setClickSound(xuiSFX* sound) { clickSound = sound; }
    void setRolloverSound(xuiSFX* sound) { rolloverSound = sound; }

    // Stores the alpha and sets the draw alpha of every state picture; invalidates.
    void setAlpha(float a);
    float getAlpha() const { return alpha; }

    // The largest width and height of the state pictures (0 when none is set).
    xuiPoint largestTextureSize() const;

    std::u16string caption;
    std::int32_t state = xuiButtonState::Normal;
    xuiSFX* clickSound = nullptr;     // not owned
    xuiSFX* rolloverSound = nullptr;  // not owned
    xuiTexture* textures[xuiButtonState::Count] = {};
    std::int32_t globalCaptionOffsetX = 0;
    std::int32_t globalCaptionOffsetY = 0;
    float alpha = 1.0f;
    float captionAlpha = 1.0f;
    bool releaseSeen = false;  // a release inside a pushed button was noted
    bool clickReady = false;   // the released button has been drawn
    xuiFont* font = nullptr;
    xuiFont* fonts[xuiButtonState::Count] = {};
    xuiPoint captionOffsets[xuiButtonState::Count] = {};

    // The alpha fade the game's buttons run (a fade runs while fadeDuration > 0).
    float fadeDelay = 0.0f;
    float startAlpha = 1.0f;
    float targetAlpha = 1.0f;
    float fadeDuration = 0.0f;
    float fadeElapsed = 0.0f;

protected:
    bool inside(std::int32_t x, std::int32_t y) const;
    void changeState(std::int32_t s);
};

}  // namespace kel
