// The object-placement game: the two pictures of a level, each chosen object
// missing from one of them and waiting, scaled down, in a tray; the player
// carries each copy from the tray to where it is missing.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/xmlParser.h"
#include "engine/xuiContainer.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelApplicationLink.h"
#include "src/kelHintTarget.h"
#include "src/kelMiniGameLevel.h"
#include "src/kelNode.h"
#include "src/kelPlaceGameRules.h"
#include "src/kelSpotDiffRules.h"

namespace kel {

class kelClock;
class kelEyeSpyAnimation;
class kelPlaceGameObject;
class kelScore;
class kelXMLExtension;
class xuiImage;
class xuiSFX;

class kelPlaceGame : public kelNode<xuiContainer>,
                     public kelApplicationLink,
                     public kelMiniGameLevel,
                     public kelHintTarget {
public:
    enum State : std::int32_t { Idle = 0, Playing = 2, Holding = 3, AllPlaced = 4 };
    enum Feedback : std::size_t { Hint, Success, Wrong, FeedbackCount };
    enum Sound : std::size_t { PickUp, Placed, Misplaced, Door, SoundCount };
    enum Door : std::size_t { LeftSide, LeftSeam, RightSide, RightSeam, DoorCount };

    kelPlaceGame();
    ~kelPlaceGame() override;

    // A game of at most count objects, each missing from one picture.
    void setUp(std::int32_t count);
    // Places every copy left, in the tray or waiting (the skip action).
    void solve();
    void showHint() override;
    // The copies now in the tray.
    std::int32_t trayCount() const { return static_cast<std::int32_t>(tray.size()); }
    // The copies of the game, placed or not.
    std::int32_t objectCount() const { return static_cast<std::int32_t>(copies.size()); }

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // Looks up the feedback animations below the first child.
    void bindAnimations();
    // Deletes the copies; the game is idle until the next set-up.
    void releaseObjects();

    void update(float dt) override;
    bool handleEvent(const xuiEvent& event) override;

    std::int32_t state = Idle;
    bool hintShowing = false;
    kelPlaceTray trayArea;
    std::vector<kelPlaceGameObject*> copies;  // in dealt order
    std::vector<kelPlaceGameObject*> tray;    // left to right
    kelPlaceGameObject* held = nullptr;
    std::vector<kelEyeSpyAnimation*> feedback;
    std::array<kelEyeSpyAnimation*, FeedbackCount> templates{};
    std::array<xuiImage*, DoorCount> doors{};
    std::array<xuiSFX*, SoundCount> sounds{};
    xuiContainer* trayContainer = nullptr;
    kelClock* clock = nullptr;  // kept; the game leaves the clock alone
    kelScore* score = nullptr;

    // What the game draws from; the runtime's generator unless a test says otherwise.
    kelPictureRandom random;

private:
    void layoutTray();
    bool pickUp(const xuiEvent& event);
    bool handleHeldObject(const xuiEvent& event);
    void place(kelPlaceGameObject* copy);
    void showSuccessAnimation(const xuiRect& r);
    bool removeFinishedAnimations();
    void playSound(std::size_t index);
    // Takes a copy out of the spare ones no container holds.
    std::unique_ptr<xuiControl> takeSpare(kelPlaceGameObject* copy);

    // The copies no container holds: not yet in the tray, or placed.
    std::vector<std::unique_ptr<xuiControl>> spare_;
};

}  // namespace kel
