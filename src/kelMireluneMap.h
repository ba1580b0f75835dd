// This game's map: the panel of ten achievement icons, each showing whether
// its achievement is unlocked and opening a small popup when pointed at.
#pragma once

#include <cstdint>
#include <string>

#include "src/kelMap.h"

namespace kel {

// The achievements by id; their names are the ids of the icon containers.
#define KEL_ACHIEVEMENTS(X)                      \
    X(0, u"first5anchors")                       \
    X(1, u"first25anchors")                      \
    X(2, u"first50scenescompleted")              \
    X(3, u"first1millionpoints")                 \
    X(4, u"firstbacktobackbonus")                \
    X(5, u"first15perfectsearches")              \
    X(6, u"first500ispyitems")                   \
    X(7, u"first1000ispyitems")                  \
    X(8, u"firsttimefinishispywithin2mins")      \
    X(9, u"firsttime5starsinalevel")

// The name of an achievement id, or null for another id.
const char16_t* kelAchievementName(std::int32_t id);

// The parts of an achievement container and of its popup, by position.
struct kelAchievementPart {
    enum : std::int32_t { Icon = 0, Highlight = 1, Unlocked = 2, UnlockedExtra = 3, Popup = 4 };
    enum : std::int32_t { LockedText = 1, UnlockedText = 2 };
};

class kelMireluneMap : public kelMap {
public:
    static constexpr float kPopupFadeSeconds = 1.5f;
    static constexpr float kIconsFadeDelay = 0.2f;

    kelMireluneMap();

    // The hover over the icons when idle; the day and page fade-ins end with the icons refreshed.
    void update(float dt) override;
    // Nothing while the unlocked notice is shown.
    void fadeSceneButtons(bool dim, bool ignored) override;
    void hideOverlayIcons() override { hideAchievementIcons(); }
    void refreshOverlayIcons(xuiNode* levels, bool unlimited) override { refreshAchievementIcons(levels, unlimited); }
    void showDay(std::int32_t day, float duration, bool fadeBackground) override;

    xuiContainer* findAchievementIcon(xuiNode* root, std::int32_t id) const;
    void hideAchievementIcons();
    void refreshAchievementIcons(xuiNode* levels, bool unlimited);
    void showAchievementIcon(std::int32_t id);
    void showAchievementPopup(xuiContainer* popup, bool show);
    void fadeAchievementIcons(float duration);

    xuiContainer* currentPopup = nullptr;  // not owned

private:
    xuiContainer* achievementIcons() const;
    // The information popup of the first achievement container.
    xuiContainer* infoPopup() const;
    void hoverIcons();
};

}  // namespace kel
