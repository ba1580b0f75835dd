/*
 * Counts play time, draws it, and turns the approach of the limit into warnings and a time-up
 * event. update adds each frame's time and calls checkTime when the whole second changes, so the
 * tests there need not run every frame. Unlimited play, read from the profile, or the clock's own
 * relaxed flag silences checkTime, while counting and drawing go on.
 */
#include "src/kelClock.h"

#include <cmath>

#include "engine/xuiFont.h"
#include "engine/xuiSFX.h"
#include "src/kelApplication.h"
#include "src/kelFormat.h"
#include "src/kelLeaveDialog.h"
#include "src/kelNodeTypes.h"
#include "src/kelPlayEvents.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelXMLExtension.h"

namespace kel {

namespace {

// Seconds left at which a warning sound plays, and the sound of
// "timeWarningDlg" ("specialsfx1" to "specialsfx4") it plays.
struct kelTimeWarningSound {
    std::int32_t secondsLeft;
    std::int32_t sound;
};
constexpr kelTimeWarningSound kWarningSounds[] = {{120, 1}, {60, 0}, {10, 3}};

// Three minutes left: the warning dialog.
constexpr std::int32_t kWarningDialogSecondsLeft = 180;
constexpr std::int32_t kWarningDialogLevel = 3;

}  // namespace

kelClock::kelClock() : kelNode<xuiControl>(kelNodeType::Clock), timeLabel(xuiNodeType::Label) {
    timeLabel.setHAlign(xuiHAlign::Left);
    timeLabel.setVAlign(xuiVAlign::Middle);
}

void kelClock::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a, xuiXMLNodeCache& cache) {
    timeLabel.setFont(xuiGetReference<xuiFont>(a, u"font", cache, xuiNodeType::Font));
}

bool kelClock::playingUnlimited() const {
    kelApplication* app = getApplication();
    return app && app->profile && app->profile->playingUnlimited;
}

void kelClock::update(float dt) {
    const float next = elapsed + dt;
    // checkTime gets the new time as an argument because elapsed is advanced only after the test.
    if (static_cast<std::int64_t>(elapsed) % 60 != static_cast<std::int64_t>(next) % 60) {
        invalidate();
        checkTime(next);
    }
    elapsed += dt;
}

void kelClock::setElapsed(float seconds) {
    elapsed = seconds;
    // Without this, a clock set back after time up would end its next run without a report.
    timeUpReported_ = false;
    invalidate();
}

void kelClock::checkTime(float t) {
    kelApplication* app = getApplication();
    if (!app || playingUnlimited() || relaxed) return;
    kelPlayEvents* events = kelPlayEvents::of(app);
    if (limit <= t) {
        if (!timeUpReported_ && events) events->onTimeUp();
        timeUpReported_ = true;
        return;
    }
    // Both sides are cut to whole seconds so the equality tests below can match: limit 600 and t
    // 420.01 give 180, the warning dialog; t 480.01 gives 120, the first sound.
    const std::int32_t left = static_cast<std::int32_t>(limit) - static_cast<std::int32_t>(t);
    if (left == kWarningDialogSecondsLeft && events) events->onTimeWarning(kWarningDialogLevel);
    if (!app->profile || !app->timeWarningDlg) return;
    for (const kelTimeWarningSound& w : kWarningSounds) {
        if (left != w.secondsLeft) continue;
        if (xuiSFX* sound = app->timeWarningDlg->specialSounds[w.sound]) sound->play();
    }
}

std::int32_t kelClock::shownSeconds() const {
    // Truncating elapsed first keeps the label in step with checkTime: limit 600 and elapsed 420.9
    // show 180, not 179.
    const float s = playingUnlimited() ? elapsed : limit - std::trunc(elapsed);
    return s < 0.0f ? 0 : static_cast<std::int32_t>(s);
}

std::u16string kelClock::formatTime(std::int32_t seconds) {
    if (seconds < 0) seconds = 0;
    // 3725 seconds split into 1, 2 and 5, shown as 01:02:05; hours are not wrapped at 24.
    return kelFormat(u"%02d:%.02d:%.02d", {seconds / 3600, (seconds / 60) % 60, seconds % 60});
}

void kelClock::render(xuiRenderContext& context) {
    const xuiRect r = getRect(false);
    timeLabel.setRect(r.x, r.y, r.w, r.h, false);
    timeLabel.caption = formatTime(shownSeconds());
    timeLabel.addPaintRegion(xuiRectList::fromRect(r));
    timeLabel.paint(context);
}

}  // namespace kel
