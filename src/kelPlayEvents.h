// What game nodes report to the application and ask of it, without the
// whole application's header: buttons, pausing, locations, achievements,
// special and hidden items, the clock and the first notices. The
// application answers them by also being one of these; a node whose
// application is not one reports to nobody. A node that needs more of the
// application (its profile, options or screens) includes kelApplication.h.
#pragma once

#include <cstdint>
#include <string>

namespace kel {

class kelApplication;
class xuiNode;

class kelPlayEvents {
public:
    // A game button's id; an unknown id does nothing.
    virtual void onButtonClicked(const std::u16string& id) = 0;
    virtual void pauseGame() = 0;
    virtual void resumeGame() = 0;
    // The map's location of that name entered.
    virtual void enterLocation(const std::u16string& name) = 0;
    virtual void closeMissionDialog() = 0;
    virtual void unlockAchievement(std::int32_t index) = 0;
    // The player list's buttons, enabled once a row is chosen.
    virtual void setPlayerListButtonsEnabled(bool enable) = 0;
    // The new-player dialog emptied and shown; fromSelect: over the player list.
    virtual void resetNewPlayerEntry(bool fromSelect) = 0;
    virtual void showHowToPlayEyeSpyOnce() = 0;
    // The main menu has faded in: the restart notice, when it is due.
    virtual void showFirstTimeRestartNotice() = 0;

    // The special items: found, their target, their events and clicks.
    virtual void onSpecialItemFound(std::int32_t kind, xuiNode* item) = 0;
    virtual void onSpecialItemTarget(std::int32_t x, std::int32_t y, xuiNode* item) = 0;
    virtual void onSpecialItemEvent(std::int32_t kind, xuiNode* item) = 0;
    virtual void onSpecialItemClick(std::int32_t x, std::int32_t y, xuiNode* item) = 0;

    // The clock: 3 when three minutes are left.
    virtual void onTimeWarning(std::int32_t level) = 0;
    virtual void onTimeUp() = 0;
    // A hidden item clicked at (x, y), and its collection over (true when its
    // own animation ended, false when the application finished it).
    virtual void awardHiddenItem(std::int32_t x, std::int32_t y) = 0;
    virtual void onHiddenItemFound(bool animationEnded) = 0;

    // The application's events, or null.
    static kelPlayEvents* of(kelApplication* application);

protected:
    ~kelPlayEvents() = default;
};

}  // namespace kel
