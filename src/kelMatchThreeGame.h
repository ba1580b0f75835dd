// The match-three game: takes the player's picks and drags, swaps the two
// picked items and lets the board resolve the move; runs the hints, the
// tutorial's help bubbles, the shuffle and the end of the level.
#pragma once

#include <cstdint>
#include <string>

#include "engine/xmlParser.h"
#include "engine/xuiContainer.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelApplicationLink.h"
#include "src/kelHintTarget.h"
#include "src/kelMatchThreeTuning.h"
#include "src/kelMiniGameLevel.h"
#include "src/kelNode.h"

namespace kel {

class kelXMLExtension;
class kelClock;
class kelScore;
class kelMatchThreeGameBoard;
class kelMatchThreeGameTile;
class xuiImage;
class xuiSFX;

struct kelMatchThreeGameState {
    enum : std::int32_t {
        Inactive = 0,
        Starting = 2,
        FirstHelp = 3,
        SecondHelp = 4,
        Idle = 5,
        Picked = 6,
        Swapping = 7,
        SwappingBack = 8,
        Resolving = 9,
        Completing = 11,
        ClosingPause = 12
    };
};

class kelMatchThreeGame : public kelNode<xuiContainer>,
                          public kelApplicationLink,
                          public kelMiniGameLevel,
                          public kelHintTarget {
public:
    kelMatchThreeGame();

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // Reads the tuning values from the named configuration file; an absent
    // key or a file that does not parse keeps the current value.
    void loadTuning(const std::u16string& fileName);

    // Sets the level up on the board the loader gave (the level data).
    void loadLevel(const std::u16string& levelName, bool tutorial, bool lastBonusLevel);
    void showHint() override;
    // Only while idle or picked; asked while a move plays, it waits for the
    // board to settle, so the shuffle penalty always buys a shuffle.
    void shuffle();
    void continueAfterHelp();
    // Ends the game as won or skipped.
    void complete();
    void setPaused(bool paused) override;
    // A new level, or none: every link into the old level's document goes.
    void setLevelData(xuiNode* node) override;
    // The board's first cascade has settled: the tutorial's second bubble.
    // True lets the board go on.
    bool showSecondHelp();
    void onNoMoreMoves();

    void update(float dt) override;
    bool handleEvent(const xuiEvent& event) override;

    kelMatchThreeGameBoard* board() const;
    std::int32_t state() const { return state_; }
    bool isTutorial() const { return tutorial_; }
    bool secondHelpPending() const { return secondHelpPending_; }
    bool shufflePending() const { return shufflePending_; }
    kelMatchThreeGameTile* firstPick() const { return firstPick_; }
    kelMatchThreeGameTile* secondPick() const { return secondPick_; }
    // Cells of "tiles" that are on the board: all of them cleared wins.
    std::int32_t cellsToClear() const;

    kelMatchThreeTuning tuning;
    std::int32_t tilew = 0;
    std::int32_t tileh = 0;
    std::int32_t numbonuslevels = 0;
    float idleHintTime = 30.0f;

    // Sounds: click, start, drop-in, match, power-up, bomb, dialog.
    enum : std::int32_t { Click, Start, DropIn, Match, PowerUp, Bomb, Dialog, SoundCount };
    xuiSFX* sounds[SoundCount] = {};
    kelClock* clock = nullptr;
    kelScore* scoreKeeper = nullptr;

private:
    void play(std::int32_t sound);
    bool inPlayArea(std::int32_t x, std::int32_t y) const;
    void pickTileAt(std::int32_t x, std::int32_t y);
    kelMatchThreeGameTile* tileAtIfHit(std::int32_t row, std::int32_t col, std::int32_t x, std::int32_t y) const;
    kelMatchThreeGameTile* neighbourAt(std::int32_t x, std::int32_t y) const;
    void hideSelection();
    void swapPicked(bool back);
    bool swapFinished() const;
    void noMovesTest();
    void startShuffle();
    bool onFirstPickEvent(const xuiEvent& event);
    bool onSecondPickEvent(const xuiEvent& event);
    void hideBubble(const char16_t* id);

    // The HUD sets.
    void playSet();
    void busySet();
    void bubbleSet();
    void restoreSet();
    void endSet();
    void stopClock();

    xuiContainer* tiles_ = nullptr;
    xuiImage* playArea_ = nullptr;
    xuiImage* selection_ = nullptr;
    xuiImage* selections_[2] = {nullptr, nullptr};
    kelMatchThreeGameTile* firstPick_ = nullptr;
    kelMatchThreeGameTile* secondPick_ = nullptr;
    bool dragging_ = false;
    bool tutorial_ = false;
    bool secondHelpPending_ = false;
    bool lastBonusLevel_ = false;
    bool shufflePending_ = false;
    bool ended_ = false;  // complete ran for this level
    float closingPause_ = 0.0f;
    float timer_ = 0.0f;
    float playAreaAlpha_ = 1.0f;
    std::int32_t state_ = kelMatchThreeGameState::Inactive;
};

}  // namespace kel
