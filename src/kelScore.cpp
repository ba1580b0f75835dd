/*
 * Scoring events add points to the total, ask the clock of their kind whether a speed bonus
 * applies, and write the amounts into the lines of one shared floating text template before a copy
 * of it is spawned. The order inside a timed event is fixed: the speed test reads the previous
 * stamp, so the new stamp follows it. Penalties subtract and then clamp the total at 0. Events
 * mark the control for redrawing when the total changes, and the label's text is built only while
 * drawing. Floating text and sounds are optional links, and points count without them.
 */
#include "src/kelScore.h"

#include <algorithm>

#include "engine/gf.h"
#include "engine/gfvfs.h"
#include "engine/xuiFont.h"
#include "engine/xuiSFX.h"
#include "engine/xuiXMLExtension.h"
#include "src/kelApplication.h"
#include "src/kelFloatingPoints.h"
#include "src/kelFormat.h"
#include "src/kelFormatNumber.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

namespace {

constexpr float kShowSeconds = 3.0f;
constexpr float kMatchThreeSeconds = 0.75f;
// Room of the hidden-item line and of the shown total, as characters.
constexpr std::size_t kHiddenItemRoom = 79;
constexpr std::size_t kTotalRoom = 31;

// Room is counted in UTF-16 units; a text that already fits comes back unchanged.
std::u16string limited(std::u16string text, std::size_t room) {
    if (text.size() > room) text.resize(room);
    return text;
}

}  // namespace

// An event that pays a fixed bonus when it is fast on its clock.
struct kelScore::FixedBonusEvent {
    // Pointers to members, so an event names which constants it uses and their values are read
    // when it happens, after any loading of the tuning table.
    std::int32_t kelScoringConstants::*points;
    std::int32_t kelScoringConstants::*bonus;
    Clock clock;
    Sound sound;
};

kelScore::kelScore() : kelNode<xuiControl>(kelNodeType::Score) {
    totalLabel.hAlign = xuiHAlign::Left;
    totalLabel.vAlign = xuiVAlign::Top;
}

void kelScore::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a, xuiXMLNodeCache& cache) {
    // An absent attribute keeps what is there; a present one that names
    // nothing of the right kind gives a null link.
    auto present = [&](std::u16string_view name) { return a.hasAttribute(name); };
    if (present(u"font")) totalLabel.setFont(xuiGetReference<xuiFont>(a, u"font", cache, xuiNodeType::Font));
    if (present(u"points"))
        floatingPoints = xuiGetReference<kelFloatingPoints>(a, u"points", cache, kelNodeType::FloatingPoints);
    // Must stay in the order of the Sound enumeration, because one index picks both the attribute
    // name and the slot in sounds.
    static constexpr std::u16string_view kSounds[SoundCount] = {u"penaltysfx", u"bonussfx", u"bonus2sfx"};
    for (std::int32_t i = 0; i < SoundCount; ++i)
        if (present(kSounds[i])) sounds[i] = xuiGetReference<xuiSFX>(a, kSounds[i], cache, xuiNodeType::SFX);
    if (present(u"halign")) totalLabel.setHAlign(kelParseHorizontalAlign(xuiGetTextAttribute(a, u"halign")));
    if (present(u"valign")) totalLabel.setVAlign(kelParseVerticalAlign(xuiGetTextAttribute(a, u"valign")));
    if (present(u"speedbonusstring")) speedBonusText = xuiGetTextAttribute(a, u"speedbonusstring");
    if (present(u"hiddenitemstring")) hiddenItemFormat = xuiGetTextAttribute(a, u"hiddenitemstring");
}

void kelScore::loadScoring(const std::u16string& path) {
    // Optional: without the file every constant stays as it is.
    if (path.empty() || !gfvfsExists(path.c_str())) return;
    xmlConfigParser config;
    if (!config.load(path)) return;
// Pastes the u prefix onto the stringized key, so kHintPenalty reads the element u"kHintPenalty"
// into constants.kHintPenalty. A constant added to the list in the header is read here without
// further change.
#define KEL_SCORING_READ(key) config.getInt(u## #key, constants.key);
    KEL_SCORING_CONSTANTS(KEL_SCORING_READ)
#undef KEL_SCORING_READ
}

// Takes the value as given, without the clamp that penalties apply, and leaves the clocks, the
// growing bonuses and the miss ring alone.
void kelScore::setTotal(std::int32_t value) {
    total = value;
    invalidate();
}

std::uint32_t kelScore::now() const {
    const kelApplication* app = getApplication();
    return app && app->tickSource ? app->tickSource() : gfGetTicks();
}

// The unsigned difference stays right when the millisecond counter wraps round. With a previous
// event at 10000, one at 13000 is fast and one at 13001 is not. Without the clockStarted test, the
// initial time of 0 would make a first event at 2500 fast.
bool kelScore::isFast(Clock clock) const {
    return clockStarted[clock] && now() - lastEventTimes[clock] <= kelSpeedBonusWindow;
}

// Call this only after isFast for the same event; stamped earlier, the event would be measured
// against itself and count as fast.
void kelScore::stamp(Clock clock) {
    lastEventTimes[clock] = now();
    clockStarted[clock] = true;
}

void kelScore::play(Sound sound) {
    if (sounds[sound]) sounds[sound]->play();
}

void kelScore::clampTotal() { total = std::max(total, 0); }

// Uses floatingPoints without a test, as spawn does; callers check the link first. The text goes
// into the template itself, so it has to be set before spawn copies it.
void kelScore::setLine(std::int32_t index, const std::u16string& text, std::int32_t x, std::int32_t y,
                       std::int32_t width) {
    floatingPoints->line(index).setText(text);
    floatingPoints->placeLine(index, x, y, width);
}

void kelScore::spawn(float duration, std::int32_t lines) { floatingPoints->spawn(duration, lines); }

void kelScore::showPoints(std::u16string_view prefix, std::int32_t amount, std::int32_t x, std::int32_t y) {
    if (!floatingPoints) return;
    setLine(0, std::u16string(prefix) + kelFormatNumber(amount), x, y);
    spawn(kShowSeconds, 1);
}

// The three lines step 10 right and 25 down: at (100, 200) the points stand there, the caption at
// (110, 225) and the bonus at (120, 250).
void kelScore::showSpeedBonus(std::int32_t points, std::int32_t bonus, std::int32_t x, std::int32_t y) {
    if (!floatingPoints) return;
    setLine(0, u"+ " + kelFormatNumber(points), x, y);
    setLine(1, speedBonusText, x + 10, y + 25);
    setLine(2, u"++ " + kelFormatNumber(bonus), x + 20, y + 50);
    spawn(kShowSeconds, 3);
}

// The bonus is the caller's own running value: a fast event pays it first and raises it
// afterwards, up to the maximum, and a slow one resets it. With a minimum of 1000, an increment of
// 500 and a maximum of 2000, a slow event followed by four fast ones pays bonuses of 0, 1000,
// 1500, 2000 and 2000.
void kelScore::addGrowingBonusEvent(std::int32_t points, std::int32_t& bonus, std::int32_t increment,
                                    std::int32_t maximum, std::int32_t minimum, bool fast, std::int32_t x,
                                    std::int32_t y) {
    total += points;
    if (fast) {
        total += bonus;
        showSpeedBonus(points, bonus, x, y);
        play(BonusSound);
        bonus = std::min(bonus + increment, maximum);
    } else {
        showPoints(u"+ ", points, x, y);
        bonus = minimum;
    }
}

void kelScore::addObjectPicked(std::int32_t x, std::int32_t y) {
    const kelApplication* app = getApplication();
    // Unlimited hints rule out the speed bonus. The test of app also makes the unlocking below
    // possible, since fast implies an application.
    const bool fast = isFast(PickClock) && app && !app->options.unlimitedhints;
    const kelScoringConstants& k = constants;
    addGrowingBonusEvent(k.kISpyObjectPicked, searchSpeedBonus, k.kISpySpeedBonusIncr, k.kISpySpeedBonusMax,
                         k.kISpySpeedBonusMin, fast, x, y);
    if (fast) getApplication()->unlockAchievement(4);
    // Resetting the count is enough, because registerMissClick overwrites the old times from slot
    // 0 before it compares them again.
    missCount = 0;
    stamp(PickClock);
    invalidate();
}

// Shares PickClock with addObjectPicked and addMatchTwo, so an event of one kind can make the next
// of another kind fast; the growing bonus is separate from that of picked objects.
void kelScore::addStdObjectFound(std::int32_t x, std::int32_t y) {
    const kelScoringConstants& k = constants;
    addGrowingBonusEvent(k.kStdObjectFound, stdSpeedBonus, k.kStdSpeedBonusIncr, k.kStdSpeedBonusMax,
                         k.kStdSpeedBonusMin, isFast(PickClock), x, y);
    stamp(PickClock);
    invalidate();
}

// Unlike the growing bonus, this one is the same for each fast event, so a slow event has nothing
// to reset.
void kelScore::addFixedBonusEvent(const FixedBonusEvent& event, std::int32_t x, std::int32_t y) {
    const std::int32_t points = constants.*event.points;
    total += points;
    if (isFast(event.clock)) {
        const std::int32_t bonus = constants.*event.bonus;
        total += bonus;
        showSpeedBonus(points, bonus, x, y);
        play(event.sound);
    } else {
        showPoints(u"+ ", points, x, y);
    }
    stamp(event.clock);
    invalidate();
}

void kelScore::addWordFound(std::int32_t x, std::int32_t y) {
    addFixedBonusEvent({&kelScoringConstants::kWordSearchWordFound, &kelScoringConstants::kWordSearchSpeedBonus,
                        WordClock, BonusSound},
                       x, y);
}

void kelScore::addMahjongMatch(std::int32_t x, std::int32_t y) {
    addFixedBonusEvent({&kelScoringConstants::kMahjongGameTileMatch,
                        &kelScoringConstants::kMahjongGameTileMatchSpeedBonus, MahjongClock, SecondBonusSound},
                       x, y);
}

void kelScore::addTileRotatedInPlace(std::int32_t x, std::int32_t y) {
    addFixedBonusEvent({&kelScoringConstants::kTileRotationInPlace, &kelScoringConstants::kTileRotationSpeedBonus,
                        RotationClock, BonusSound},
                       x, y);
}

void kelScore::addTileSwap(std::int32_t x, std::int32_t y) {
    // Tile swaps and jigsaw pieces are both timed on PieceClock.
    addFixedBonusEvent(
        {&kelScoringConstants::kTileGameTileSwap, &kelScoringConstants::kTileGameSpeedBonus, PieceClock, BonusSound}, x,
        y);
}

void kelScore::addMatchTwo(std::int32_t x, std::int32_t y) {
    addFixedBonusEvent(
        {&kelScoringConstants::kMatchTwoMatchItem, &kelScoringConstants::kMatchTwoSpeedBonus, PickClock, BonusSound},
        x, y);
}

void kelScore::addJigsawPiece(std::int32_t x, std::int32_t y) {
    addFixedBonusEvent(
        {&kelScoringConstants::kJigsawPieceInPlace, &kelScoringConstants::kJigsawSpeedBonus, PieceClock, BonusSound},
        x, y);
}

void kelScore::addMatchThree(std::int32_t x, std::int32_t y, std::int32_t runLength, std::int32_t cleared,
                             std::int32_t cascades) {
    // A run of 3 counts as one step and a run of 4 or more as two. With kMatchThree at 100 and
    // kMatchThreePerCascade at 50, a run of 5 with one cascade gives 100 * 2 + 50 = 250. Shorter
    // runs are not expected: a run of 2 gives no steps.
    const std::int32_t steps = std::min(runLength - 2, 2);
    const std::int32_t points = constants.kMatchThree * steps + constants.kMatchThreePerCascade * cascades;
    total += points;
    const std::int32_t clearPoints = constants.kMatchThreeClearTile * cleared;
    total += clearPoints;
    if (floatingPoints) {
        setLine(0, u"+ " + kelFormatNumber(points), x, y);
        // The second line is written and counted only when tiles were cleared, so the spawn count
        // below repeats this condition.
        if (cleared != 0) setLine(1, u"++ " + kelFormatNumber(clearPoints), x + 10, y + 25);
        spawn(kMatchThreeSeconds, cleared != 0 ? 2 : 1);
    }
    invalidate();
}

// found already includes the item just found. With 5 to find, the items 1 to 4 pay
// kHiddenItemFound; the fifth pays kHiddenItemAllFound instead of it, not on top, and shows no
// floating text.
void kelScore::addHiddenItem(std::int32_t x, std::int32_t y, std::int32_t found, std::int32_t totalCount) {
    if (found < totalCount) {
        total += constants.kHiddenItemFound;
        if (floatingPoints) {
            setLine(0, u"+ " + kelFormatNumber(constants.kHiddenItemFound), x, y);
            setLine(1, limited(kelFormat(hiddenItemFormat, {found}), kHiddenItemRoom), x + 10, y + 25, 400);
            spawn(kShowSeconds, 2);
        }
    } else {
        total += constants.kHiddenItemAllFound;
    }
    invalidate();
}

void kelScore::addSpecialItem1(std::int32_t x, std::int32_t y) {
    total += constants.kSpecialItem1Found;
    showPoints(u"+ ", constants.kSpecialItem1Found, x, y);
    invalidate();
}

// Shown centred on the button that cost it.
void kelScore::addPenalty(std::int32_t amount, PenaltyPlace place) {
    // The text shows the full amount even when the clamp takes less: a penalty of 500 on a total
    // of 300 leaves 0 and shows "- 500".
    total -= amount;
    clampTotal();
    if (floatingPoints) {
        const Place& at = penaltyPlaces[place];
        xuiLabel& line = floatingPoints->line(0);
        setLine(0, u"- " + kelFormatNumber(amount), at.x, at.y, at.width);
        line.setHAlign(xuiHAlign::Center);
        line.setVAlign(xuiVAlign::Middle);
        spawn(kShowSeconds, 1);
        // The line belongs to the shared template, so the centring is undone once the copy is
        // made; otherwise later events would be centred too.
        line.setHAlign(xuiHAlign::Left);
        line.setVAlign(xuiVAlign::Middle);
    }
    invalidate();
}

void kelScore::addHintPenalty() { addPenalty(constants.kHintPenalty, HintPlace); }

void kelScore::addShufflePenalty() { addPenalty(constants.kMatchThreeShufflePenalty, ShufflePlace); }

void kelScore::addSkipPuzzlePenalty() { addPenalty(constants.kSkipPuzzlePenalty, SkipPlace); }

// The first five misses only fill the ring. From the sixth on, the oldest time drops out and the
// latest five must span at most kMissWindow. Misses at 0, 400, 800, 1200, 1600 and 2000 cost the
// penalty on the last, as 2000 - 400 = 1600.
bool kelScore::registerMissClick(std::int32_t x, std::int32_t y) {
    const std::uint32_t t = now();
    if (missCount < kMissRing) {
        missTimes[missCount++] = t;
        return false;
    }
    std::copy(missTimes + 1, missTimes + kMissRing, missTimes);
    missTimes[kMissRing - 1] = t;
    if (t - missTimes[0] > kMissWindow) return false;
    // The first time for a player the notice explains the penalty instead.
    if (kelApplication* app = getApplication(); app && !app->noteRandomClicking()) return false;
    // Starts over with an empty ring, so another penalty needs six more misses.
    missCount = 0;
    std::fill(missTimes, missTimes + kMissRing, 0u);
    const std::int32_t penalty = constants.kISpyObjectRandomClickPenalty;
    total -= penalty;
    play(PenaltySound);
    showPoints(u"- ", penalty, x, y);
    clampTotal();
    invalidate();
    return true;
}

// Unlimited play is left out before anything is counted. A hint breaks the streak and sets the
// counter back to 0.
void kelScore::countPerfectSearch(bool hintActive) {
    const kelApplication* app = getApplication();
    if (app && app->profile && app->profile->playingUnlimited) return;
    ++perfectSearchCounter;
    if (hintActive) {
        perfectSearchCounter = 0;
        return;
    }
    if (perfectSearchCounter >= perfectSearchThreshold) {
        // Held at the threshold, so with a threshold of 10 the tenth search pays the bonus and so
        // does each later one until a hint resets the streak.
        perfectSearchCounter = perfectSearchThreshold;
        total += constants.kISpySearchBonus;
        if (kelApplication* game = getApplication()) game->onPerfectSearch();
    }
    invalidate();
}

void kelScore::render(xuiRenderContext& context) {
    const xuiRect r = getRect(false);
    // The label is a plain member painted by hand, so it gets this control's rectangle and a
    // matching paint region before each painting.
    totalLabel.setRect(r.x, r.y, r.w, r.h, true);
    totalLabel.addPaintRegion(xuiRectList::fromRect(r));
    totalLabel.setText(limited(kelFormat(u"%s", {kelFormatNumber(total)}), kTotalRoom));
    totalLabel.paint(context);
}

}  // namespace kel
