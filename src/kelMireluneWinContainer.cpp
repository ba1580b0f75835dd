/*
 * Settles a finished level and plays its summary panel. showSummary folds the level's points into
 * the running total, works out the stars and writes the labels at zero alpha; revealSummary then
 * fades them in and sets the state that lets update walk the star row. placeStars prepares that
 * row, and starIndex and starCount carry the progress from there into update. showSummary has to
 * run before revealSummary, and once per level, since each call adds bonuses and stars to the
 * totals.
 */
#include "src/kelMireluneWinContainer.h"

#include <algorithm>

#include "engine/xuiImage.h"
#include "engine/xuiLabel.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "src/kelApplication.h"
#include "src/kelClock.h"
#include "src/kelFormat.h"
#include "src/kelFormatNumber.h"
#include "src/kelImage.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelNodeTypes.h"
#include "src/kelPda.h"
#include "src/kelScore.h"

namespace kel {

namespace {

constexpr std::int32_t kFiveStarsAchievement = 9;

// Filled by the summary and faded in by the reveal, "levelsummarycollected" aside.
constexpr const char16_t* kValueLabels[] = {
    u"levelscore", u"timebonus", u"perfectwin", u"totallevelscore", u"leveltime",
    u"levelspecialitem1found", u"specialitem1found", u"timeremaining", u"totalscore", u"itemsfound",
};
constexpr const char16_t* kCaptionLabels[] = {
    u"levelscorelabel", u"timebonuslabel", u"perfectwinlabel", u"totallevelscorelabel", u"leveltimelabel",
    u"levelspecialitem1foundlabel", u"specialitem1foundlabel", u"totalscorelabel", u"timeremaininglabel",
    u"itemsfoundlabel",
};

}  // namespace

kelMireluneWinContainer::kelMireluneWinContainer() : kelWinContainer(kelNodeType::MireluneWinContainer) {}

bool kelMireluneWinContainer::fastFinish(std::int32_t limit, std::int32_t seconds) {
    // In whole numbers, so that exactly 65 % left earns the star.
    if (limit <= 0) return false;
    // Widened to 64 bits before multiplying, so large limits do not overflow. With a limit of 200,
    // finishing after 70 seconds compares 13000 with 13000 and earns the star; 71 seconds gives
    // 12900 and does not.
    return 100LL * (limit - seconds) >= static_cast<long long>(kFastFinishPercent) * limit;
}

std::u16string kelMireluneWinContainer::formatTime(std::int32_t seconds) {
    const std::int32_t s = std::max(seconds, 0);
    // 3725 seconds read 01:02:05. Hours are not wrapped at a day and simply grow wider from 100
    // on.
    return kelFormat(u"%.02d:%.02d:%.02d", {s / 3600, (s / 60) % 60, s % 60});
}

void kelMireluneWinContainer::showSummary(bool relaxed) {
    if (!profile || !pda || !map || !getApplication()) return;
    if (kelScore* score = pda->score) {
        const std::int32_t timeBonus = std::max(profile->levelTimeBonus, 0);
        // The bonus counts only when the found objects reach the total; a negative bonus becomes
        // zero.
        const std::int32_t perfect =
            std::max(score->objectsFound >= score->objectsTotal ? score->perfectWinBonus : 0, 0);
        // Both times are copied as whole seconds first, because leveltime is cleared below while
        // the stars and texts still need it.
        const auto levelTime = static_cast<std::int32_t>(profile->leveltime);
        const auto dayTime = static_cast<std::int32_t>(profile->time);
        // The perfect bonus is taken out here to get a line of its own, then added back in the
        // total. Example: levelscore 5000, minigamescore 800, bonus 1000 and time bonus 300 show a
        // level score of 4800 and a total of 6100.
        const std::int32_t level = std::max(profile->levelscore + profile->minigamescore - perfect, 0);
        const std::int32_t total = std::max(level + perfect + timeBonus, 0);
        profile->score = std::max(profile->score + total, 0);
        profile->levelscore = 0;
        profile->leveltime = 0.0f;

        setLabelText(u"levelsummarycollected", profile->clues >= kLastClue
                                                   ? texts[kelSummaryText::LastClueCollected]
                                                   : kelFormat(texts[kelSummaryText::CluesCollected], {profile->clues}));
        setLabelText(u"levelscore", kelFormatNumber(level));
        setLabelText(u"timebonus", kelFormatNumber(timeBonus));
        setLabelText(u"totallevelscore", kelFormatNumber(total));
        setLabelText(u"perfectwin", perfect >= 1 ? kelFormatNumber(perfect) : texts[kelSummaryText::Maybe]);

        std::int32_t stars = profile->levelStars();
        // The deduction is floored before the fast-finish star is added, so a level with 0 stars
        // and no perfect bonus can still reach 1. At the top, 5 stars stay 5.
        if (perfect == 0) stars = std::max(stars - 1, 0);
        if (pda->clock && fastFinish(static_cast<std::int32_t>(pda->clock->limit), levelTime))
            stars = std::min(stars + 1, kMostStars);
        profile->setLevelStars(stars);
        if (stars == kMostStars) getApplication()->unlockAchievement(kFiveStarsAchievement);
        placeStars(stars);
        profile->setTotalStars(profile->totalStars() + stars);
        // Runs after the score was settled, because the total score label reads the updated
        // profile.
        fillTexts(relaxed, levelTime, dayTime);
    }
    auto hide = [this](std::u16string_view id) {
        if (xuiLabel* label = findLabel(id)) {
            // Zero alpha hides the label, and with Update off it stays that way until
            // revealSummary switches it on again.
            label->setAlpha(0.0f);
            label->setFlags(xuiNodeFlags::Update, false);
        }
    };
    for (const char16_t* id : kValueLabels) hide(id);
    for (const char16_t* id : kCaptionLabels) hide(id);
    state = kelSummaryState::Idle;
}

void kelMireluneWinContainer::placeStars(std::int32_t count) {
    starCount = count;
    starIndex = 0;
    auto* row = xuiContainer::fromNode(xuiNodeSearchTraversal::findById(this, xuiNodeType::Container, u"levelstars"));
    std::int32_t shown = 0;
    // Centres the row: 3 stars leave (230 - 138) * 0.5 = 46, so they stand at 46, 92 and 138; 5
    // stars fill the row from 0.
    const std::int32_t left = static_cast<std::int32_t>(static_cast<float>(kStarRowWidth - kStarStep * count) * 0.5f);
    for (std::int32_t i = 0; row && i < row->childCount(); ++i) {
        auto* star = dynamic_cast<xuiImage*>(row->childAt(i));
        if (!star) continue;
        // Each image is hidden first, so stars left from an earlier summary do not linger; the
        // first count images are then set up again.
        star->setFlags(xuiNodeFlags::Visible, false);
        if (shown >= count) continue;
        star->setFlags(xuiNodeFlags::Update | xuiNodeFlags::Render, true);
        star->setPosition(left + kStarStep * shown, 0);
        star->setFrame(0);
        // Only the first star plays at once; the others wait on frame 0 until update starts them.
        star->setPlayType(shown == 0 ? xuiPlayType::SingleShot : xuiPlayType::Stop);
        ++shown;
    }
    playSound(kelSummarySound::Star);
}

void kelMireluneWinContainer::fillTexts(bool relaxed, std::int32_t levelTime, std::int32_t dayTime) {
    setLabelText(u"totalscore", kelFormatNumber(profile->score));
    setLabelText(u"leveltime", formatTime(levelTime));
    setLabelText(u"levelspecialitem1found", kelFormat(u"%d", {profile->levelspecialitem1}));
    setLabelText(u"specialitem1found", kelFormat(texts[kelSummaryText::SpecialItem1FoundData],
                                        {profile->specialitem1, profile->specialItem1Total}));
    if (auto* meter = dynamic_cast<kelImage*>(xuiNodeSearchTraversal::findById(this, kelNodeType::Image, u"meter"))) {
        const std::int32_t all = profile->specialItem1Total;
        // Finding 12 of 48 items reveals a quarter of the meter; a total of zero shows none and
        // avoids the division.
        meter->setReveal(all > 0 ? static_cast<float>(profile->specialitem1) / static_cast<float>(all) : 0.0f);
    }
    if (kelClock* clock = pda->clock) {
        if (relaxed) {
            const xuiLabel* shown = pda->valueLabels[kelPdaValueLabel::Relaxed];
            setLabelText(u"timeremaining", kelFormat(u"%s", {shown ? shown->getText() : std::u16string()}));
        } else {
            // Counts from the day's time, not the level's: a limit of 600 with 130 seconds used
            // shows 00:07:50. An overrun shows zero, as formatTime floors it.
            setLabelText(u"timeremaining", formatTime(static_cast<std::int32_t>(clock->limit - static_cast<float>(dayTime))));
        }
    }
    setLabelText(u"itemsfound", kelFormat(texts[kelSummaryText::ItemsFound], {profile->clues}));
    const bool queued = profile->hasQueuedAchievement();
    // Exactly one of the two headings renders, depending on whether an achievement is waiting.
    if (xuiLabel* trophy = findLabel(u"levelsummarytrophylabel")) trophy->setFlags(xuiNodeFlags::Render, queued);
    if (xuiLabel* plain = findLabel(u"levelsummarylabel")) plain->setFlags(xuiNodeFlags::Render, !queued);
}

void kelMireluneWinContainer::revealSummary(xuiDialog* dialog) {
    // Update has to be switched back on, since showSummary turned it off and the fade would
    // otherwise not advance.
    auto fadeIn = [this](std::u16string_view id) {
        if (xuiLabel* label = findLabel(id)) {
            label->setAlpha(0.0f);
            label->setFlags(xuiNodeFlags::Update, true);
            label->fadeTo(1.0f, kRevealSeconds, 0.0f);
        }
    };
    for (const char16_t* id : kValueLabels) fadeIn(id);
    fadeIn(u"cluescollectedlabel");
    for (const char16_t* id : kCaptionLabels) fadeIn(id);
    if (auto* divider = dynamic_cast<xuiImage*>(xuiNodeSearchTraversal::findById(this, xuiNodeType::Image, u"divider"))) {
        divider->setAlpha(0.0f);
        divider->setFlags(xuiNodeFlags::Update, true);
        divider->fadeTo(1.0f, kRevealSeconds, 0.0f);
    }
    playSound(kelSummarySound::Reveal);
    opener = dialog;
    state = kelSummaryState::RevealingStars;
}

void kelMireluneWinContainer::update(float dt) {
    xuiContainer::update(dt);
    if (state != kelSummaryState::RevealingStars) return;
    // No stars at all: nothing to wait for.
    if (starIndex >= starCount) {
        state = kelSummaryState::Idle;
        return;
    }
    // starIndex is used directly as a child index, so the star images have to be the row's first
    // children.
    auto* row = xuiContainer::fromNode(xuiNodeSearchTraversal::findById(this, xuiNodeType::Container, u"levelstars"));
    auto* star = row ? dynamic_cast<xuiImage*>(row->childAt(starIndex)) : nullptr;
    // A playing star holds the sequence; its return to Stop is the sign that its single shot is
    // over.
    if (!star || star->getPlayType() != xuiPlayType::Stop) return;
    // With 3 stars the index goes 0, 1, 2, 3 and the state falls back to Idle at 3. The sound here
    // belongs to the second and third star; placeStars played the first one.
    ++starIndex;
    if (starIndex >= starCount) {
        state = kelSummaryState::Idle;
        return;
    }
    if (auto* next = dynamic_cast<xuiImage*>(row->childAt(starIndex))) next->setPlayType(xuiPlayType::SingleShot);
    playSound(kelSummarySound::Star);
}

}  // namespace kel
