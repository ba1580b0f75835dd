// The main menu screen: the references the application shows and hides its
// buttons and pictures by, the player's welcome line, a timed fade-in, and a
// picture that sweeps across the menu every thirty seconds.
#pragma once

#include <cstdint>
#include <string>

#include "engine/xmlParser.h"
#include "engine/xuiContainer.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelApplicationLink.h"
#include "src/kelNode.h"

namespace kel {

class kelAllButton;
class kelImageFader;
class kelXMLExtension;
class xuiImage;
class xuiLabel;

struct kelMenuState {
    enum : std::int32_t { Idle = 0, FadingIn = 1, WaitingForAnimation = 2, Sweeping = 3, WaitingToSweep = 4 };
};

class kelMainMenu : public kelNode<xuiContainer>, public kelApplicationLink {
public:
    static constexpr float kFadeInSeconds = 0.75f;
    static constexpr float kSweepInterval = 30.0f;
    static constexpr float kSweepStart = 400.0f;
    static constexpr float kSweepEnd = 670.0f;
    static constexpr float kSweepStep = 3.5f;  // pixels per update, whatever the frame time

    kelMainMenu();

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // The container's fade, then the fade-in's end or a step of the sweep.
    void update(float dt) override;
    // The container's alpha, the buttons' captions going with their plates.
    void setAlpha(float alpha) override;

    // From transparent to opaque in 0.75 s; the sweep ends with it.
    void fadeIn();
    void hideAnimation();
    // Transparent with the fade stopped; the background "mmbackground" opaque.
    void stopFade();
    // The welcome text filled with the name into the player name label.
    void setWelcomeText(const std::u16string& name);

    // The sweep picture's alpha at x: in over 100 pixels up to 500, whole up
    // to 574, out over the 96 pixels to 670.
    static float sweepAlpha(float x);

    kelAllButton* disabledUnlimitedButton = nullptr;  // "disunlimitedbtn"
    kelAllButton* unlimitedButton = nullptr;          // "unlimitedbtn"
    kelAllButton* disabledBonusButton = nullptr;      // "disunlimitedbonusbtn"
    kelAllButton* bonusButton = nullptr;              // "unlimitedbonusbtn"
    kelImageFader* levelsStart = nullptr;
    kelImageFader* levelsPlayed = nullptr;
    kelImageFader* unlimitedLocked = nullptr;
    kelImageFader* unlimitedStart = nullptr;
    kelImageFader* bonusLocked = nullptr;  // "unlimitedbonuslocked"
    kelImageFader* bonusStart = nullptr;   // "unlimitedbonusstart"
    xuiImage* genderPictures[3] = {};      // "generic", "male", "female"
    xuiImage* certified = nullptr;
    xuiImage* lockUnlimited = nullptr;  // "imagelockunlimited"
    xuiImage* lockBonus = nullptr;      // "imagelockbonusgame"
    xuiImage* anim = nullptr;           // the sweep picture
    xuiImage* link = nullptr;           // "mmlink"
    xuiLabel* playerName = nullptr;
    float sweepTimer = 0.0f;
    float sweepWait = 2.0f;
    float sweepX = 253.0f;
    std::u16string welcomeText;      // one "%s" for the player's name
    std::u16string mainStartText;    // for the application
    std::u16string mainText;         // for the application
    std::int32_t state = kelMenuState::WaitingForAnimation;

private:
    void sweepStep();
};

}  // namespace kel
