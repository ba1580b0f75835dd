// The score keeper: the player's running total, shown as a number, and the
// scoring events of the search scenes and every mini-game. Points come from
// the tuning table "scoring.xml"; a quick repeat of the same kind of event
// earns a speed bonus; penalties never take the total below 0. Every event
// shows its points as floating text where it happened.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/xmlParser.h"
#include "engine/xuiControl.h"
#include "engine/xuiLabel.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelApplicationLink.h"
#include "src/kelNode.h"

namespace kel {

class kelFloatingPoints;
class kelXMLExtension;
class xuiSFX;

// The scoring constants in the order of the tuning table; each key is its
// element name in "scoring.xml".
#define KEL_SCORING_CONSTANTS(X)                                                                          \
    X(kStdObjectFound) X(kStdSpeedBonusIncr) X(kStdSpeedBonusMax) X(kStdSpeedBonusMin)                   \
    X(kTileGameTileSwap) X(kTileGameSpeedBonus) X(kTileRotationInPlace) X(kTileRotationSpeedBonus)       \
    X(kWordSearchWordFound) X(kWordSearchSpeedBonus) X(kMatchOneMatchItem) X(kMatchOneSpeedBonus)        \
    X(kMatchOneNoMatch) X(kMatchTwoMatchItem) X(kMatchTwoSpeedBonus) X(kMatchThree)                      \
    X(kMatchThreePerCascade) X(kMatchThreeClearTile) X(kMatchThreeShufflePenalty)                        \
    X(kMahjongGameTileMatch) X(kMahjongGameTileMatchSpeedBonus) X(kJigsawPieceInPlace)                  \
    X(kJigsawSpeedBonus) X(kISpySearchBonus) X(kISpyObjectPicked) X(kISpySpeedBonusIncr)                \
    X(kISpySpeedBonusMax) X(kISpySpeedBonusMin) X(kISpyObjectRandomClickPenalty) X(kLevelTimeBonus)     \
    X(kHintPenalty) X(kSpecialItem1Found) X(kSpecialItem2Found) X(kUnlockedUnlimited)                   \
    X(kHiddenItemFound) X(kHiddenItemAllFound) X(kSkipPuzzlePenalty) X(kAchievementUnlocked)            \
    X(kFinalePuzzle)

struct kelScoringConstants {
#define KEL_SCORING_FIELD(key) std::int32_t key = 0;
    KEL_SCORING_CONSTANTS(KEL_SCORING_FIELD)
#undef KEL_SCORING_FIELD
};

// Milliseconds within which a repeat of an event kind is fast.
inline constexpr std::uint32_t kelSpeedBonusWindow = 3000;

class kelScore : public kelNode<xuiControl>, public kelApplicationLink {
public:
    // The event clocks: each kind of event is timed against the previous
    // event on its own clock.
    enum Clock : std::int32_t { PickClock = 0, PieceClock = 1, RotationClock = 2, WordClock = 3, MahjongClock = 4 };
    static constexpr std::int32_t kClockCount = 5;
    // Misses within this many milliseconds cost the random-click penalty.
    static constexpr std::uint32_t kMissWindow = 2000;
    static constexpr std::int32_t kMissRing = 5;
    enum Sound : std::int32_t { PenaltySound = 0, BonusSound = 1, SecondBonusSound = 2, SoundCount = 3 };
    enum PenaltyPlace : std::int32_t { HintPlace = 0, ShufflePlace = 1, SkipPlace = 2, PlaceCount = 3 };
    struct Place {
        std::int32_t x = 0, y = 0, width = 0;
    };

    kelScore();

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // Draws the total, grouped in thousands.
    void render(xuiRenderContext& context) override;

    // The constants from a configuration file; a key it lacks keeps its value.
    void loadScoring(const std::u16string& path);
    void setTotal(std::int32_t value);

    // The events; x and y are where the points appear, in the coordinates of
    // the floating text template's parent.
    void addObjectPicked(std::int32_t x, std::int32_t y);
    void addStdObjectFound(std::int32_t x, std::int32_t y);
    void addWordFound(std::int32_t x, std::int32_t y);
    void addMahjongMatch(std::int32_t x, std::int32_t y);
    void addTileRotatedInPlace(std::int32_t x, std::int32_t y);
    void addTileSwap(std::int32_t x, std::int32_t y);
    void addMatchTwo(std::int32_t x, std::int32_t y);
    void addJigsawPiece(std::int32_t x, std::int32_t y);
    void addMatchThree(std::int32_t x, std::int32_t y, std::int32_t runLength, std::int32_t cleared,
                       std::int32_t cascades);
    void addHiddenItem(std::int32_t x, std::int32_t y, std::int32_t found, std::int32_t totalCount);
    void addSpecialItem1(std::int32_t x, std::int32_t y);
    void addHintPenalty();
    void addShufflePenalty();
    void addSkipPuzzlePenalty();
    // A click that hit nothing; true when it cost the random-click penalty.
    bool registerMissClick(std::int32_t x, std::int32_t y);
    // A set completed; hintActive: a hint was shown for it.
    void countPerfectSearch(bool hintActive);

    // The display library's milliseconds, or the application's clock when
    // it has one of its own.
    std::uint32_t now() const;

    kelFloatingPoints* floatingPoints = nullptr;  // the template; not owned
    xuiSFX* sounds[SoundCount] = {};              // not owned
    xuiLabel totalLabel;
    std::int32_t total = 0;
    kelScoringConstants constants;
    std::int32_t missCount = 0;
    std::int32_t stdSpeedBonus = 1000;
    std::int32_t searchSpeedBonus = 1000;
    std::int32_t perfectSearchCounter = 0;
    std::int32_t perfectSearchThreshold = 10;
    std::uint32_t lastEventTimes[kClockCount] = {};
    // An event with no earlier one on its clock is never fast.
    bool clockStarted[kClockCount] = {};
    std::uint32_t missTimes[kMissRing] = {};
    std::u16string speedBonusText;
    std::u16string hiddenItemFormat;  // one integer: the hidden items found
    Place penaltyPlaces[PlaceCount];

    // What the level flow keeps here for the summary: the level's points,
    // its objects found and to find, and its perfect-win bonus.
    std::int32_t levelScore = 0;
    std::int32_t objectsFound = 0;
    std::int32_t objectsTotal = 0;
    std::int32_t perfectWinBonus = 0;

private:
    struct FixedBonusEvent;
    void addFixedBonusEvent(const FixedBonusEvent& event, std::int32_t x, std::int32_t y);
    // Base points, then the speed bonus when the event is fast on the clock.
    void addGrowingBonusEvent(std::int32_t points, std::int32_t& bonus, std::int32_t increment, std::int32_t maximum,
                              std::int32_t minimum, bool fast, std::int32_t x, std::int32_t y);
    void addPenalty(std::int32_t amount, PenaltyPlace place);

    bool isFast(Clock clock) const;
    void stamp(Clock clock);
    void play(Sound sound);
    // Floating text: line i's caption and place, then a copy of the template.
    void setLine(std::int32_t index, const std::u16string& text, std::int32_t x, std::int32_t y,
                 std::int32_t width = 200);
    void spawn(float duration, std::int32_t lines);
    void showPoints(std::u16string_view prefix, std::int32_t amount, std::int32_t x, std::int32_t y);
    void showSpeedBonus(std::int32_t points, std::int32_t bonus, std::int32_t x, std::int32_t y);
    void clampTotal();
};

}  // namespace kel
