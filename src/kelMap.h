// The map screen between levels: the day's background, the scene buttons of
// the level (or of every unlimited location) laid out on pre-drawn icon
// slots in pages, the page arrows and the rank titles.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/xmlParser.h"
#include "engine/xuiContainer.h"
#include "engine/xuiRect.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelApplicationLink.h"
#include "src/kelNode.h"

namespace kel {

class kelAllButton;
class kelLevel;
class kelMirelunePlayerProfile;
class kelSceneButton;
class kelXMLExtension;
class xuiLabel;
class xuiSFX;

struct kelMapState {
    enum : std::int32_t { Idle = 0, ShowingDay = 1, FadingPage = 3 };
};

// The map's sounds by index, with their attributes.
#define KEL_MAP_SOUNDS(X)                                \
    X(0, TitleScreen, u"titlescreensfx")                 \
    X(1, Unlocking, u"unlockingsfx")                     \
    X(2, DayUnlocked, u"dayunlockedsfx")                 \
    X(3, DayUnlockedOpenDialog, u"dayunlockedopendialogsfx") \
    X(4, MapIcons, u"mapiconssfx")                       \
    X(5, AchievementOver, u"achievementoversfx")

struct kelMapSound {
#define KEL_MAP_ENUM_ROW(index, name, attribute) name = index,
    enum : std::int32_t { KEL_MAP_SOUNDS(KEL_MAP_ENUM_ROW) Count = 6 };
#undef KEL_MAP_ENUM_ROW
};

class kelMap : public kelNode<xuiContainer>, public kelApplicationLink {
public:
    static constexpr std::int32_t kRanks = 15;
    static constexpr std::int32_t kTexts = 15;
    static constexpr std::int32_t kLargestGroup = 9;
    static constexpr std::int32_t kMostPaged = 25;
    // The buttons wait this long after a page starts to fade in, then take
    // this much longer than the page to appear.
    static constexpr float kButtonFadeDelay = 0.35f;
    static constexpr float kButtonFadeExtra = 0.75f;
    static constexpr float kPageTurnSeconds = 1.0f;

    explicit kelMap(std::int32_t type);

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // The container's fade, then the end of a day or page fade-in.
    void update(float dt) override;

    virtual void fadeSceneButtons(bool dim, bool ignored);
    virtual void hideOverlayIcons() {}
    virtual void onPlayModeChanged(bool) {}
    virtual void showLocationValues(std::int32_t mode, std::int32_t mapIndex);
    // The counts of the level's scenes shown on their buttons; their sum.
    virtual std::int32_t showSceneCounts(const kelLevel* level, std::int32_t mode);
    virtual void setSceneButtonCount(const std::u16string& name, std::int32_t count, bool ignored1 = false,
                                     bool ignored2 = false);
    virtual void refreshOverlayIcons(xuiNode*, bool) {}
    virtual void showDay(std::int32_t day, float duration, bool fadeBackground);
    virtual void layoutIcons(const std::u16string& groupId, bool startTransparent);
    virtual std::int32_t collectEnabledButtons(bool paged);
    virtual std::int32_t showPage(bool paged, bool startTransparent);
    // The page sizes for n buttons; their number (0 outside 1..25).
    virtual std::int32_t computePages(std::int32_t n);
    virtual void enableArrows(bool show);
    // The scene markers of the levels; the base map has none.
    virtual void refreshSceneMarkers(xuiNode*, bool) {}

    void setProfile(kelMirelunePlayerProfile* player);
    void playSound(std::int32_t index);
    void resetSceneButtons();
    void markSceneDone(const std::u16string& name);
    void markLevelScenesDone(const kelLevel* level, bool unlimited);
    void markLevelsScenesDone(xuiNode* levels, bool unlimited);
    kelSceneButton* findSceneButton(const std::u16string& name) const;
    std::u16string sceneButtonCaption(const std::u16string& name) const;
    void hideIcons();
    void showDayBackground(std::int32_t day, bool start);
    void nextPage();
    void previousPage();
    void setSceneButtonsEnabled(bool enable);
    void resetSlidePanel() {}

    // The buttons of the current page, in order.
    std::vector<kelSceneButton*> pageButtons() const;
    // Whether the page arrows are in use: always in unlimited play, and in
    // the campaign when the level has more buttons than one page holds.
    bool arrowsInUse() const;
    bool playingUnlimited() const;

    xuiContainer* scenes() const;

    kelMirelunePlayerProfile* profile = nullptr;  // not owned
    std::array<xuiLabel*, kRanks> rankLabels{};
    // The score each rank's step starts at ("rankscore1" on), for the profile.
    std::array<std::int32_t, kRanks> rankScores{};
    std::array<xuiSFX*, kelMapSound::Count> sounds{};
    kelAllButton* leftArrow = nullptr;
    kelAllButton* rightArrow = nullptr;
    std::vector<std::int32_t> pageSizes;
    std::vector<kelSceneButton*> enabledButtons;
    std::size_t pageBegin = 0;
    std::size_t pageEnd = 0;
    std::int32_t state = kelMapState::Idle;
    std::int32_t iconOffsetX = 0;
    std::int32_t iconOffsetY = 0;
    bool startBackground = true;
    std::int32_t currentPage = 0;
    std::int32_t pageCount = 0;
    std::array<std::u16string, kTexts> texts;
    // Where the map reads the pointer; the display library's when unset (tests set it).
    std::function<xuiPoint()> pointerSource;

protected:
    xuiPoint pointer() const;
    // Every page button fades in over the duration plus a little, after a short delay.
    void fadePageIn(float duration);
    // The end of a day or page fade-in once every page button is opaque.
    bool pageOpaque() const;
    void finishPageFade();
    void turnPage(std::int32_t step);

private:
    bool arrowsInUse_ = false;
};

}  // namespace kel
