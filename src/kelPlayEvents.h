// What the clock and the hidden items report to the application besides its
// virtual seams. The application answers them by also being one of these;
// a node whose application is not one reports to nobody.
#pragma once

#include <cstdint>

namespace kel {

class kelApplication;

class kelPlayEvents {
public:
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
