// The three-stage finale.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/xmlParser.h"
#include "engine/xuiContainer.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelApplicationLink.h"
#include "src/kelFinaleRules.h"
#include "src/kelHintTarget.h"
#include "src/kelNode.h"

namespace kel {

namespace kelFinalPuzzleStage {
enum : std::int32_t { Stage1 = 0, Stage2 = 1, Stage3 = 2 };
}

class kelFinalJigSawGame;
class kelFinalMahjongGame;
class kelFinalPuzzleObject;
class kelFinalPuzzleScrollItemBox;
class kelJigSawGameScrollBox;
class kelScore;
class kelXMLExtension;
class xuiCursor;
class xuiImage;
class xuiSFX;

struct kelFinalPuzzleSound {
    enum : std::int32_t { Picked = 0, Missplaced = 1, EngineOn = 2, DoorsOpen = 3, Completed = 4, Count = 5 };
};

#define KEL_FINAL_PUZZLE_STATES(X) \
    X(Playing, 0)                  \
    X(WinDelay, 2)                 \
    X(BasketFadingIn, 3)           \
    X(BasketFadingOut, 4)          \
    X(DoorOpening, 5)              \
    X(AdventureCompleted, 8)       \
    X(WaitingToEnd, 9)             \
    X(Finished, 10)

struct kelFinalPuzzleState {
#define KEL_FINAL_PUZZLE_STATE(name, value) name = value,
    enum : std::int32_t { KEL_FINAL_PUZZLE_STATES(KEL_FINAL_PUZZLE_STATE) };
#undef KEL_FINAL_PUZZLE_STATE
};

class kelFinalPuzzle : public kelNode<xuiContainer>, public kelApplicationLink, public kelHintTarget {
public:
    explicit kelFinalPuzzle(std::int32_t type);

    kelFinalJigSawGame* finalJigSawGame = nullptr;
    kelJigSawGameScrollBox* finalJigSawTray = nullptr;
    // The finale's mahjong the hint asks; nothing sets it, and without it a hint does nothing.
    kelFinalMahjongGame* finalMahjong = nullptr;
    void showHint() override;

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    void update(float dt) override;
    bool handleEvent(const xuiEvent& event) override;

    virtual void updateCursor(xuiCursor* cursor);
    virtual void onObjectClicked(kelFinalPuzzleObject* object, std::int32_t x, std::int32_t y);
    virtual void onObjectHover(kelFinalPuzzleObject* object);
    virtual void onObjectTaken(kelFinalPuzzleObject* object);
    virtual bool onObjectDropped(kelFinalPuzzleObject* object);
    virtual void onObjectReleased(kelFinalPuzzleObject* object);
    virtual void pressButton(kelFinalPuzzleObject* object, const std::u16string& name);

    void playSound(std::int32_t index);

    // The stage 0, 1 or 2.
    std::int32_t stage = 1;

    // Keeps the image "finalanimminisucess" below the puzzle as the success animation.
    void bindSuccessAnimation();
    void resetStage3();
    void resetStages();
    // Enters the stage and shows the puzzle.
    void setStage(std::int32_t next);
    void enterStage1();
    void enterStage2();
    void enterStage3();
    void openBasketView();
    void closeBasketView();
    bool isComplete() const;
    bool isWon() const;

    kelScore* scoreKeeper = nullptr;
    std::array<xuiSFX*, kelFinalPuzzleSound::Count> sounds{};
    kelFinalPuzzleScrollItemBox* strip = nullptr;
    xuiContainer* objectContainer = nullptr;
    xuiContainer* currentStage = nullptr;
    xuiImage* successAnimation = nullptr;
    std::array<kelFinalPuzzleObject*, kelFinaleObject::Count> named{};
    bool basketViewOpen = false;
    bool doorOpen = false;
    bool gasCapOpen = false;
    // The pause before the finale is won; the finale's mahjong starts it too.
    void startWinDelay() {
        elapsed = 0.0f;
        winDelay = kWinDelaySeconds;
        state = kWinDelayState;
    }
    static constexpr float kWinDelaySeconds = 0.75f;
    static constexpr std::int32_t kWinDelayState = kelFinalPuzzleState::WinDelay;
    float winDelay = 0.0f;
    float elapsed = 0.0f;
    std::int32_t state = kelFinalPuzzleState::Playing;
    std::int32_t previousState = kelFinalPuzzleState::Playing;

protected:
    // What the rules know of the objects now.
    kelFinaleBoard board() const;
    kelFinalPuzzleObject* object(std::int32_t which) const { return named[static_cast<std::size_t>(which)]; }
    bool fitted(std::int32_t which) const;
    xuiImage* stageImage(const char16_t* id) const;
    void setCloseButtonState(std::int32_t buttonState) const;
    void refuseObject(kelFinalPuzzleObject* object);
    void fit(std::int32_t which);
    void openDoor();
    void raise(kelFinalPuzzleObject* object);
    // The current stage's own objects (its buttons) report to this puzzle.
    void adoptStageObjects();
    // Hides the current stage unless it is the next one.
    void leaveStageFor(xuiContainer* next);
    // The object back into its remembered parent at its old index.
    void putBack(kelFinalPuzzleObject* object);
};

}  // namespace kel
