// The in-game panel every search scene and mini-game shares: its buttons,
// value labels, text panels, sliding bars, special-item indicators, sounds,
// and the score keeper and clock it carries. It owns none of them: they are
// nodes of the same document, found by id.
#pragma once

#include <cstdint>
#include <string>

#include "engine/xmlParser.h"
#include "engine/xuiContainer.h"
#include "engine/xuiImage.h"
#include "engine/xuiLabel.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelApplicationLink.h"
#include "src/kelFormat.h"
#include "src/kelNode.h"

namespace kel {

class kelClock;
class kelImage;
class kelPlayerProfile;
class kelScore;
class kelXMLExtension;
class xuiButton;
class xuiSFX;
class xuiUse;

// X(index, name, attribute) of each table; an index without a row is never filled.
#define KEL_PDA_BUTTONS(X)                \
    X(0, Hint, u"hintbutton")            \
    X(1, Menu, u"menubutton")            \
    X(2, Solve, u"solvebutton")          \
    X(4, Shuffle, u"shufflebutton")      \
    X(5, Undo, u"undobutton")            \
    X(6, Map, u"mapbutton")              \
    X(7, Skip, u"skipbutton")            \
    X(8, Pause, u"pausebutton")

#define KEL_PDA_VALUE_LABELS(X)                                         \
    X(0, Level, u"levellabel")                                          \
    X(1, UnlimitedLevel, u"unlimitedlevellabel")                        \
    X(2, SpecialItem1Picked, u"specialitem1spickedlabel")               \
    X(3, SpecialItem1PickedData, u"specialitem1spickeddatalabel")       \
    X(4, SpecialItem2Picked, u"specialitem2spickedlabel")               \
    X(5, SpecialItem2PickedData, u"specialitem2spickeddatalabel")       \
    X(6, SceneItems, u"sceneitemslabel")                                \
    X(7, ItemsData, u"itemsdata")                                       \
    X(8, TotalItems, u"totalitemslabel")                                \
    X(9, TotalItemsData, u"totalitemsdata")                             \
    X(10, ItemsLeft, u"itemsleftlabel")                                 \
    X(11, RoundsLeft, u"roundsleftlabel")                               \
    X(12, TotalScore, u"totalscorelabel")                               \
    X(13, MatchesLeft, u"matchesleftlabel")                             \
    X(16, FinalPuzzle, u"finalpuzzlelabel")                             \
    X(17, BonusGame, u"bonusgamelabel")                                 \
    X(18, Time, u"timelabel")                                           \
    X(19, Relaxed, u"relaxedlabel")

#define KEL_PDA_TEXT_PANELS(X)                                  \
    X(0, Map, u"maptext")                                       \
    X(1, MapSolve, u"mapsolvetext")                             \
    X(2, MapUnlimited, u"mapunlimitedtext")                     \
    X(3, MapUnlimitedStd, u"mapunlimitedstdtext")               \
    X(4, MapUnlimitedSceneName, u"mapunlimitedscenenametext")   \
    X(9, EyeSpy, u"eyespytext")                                 \
    X(10, EyeSpyUnlimited, u"eyespyunlimitedtext")              \
    X(11, FinalSimonSays, u"finalsimonsaystext")                \
    X(12, FinalPuzzle, u"finalpuzzletext")                      \
    X(14, MapFinale, u"mapfinaletext")                          \
    X(15, MapPuzzleFinale, u"mappuzzlefinaletext")              \
    X(16, JigsawGame, u"jigsawgametext")

#define KEL_PDA_SOUNDS(X)                             \
    X(1, SpecialItem1Found, u"specialitem1foundsfx")  \
    X(2, SpecialItem2Found, u"specialitem2foundsfx")  \
    X(3, HiddenItemFound, u"hiddenitemfoundsfx")      \
    X(4, AchievementMap, u"achievementmapsfx")

#define KEL_PDA_ENUM_ROW(index, name, attribute) name = index,
struct kelPdaButton {
    enum : std::int32_t { KEL_PDA_BUTTONS(KEL_PDA_ENUM_ROW) Count = 9 };
};
struct kelPdaValueLabel {
    enum : std::int32_t { KEL_PDA_VALUE_LABELS(KEL_PDA_ENUM_ROW) All = 20, Count = 20 };
};
struct kelPdaTextPanel {
    enum : std::int32_t { KEL_PDA_TEXT_PANELS(KEL_PDA_ENUM_ROW) None = 17, Count = 18 };
};
struct kelPdaSound {
    enum : std::int32_t { KEL_PDA_SOUNDS(KEL_PDA_ENUM_ROW) Count = 5 };
};
#undef KEL_PDA_ENUM_ROW

// What the panel shows of the current player.
struct kelPdaProfileValues {
    std::int32_t level = 0;
    std::int32_t objects = 0;  // still to find in the level
    std::int32_t pickedObjectsUnlimited = 0;
    std::int32_t specialItem1 = 0;
    std::int32_t specialItem1Total = 0;
    std::int32_t specialItem2 = 0;
    std::int32_t specialItem2Total = 0;
    std::int32_t bonusGameLevel = 0;
    std::int32_t maxBonusGameLevel = 0;
    std::int32_t score = 0;
    std::u16string playerName;
    std::u16string sceneText;  // the current location's display text
};

class kelPda : public kelNode<xuiContainer>, public kelApplicationLink {
public:
    explicit kelPda(std::int32_t type);
    ~kelPda() override;

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // The sliding bar's arrival fades the text in; the panel's own fade never runs.
    void update(float dt) override;

    // ---- what the game's panel refines -----------------------------------------
    // One value label from the profile; kelPdaValueLabel::All formats all in turn.
    virtual void updateValueLabel(std::int32_t index);
    virtual void showSpecialItem1Found(bool flag, bool visible);
    virtual void onSpecialItem1Found(const std::u16string& sceneKey, std::int32_t volume, bool visible);
    virtual void showSpecialItem2Full(bool visible, bool flag);
    virtual void onSpecialItem2Found(std::int32_t volume, bool flag);
    virtual void setCounterMode(bool totals, bool visible, bool unlimited);
    virtual void showItemCounters(bool totals, bool visible, bool unlimited);
    virtual void showTotalCounters(bool show);
    virtual xuiImage* findSpecialItem1Image(const std::u16string& sceneKey);
    virtual xuiImage* findSpecialItem2Image();
    // The player's values the labels show; the counters read from the profile.
    virtual kelPdaProfileValues profileValues() const;
    // Special items 1 the player has taken in the scene (0 to 2).
    virtual std::int32_t specialItem1Pickups(const std::u16string& sceneKey) const;

    // ---- buttons and labels -------------------------------------------------------
    // Normal or disabled; the button's earlier state is remembered first.
    void setButtonEnabled(std::int32_t index, bool enabled);
    // Whether the button was enabled before its last setButtonEnabled.
    bool wasButtonEnabled(std::int32_t index) const;
    void setButtonVisible(std::int32_t index, bool visible);
    void setValueLabelVisible(std::int32_t index, bool visible);
    void fadeButton3(float alpha);
    // Where the score keeper shows the hint, shuffle and skip penalties.
    void placePenaltyTexts();
    // The loaded captions become the value labels' formats.
    void saveValueLabelCaptions();
    const xuiLabel& valueFormat(std::int32_t index) const { return valueFormats_[index]; }
    void playSound(std::int32_t index);
    // The player's name and score (plus amount) in the map text.
    void updatePlayerInfo(std::int32_t amount);
    xuiNode* findChild(std::u16string_view id, std::int32_t type);

    // ---- relaxed mode and the clock ---------------------------------------------
    void setRelaxedMode(bool relaxed);
    void reapplyRelaxedMode();
    void setClockStopped(bool stopped);

    // ---- text panels and slide bars --------------------------------------------
    void showTextPanel(std::int32_t index);
    // The text appears once slide bar 0 has reached the map height.
    void showTextPanelSliding(std::int32_t index);
    void slideBarDown(float duration, std::int32_t index);
    void slideBarUp(float duration);
    // The panel the use node shows, or null.
    xuiContainer* currentTextPanel() const;

    // Links (not owned; null until set).
    kelPlayerProfile* profile = nullptr;
    kelScore* score = nullptr;
    kelClock* clock = nullptr;
    xuiButton* buttons[kelPdaButton::Count] = {};
    xuiSFX* sounds[kelPdaSound::Count] = {};
    xuiUse* textUse = nullptr;
    xuiContainer* textPanels[kelPdaTextPanel::Count] = {};
    xuiLabel* valueLabels[kelPdaValueLabel::Count] = {};
    kelImage* slideBars[3] = {};

    std::int32_t currentSlideBar = 1;
    // 0 idle; 3 bar 0 slides to the map height and the text waits.
    std::int32_t slideState = 0;
    bool relaxedMode = false;
    std::int32_t slideBarUpHeight = 0;   // bar 0's up height
    std::int32_t slideBarMapHeight = 0;  // bar 0 on the map
    std::int32_t slideBarDownHeight = 0;

    static constexpr std::int32_t kSlidingNone = 0;
    static constexpr std::int32_t kSlidingToMap = 3;

protected:
    // The saved format of the label printed with the values, at most 39 characters.
    std::u16string formatValue(std::int32_t index, std::initializer_list<kelFormatArg> values) const;
    // The formatted text into the label; nothing without a profile or the label.
    void setValueText(std::int32_t index, std::initializer_list<kelFormatArg> values);
    void showImage(std::u16string_view id, bool visible);
    // The item counters with the scene-items label as given.
    void applyItemCounters(bool sceneItems, bool totals, bool visible, bool unlimited);

private:
    xuiLabel valueFormats_[kelPdaValueLabel::Count];
    bool wasEnabled_[kelPdaButton::Count] = {};
};

}  // namespace kel
