// The search area of a hidden-object scene: takes the player's clicks and
// tests them against the listed pieces, plays the feedback animations, keeps
// the find logs and restores a scene the player left half done.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/xmlParser.h"
#include "engine/xuiContainer.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelApplicationLink.h"
#include "src/kelHintTarget.h"
#include "src/kelNode.h"

namespace kel {

class kelClock;
class kelEyeSpyAnimation;
class kelEyeSpyImage;
class kelEyeSpyPlaylist;
class kelEyeSpySet;
class kelHint;
class kelImage;
class kelPda;
class kelPlayerProfile;
class kelScore;
class kelXMLExtension;
class xuiControl;
class xuiFont;
class xuiSFX;

struct kelSceneState {
    enum : std::int32_t { Constructed = 0, Entered = 1, Filling = 3, Playing = 4 };
};

// The scene sounds by index.
struct kelSceneSound {
    enum : std::int32_t { Found = 0, NotFound = 1, InteractivePickUp = 2, ClueReveal = 3, ItemFill = 4, Count = 5 };
};

// The feedback templates by index, in the order of their ids.
struct kelFeedback {
    enum : std::int32_t { Hint = 0, Success = 1, MiniSuccess = 2, Wrong = 3, Pda = 4, Count = 5 };
};
extern const std::array<const char16_t*, kelFeedback::Count> kelFeedbackAnimationNames;

// One find: "(key:gamesplayed,levels,level):slot['piece id']".
using kelFindLogLine = std::u16string;
// One listed set: "piece id:slot".
using kelPickedListEntry = std::u16string;
using kelFindLog = std::vector<kelFindLogLine>;

class kelEyeSpyArea : public kelNode<xuiContainer>, public kelApplicationLink, public kelHintTarget {
public:
    kelEyeSpyArea();
    ~kelEyeSpyArea() override;

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    void update(float dt) override;
    // A left press inside the play rectangle: a find, or a miss.
    bool handleEvent(const xuiEvent& event) override;

    // The scene's key in the player's progress: the scene name, with
    // "unlimited_" before it in unlimited play.
    void setSceneKey(const std::u16string& name, bool unlimited) { sceneKey = (unlimited ? u"unlimited_" : u"") + name; }
    void enterScene(bool unlimited, bool miniGameScene);
    void resetFeedback();
    // Finds the feedback animations of the area.
    void bindFeedbackAnimations();
    // The lookup from piece id to set. Rejects a scene whose ids repeat, whose
    // sets lack pieces, or whose cells lack their strike-through lines.
    void buildPieceIndex();
    kelEyeSpySet* findSetOfPiece(const std::u16string& id) const;
    // Before the scene's document goes: found pieces go home, feedback copies
    // and the piece index are dropped, so nothing here points into the scene.
    void releaseSceneNodes();

    void showHint() override;
    // A pick-up item reached its target: the set's find, as a press would report it.
    void finishInteractiveSet(xuiControl* target, kelEyeSpySet* set, const std::u16string& itemId);
    void playSuccessAnimation(const xuiRect& r) { playOverRect(kelFeedback::Success, r); }
    void playMiniSuccessAnimation(const xuiRect& r) { playOverRect(kelFeedback::MiniSuccess, r); }
    void playHintAnimation(const xuiRect& r) { playOverRect(kelFeedback::Hint, r); }
    void playWrongAnimation(std::int32_t x, std::int32_t y) { playAtPoint(kelFeedback::Wrong, x, y, 0); }
    void playPdaAnimation(std::int32_t x, std::int32_t y) { playAtPoint(kelFeedback::Pda, x, y, 2); }
    void playSceneSound(std::int32_t index);

    void countPickAndAwardAchievements(kelEyeSpySet* set);
    void queueReplacementSet(kelEyeSpySet* set);
    void setSceneSuspended(bool suspended);

    // True also without an object list.
    bool allListedSetsFound() const;
    bool anyListedSetFound() const;
    // Complete sets whose strike-through has not ended and whose pick the
    // profile does not hold yet.
    std::int32_t countFoundSetsNotCrossedOff() const;
    // Those sets, marked as held by the profile from now on; answers how many.
    std::int32_t markFoundSetsCounted();
    std::int32_t countOpenListSlots() const;
    std::vector<kelPickedListEntry> buildPickedList() const;
    void clearFindLog(bool unlimited) { findLog(unlimited).clear(); }
    kelFindLog& findLog(bool unlimited) { return unlimited ? unlimitedLog_ : campaignLog_; }
    void clearListSlots();
    void appendFindLogLine(std::int32_t slot, const std::u16string& pieceId, bool unlimited);
    void resetPieces();

    // The strike-through line of a cell, or null.
    kelImage* lineImage(std::int32_t slot);
    // Reseeds the game's generator (through the application, so a fixed seed holds).
    void seedRandom();
    // Running feedback copies.
    std::size_t runningAnimations() const { return running_.size(); }
    kelEyeSpyAnimation* feedbackTemplate(std::int32_t index) const { return templates_[static_cast<std::size_t>(index)]; }

    kelEyeSpyPlaylist* objectList = nullptr;  // the scene's play list, or the main document's placeholder
    kelHint* hintButton = nullptr;
    kelClock* clock = nullptr;
    kelPda* pda = nullptr;
    kelPlayerProfile* profile = nullptr;
    kelScore* score = nullptr;
    xuiFont* font1 = nullptr;
    xuiFont* font2 = nullptr;
    std::array<xuiSFX*, kelSceneSound::Count> sounds{};
    bool hintActive = false;
    bool clicked = false;
    bool sceneCompletePending = false;
    float startDelay = 30.0f;
    std::int32_t findCounter = 0;
    std::u16string sceneKey;
    std::int32_t px = 0;
    std::int32_t py = 0;
    std::int32_t pw = 0;
    std::int32_t ph = 0;
    std::int32_t sceneState = kelSceneState::Constructed;

private:
    bool unlimitedPlay() const;
    // The play-through part of a find log line: "(key:gamesplayed,levels,level)".
    std::u16string playThrough() const;
    void restoreFromFindLog();
    void removeSet(kelEyeSpySet* set);
    void playOverRect(std::int32_t which, const xuiRect& r);
    void playAtPoint(std::int32_t which, std::int32_t x, std::int32_t y, std::int32_t shift);
    void play(std::int32_t which, std::int32_t left, std::int32_t top);
    void reapAnimations();
    static void dropCopy(kelEyeSpyAnimation* copy);
    bool offerToCollectibles(const xuiEvent& event);
    void reportFind(kelEyeSpySet* set, std::int32_t x, std::int32_t y);
    // The scene's object holder, or null when the scene's structure lacks it.
    xuiContainer* objectHolder() const;

    std::array<kelEyeSpyAnimation*, kelFeedback::Count> templates_{};
    std::vector<kelEyeSpyAnimation*> running_;  // owned by their templates' parents
    std::map<std::u16string, kelEyeSpySet*> pieceIndex_;
    kelFindLog campaignLog_;
    kelFindLog unlimitedLog_;
};

}  // namespace kel
