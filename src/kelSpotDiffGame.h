// The spot-the-difference game: two versions of a picture side by side, a
// round of differences hidden on one or the other, found by clicking either
// picture while a crosshair marks the same place on the other one.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/xmlParser.h"
#include "engine/xuiContainer.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelApplicationLink.h"
#include "src/kelHintTarget.h"
#include "src/kelMiniGameLevel.h"
#include "src/kelNode.h"
#include "src/kelPlayerProfile.h"
#include "src/kelSpotDiffRules.h"

namespace kel {

class kelClock;
class kelEyeSpyAnimation;
class kelScore;
class kelSpotDiffObject;
class kelXMLExtension;
class xuiImage;
class xuiSFX;

class kelSpotDiffGame : public kelNode<xuiContainer>,
                        public kelApplicationLink,
                        public kelMiniGameLevel,
                        public kelHintTarget {
public:
    enum State : std::int32_t { Waiting = 0, Playing = 1 };
    enum Feedback : std::size_t { Hint, Success, Wrong, FeedbackCount };

    kelSpotDiffGame();
    ~kelSpotDiffGame() override;

    // The key the player's progress in this level is kept under.
    // "unlimited_" before the name while the player is in unlimited play.
    void setLevelKey(const std::u16string& name);
    std::u16string levelKey;

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // Looks up the crosshair and the feedback animations below the first child.
    void bindAnimations();
    // Forgets the current round: its pieces are hidden, the list emptied,
    // and no round is set up until the next one is dealt.
    void clearObjects();
    // A round of at most that many differences, laid out 0 left, 1 right or
    // 2 at random; or the round saved entries ("id:side,found") describe.
    void newRound(std::int32_t pairs, std::int32_t layout);
    void restoreRound(std::int32_t layout, const std::vector<std::u16string>& found);
    // Differences of the round whose found animation has not ended.
    std::int32_t differencesLeft() const;
    // A round was dealt from the level (one of no differences too); without
    // one the game never ends by itself.
    bool hasRound() const { return roundDealt_ && !roundIsStale(); }
    // Stops taking clicks and has the level completed.
    void skip();
    void showHint() override;
    // A found piece still pulsing is finished at once: it goes back to its
    // picture hidden and is counted, as its last update would have done.
    void finishFoundAnimations();
    // The round as the profile keeps it: each difference's shown copy.
    std::vector<kelStdObject> savedObjects() const;

    void update(float dt) override;
    bool handleEvent(const xuiEvent& event) override;

    // The crosshair follows the pointer on the other picture.
    void moveCrosshair(std::int32_t x, std::int32_t y);

    // Waiting until a round is dealt and its instructions are read.
    std::int32_t state = Waiting;
    std::int32_t layoutSide = 0;
    bool hintShowing = false;
    bool roundFinished = false;
    std::int32_t pairCount = 0;
    std::int32_t differenceCount = 0;
    kelSpotDiffView view;
    std::vector<kelSpotDiffObject*> differences;
    std::vector<kelEyeSpyAnimation*> feedback;
    std::array<kelEyeSpyAnimation*, FeedbackCount> templates{};
    xuiImage* crosshair = nullptr;
    xuiImage* leftForeground = nullptr;
    xuiImage* rightForeground = nullptr;
    xuiSFX* foundSound = nullptr;
    xuiSFX* missSound = nullptr;
    xuiSFX* doorSound = nullptr;  // kept; the game plays no door
    kelClock* clock = nullptr;    // kept; the game leaves the clock alone
    kelScore* score = nullptr;

    // What the game draws from and where the pointer is; the runtime's
    // generator and the display's pointer unless a test says otherwise.
    kelPictureRandom random;
    std::function<xuiPoint()> pointer;

private:
    // A round dealt from level data that has since gone is dropped untouched.
    bool roundIsStale() const { return roundLevel_ != getLevelData(); }
    void dropStaleRound();
    // The side containers of the chosen layout, or null.
    bool findSides(std::int32_t choice, xuiContainer*& leftSide, xuiContainer*& rightSide);
    bool beginRound(std::int32_t layout, xuiContainer*& leftSide, xuiContainer*& rightSide);
    void showSide(xuiContainer* side);
    void showPictures(xuiContainer* leftSide, xuiContainer* rightSide);
    void checkRoundComplete();
    void showSuccessAnimation(const xuiRect& r);
    void showWrongAnimation(std::int32_t x, std::int32_t y);
    void playFeedback(kelEyeSpyAnimation* t, std::int32_t left, std::int32_t top);
    bool reapFeedback();
    void play(xuiSFX* sound);

    xuiNode* roundLevel_ = nullptr;  // the level data the round was dealt from
    bool roundDealt_ = false;
};

}  // namespace kel
