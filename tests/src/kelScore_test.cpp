/*
 * Drives the score keeper through finds, misses, penalties and puzzle events and checks the total,
 * the speed bonuses and the floating text. The fixture's recording application supplies the clock,
 * the options and the profile and collects achievements; a test moves the ticks by hand and then
 * calls an event. The event takes its amounts from the constants, changes the total and, when a
 * floating-text template is set, adds a copy of it to the screen. The last tests do without the
 * fixture: they load constants from a file, draw the total and run the real game on sample data.
 */
#include "src/kelScore.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Utf.h"
#include "engine/xuiContainer.h"
#include "engine/xuiGroup.h"
#include "engine/xuiRenderContext.h"
#include "src/kelFloatingPoints.h"
#include "src/kelFormatNumber.h"
#include "src/kelMirelunePlayerProfile.h"
#include "tests/support/FakePicture.h"
#include "tests/support/GameKit.h"
#include "tests/support/RecordingApplication.h"
#include "tests/support/TestSupport.h"

using namespace kel;

namespace {

// Sample constants of our own, distinct enough to tell every sum apart.
kelScoringConstants sampleConstants() {
    kelScoringConstants k;
    k.kISpyObjectPicked = 100;
    // Starting from the minimum of 200, two quick picks at 50 each reach the maximum of 300, so a
    // short run covers the rise, the ceiling and the fall back.
    k.kISpySpeedBonusIncr = 50;
    k.kISpySpeedBonusMax = 300;
    k.kISpySpeedBonusMin = 200;
    k.kStdObjectFound = 70;
    k.kStdSpeedBonusIncr = 5;
    k.kStdSpeedBonusMax = 40;
    k.kStdSpeedBonusMin = 30;
    k.kMatchTwoMatchItem = 11;
    k.kMatchTwoSpeedBonus = 3;
    k.kWordSearchWordFound = 13;
    k.kWordSearchSpeedBonus = 7;
    k.kTileGameTileSwap = 17;
    k.kTileGameSpeedBonus = 9;
    k.kJigsawPieceInPlace = 19;
    k.kJigsawSpeedBonus = 8;
    k.kMatchThree = 30;
    k.kMatchThreePerCascade = 20;
    k.kMatchThreeClearTile = 4;
    // Penalties are kept as positive amounts and subtracted: a total of 1000 becomes 850 after a
    // hint.
    k.kHintPenalty = 150;
    k.kMatchThreeShufflePenalty = 60;
    k.kSkipPuzzlePenalty = 500;
    k.kISpyObjectRandomClickPenalty = 250;
    k.kISpySearchBonus = 1000;
    k.kHiddenItemFound = 300;
    k.kHiddenItemAllFound = 900;
    k.kSpecialItem1Found = 450;
    return k;
}

// A score keeper with a floating-text template on a screen, linked to a
// recording application.
struct ScoreFixture : ::testing::Test {
    // The font's line height of 20 is the height the label rectangles have in the checks further
    // down.
    ScoreFixture() : font(6, 20) {
        screen.setRect(0, 0, 1024, 768, false);
        auto tmpl = std::make_unique<kelFloatingPoints>();
        tmpl->setFont(&font.font);
        // The plain pointer is taken before the move, after which the screen owns the template.
        // The score keeper only borrows it.
        points = tmpl.get();
        screen.addChild(std::move(tmpl));
        score.floatingPoints = points;
        score.constants = sampleConstants();
        score.setApplication(&app);
    }

    // The floating texts spawned so far, oldest first.
    std::vector<kelFloatingPoints*> texts() {
        std::vector<kelFloatingPoints*> out;
        // Copies are added to the same parent as the template, so walking the screen's children
        // and leaving out the template gives the spawned texts.
        for (std::int32_t i = 0; i < screen.childCount(); ++i)
            if (auto* f = dynamic_cast<kelFloatingPoints*>(screen.childAt(i)); f && f != points) out.push_back(f);
        return out;
    }
    // The captions of the newest text, one per shown line.
    std::vector<std::string> lastText() {
        std::vector<kelFloatingPoints*> all = texts();
        std::vector<std::string> lines;
        if (all.empty()) return lines;
        // Only the first lineCount entries are shown; the others must not be read as captions.
        for (std::int32_t i = 0; i < all.back()->lineCount; ++i) lines.push_back(toUtf8(all.back()->lines[i].caption));
        return lines;
    }

    // Members are destroyed in reverse order: the score keeper goes before the application and
    // screen it points to, and the font outlives the labels that use it.
    test::FakeFont font;
    xuiContainer screen;
    kelFloatingPoints* points = nullptr;
    test::RecordingApplication app;
    kelScore score;
};

TEST_F(ScoreFixture, PickSpeedBonusGrowsToItsCeilingAndFallsBackAfterASlowPick) {
    // A pick at most 3000 ms after the previous one earns the current bonus, which then grows by
    // 50. The second pick gains 100 + 200 and leaves 250, the third 100 + 250 and leaves 300. At
    // 3001 ms the pick earns only its 100 and the bonus returns to 200.
    struct Step {
        std::uint32_t after;  // ms since the previous pick
        std::int32_t gained;
        std::int32_t bonusAfter;
        std::vector<std::string> shown;
    } steps[] = {
        {0, 100, 200, {"+ 100"}},  // the first pick has nothing before it: slow
        {3000, 300, 250, {"+ 100", "Speed!", "++ 200"}},
        {10, 350, 300, {"+ 100", "Speed!", "++ 250"}},
        {3000, 400, 300, {"+ 100", "Speed!", "++ 300"}},  // held at the ceiling
        {3001, 100, 200, {"+ 100"}},
    };
    score.speedBonusText = u"Speed!";
    for (const Step& s : steps) {
        app.ticks += s.after;
        const std::int32_t before = score.total;
        score.addObjectPicked(500, 300);
        EXPECT_EQ(score.total - before, s.gained) << "after " << s.after;
        EXPECT_EQ(score.searchSpeedBonus, s.bonusAfter) << "after " << s.after;
        EXPECT_EQ(lastText(), s.shown) << "after " << s.after;
    }
    // Achievement 4 is reported for each of the three quick picks and for neither slow one.
    EXPECT_EQ(app.achievements, (std::vector<std::int32_t>{4, 4, 4}));
    // The bonus display stands in three lines stepping down and right.
    kelFloatingPoints* bonus = texts()[3];
    EXPECT_EQ(bonus->lines[1].getRect(false), xuiRect(510, 325, 200, 20));
    EXPECT_EQ(bonus->lines[2].getRect(false), xuiRect(520, 350, 200, 20));
}

TEST_F(ScoreFixture, PicksEarnNoSpeedBonusWithUnlimitedHintsOrWithoutAnApplication) {
    app.options.unlimitedhints = true;
    score.addObjectPicked(0, 0);
    // 100 ms would be quick enough for a bonus, so it is the option that withholds it.
    app.ticks += 100;
    score.addObjectPicked(0, 0);
    EXPECT_EQ(score.total, 200);
    EXPECT_EQ(score.searchSpeedBonus, 200);
    // With no application there is no clock to read, and the pick must still pay its plain 100.
    score.setApplication(nullptr);
    score.addObjectPicked(0, 0);
    EXPECT_EQ(score.total, 300);
    EXPECT_TRUE(app.achievements.empty());
}

// Clock 0: picks, standard finds and pairs; clock 1: tile swaps and jigsaw
// pieces; words have a clock of their own.
TEST_F(ScoreFixture, EventsAreTimedAgainstTheirOwnClock) {
    // Events are held as member pointers so that one table can mix them on a single running clock.
    // A pair 1000 ms after a pick is quick because both use clock 0, while the first word, only 10
    // ms after a find, has no earlier word to be measured against.
    struct Step {
        void (kelScore::*event)(std::int32_t, std::int32_t);
        std::uint32_t after;
        std::int32_t gained;
    } steps[] = {
        {&kelScore::addObjectPicked, 0, 100},
        {&kelScore::addMatchTwo, 1000, 11 + 3},
        {&kelScore::addStdObjectFound, 10, 70 + 1000},  // the standard bonus starts at 1000
        {&kelScore::addStdObjectFound, 2990, 70 + 40},  // then grows from its ceiling of 40
        {&kelScore::addWordFound, 10, 13},              // no word before it
        {&kelScore::addWordFound, 3000, 13 + 7},
        {&kelScore::addTileSwap, 10, 17},
        {&kelScore::addJigsawPiece, 2000, 19 + 8},
        {&kelScore::addJigsawPiece, 3001, 19},
        {&kelScore::addStdObjectFound, 10, 70},         // clock 0 last ran long ago
    };
    for (const Step& s : steps) {
        app.ticks += s.after;
        const std::int32_t before = score.total;
        (score.*s.event)(0, 0);
        EXPECT_EQ(score.total - before, s.gained) << "step after " << s.after;
    }
    // The last find comes 8031 ms after the previous event on clock 0, so it is slow and puts the
    // bonus back to its minimum.
    EXPECT_EQ(score.stdSpeedBonus, 30);
}

TEST_F(ScoreFixture, SixthMissWithinTheWindowCostsThePenaltyAndStartsTheCountAgain) {
    struct Case {
        std::uint32_t spacing;
        bool charged;
    } cases[] = {{500, true}, {501, false}};
    // Six misses 500 ms apart span 2500 ms and are charged; at 501 ms they span 2505 and are not,
    // and the count then stands at 5.
    for (const Case& c : cases) {
        score.missCount = 0;
        score.setTotal(100);
        std::vector<bool> answers;
        for (int i = 0; i < 6; ++i) {
            app.ticks += c.spacing;
            answers.push_back(score.registerMissClick(40, 50));
        }
        EXPECT_EQ(answers, (std::vector<bool>{false, false, false, false, false, c.charged})) << c.spacing;
        // 100 - 250 would be negative, so the total stops at 0.
        EXPECT_EQ(score.total, c.charged ? 0 : 100) << "clamped at 0";
        EXPECT_EQ(score.missCount, c.charged ? 0 : 5) << c.spacing;
    }
    // The text shows the full penalty even though only 100 points could be taken. It comes from
    // the first case, since the second adds no text.
    EXPECT_EQ(lastText(), (std::vector<std::string>{"- 250"}));
}

TEST_F(ScoreFixture, APlayersFirstRandomClickingShowsTheNoticeInsteadOfThePenalty) {
    kelMirelunePlayerProfile player;
    app.profile = &player;
    score.setTotal(1000);
    std::vector<bool> answers;
    // The sixth miss sets the profile's flag and answers false. The count is not started again by
    // the notice, so the seventh miss is charged at once.
    for (int i = 0; i < 7; ++i) {
        app.ticks += 100;
        answers.push_back(score.registerMissClick(0, 0));
    }
    EXPECT_EQ(answers, (std::vector<bool>{false, false, false, false, false, false, true}));
    EXPECT_TRUE(player.isshownmissedpenalty);
    EXPECT_EQ(score.total, 750) << "charged once, after the notice";
    // The profile is local and dies before the fixture, so the application must not keep pointing
    // to it.
    app.profile = nullptr;
}

TEST_F(ScoreFixture, APickResetsTheMissesAndAStandardFindDoesNot) {
    // Five misses are one short of the penalty, which leaves a count that a reset would visibly
    // change.
    for (int i = 0; i < 5; ++i) score.registerMissClick(0, 0);
    score.addStdObjectFound(0, 0);
    EXPECT_EQ(score.missCount, 5);
    score.addObjectPicked(0, 0);
    EXPECT_EQ(score.missCount, 0);
}

TEST_F(ScoreFixture, PenaltiesNeverTakeTheTotalBelowZeroAndShowCentredOnTheirButton) {
    // A place holds x, y and width; the label takes all three and adds the font's height of 20.
    // The skip penalty has no place set here, so its label is at 0, 0 with no width.
    score.penaltyPlaces[kelScore::HintPlace] = {900, 640, 64};
    score.penaltyPlaces[kelScore::ShufflePlace] = {930, 650, 80};
    struct Case {
        void (kelScore::*penalty)();
        std::int32_t before, after;
        xuiRect place;
        std::string shown;
    } cases[] = {
        {&kelScore::addHintPenalty, 1000, 850, xuiRect(900, 640, 64, 20), "- 150"},
        {&kelScore::addHintPenalty, 100, 0, xuiRect(900, 640, 64, 20), "- 150"},
        {&kelScore::addShufflePenalty, 0, 0, xuiRect(930, 650, 80, 20), "- 60"},
        {&kelScore::addSkipPuzzlePenalty, 2000, 1500, xuiRect(0, 0, 0, 20), "- 500"},
    };
    for (const Case& c : cases) {
        score.setTotal(c.before);
        (score.*c.penalty)();
        EXPECT_EQ(score.total, c.after);
        kelFloatingPoints* shown = texts().back();
        EXPECT_EQ(toUtf8(shown->lines[0].caption), c.shown);
        EXPECT_EQ(shown->lines[0].getRect(false), c.place);
        EXPECT_EQ(shown->lines[0].getHAlign(), xuiHAlign::Center);
        // The template is shared by later texts, so centring left on it would shift the next
        // find's points as well.
        EXPECT_EQ(points->lines[0].getHAlign(), xuiHAlign::Left) << "the template goes back to the left";
    }
}

TEST_F(ScoreFixture, PerfectSearchPaysFromTheThresholdOnAndAHintStartsAgain) {
    // The third search without a hint reaches the threshold and pays 1000. The counter then holds
    // at 3, so the fourth pays again. A hint pays nothing and sets it to 0.
    score.perfectSearchThreshold = 3;
    struct Step {
        bool hint;
        std::int32_t gained, counter;
    } steps[] = {{false, 0, 1}, {false, 0, 2}, {false, 1000, 3}, {false, 1000, 3}, {true, 0, 0}, {false, 0, 1}};
    for (const Step& s : steps) {
        const std::int32_t before = score.total;
        score.countPerfectSearch(s.hint);
        EXPECT_EQ(score.total - before, s.gained);
        EXPECT_EQ(score.perfectSearchCounter, s.counter);
    }
    kelMirelunePlayerProfile profile;
    profile.playingUnlimited = true;
    app.profile = &profile;
    score.countPerfectSearch(false);
    EXPECT_EQ(score.perfectSearchCounter, 1) << "unlimited play counts nothing";
    app.profile = nullptr;
}

TEST_F(ScoreFixture, MatchThreeAddsSteppedLinesCascadesAndClearedTiles) {
    struct Case {
        std::int32_t run, cleared, cascades, gained;
        std::vector<std::string> shown;
    } cases[] = {
        {3, 0, 0, 30, {"+ 30"}},
        {4, 0, 1, 60 + 20, {"+ 80"}},
        {5, 0, 0, 60, {"+ 60"}},
        {3, 2, 2, 30 + 40 + 8, {"+ 70", "++ 8"}},
    };
    // A run of three pays 30, and runs of four and five both pay 60. Each cascade adds 20 on the
    // same line, and cleared tiles pay 4 each on a line of their own: 3, 2, 2 gives 30 + 40 and
    // then 8.
    for (const Case& c : cases) {
        const std::int32_t before = score.total;
        score.addMatchThree(10, 10, c.run, c.cleared, c.cascades);
        EXPECT_EQ(score.total - before, c.gained) << c.run << "/" << c.cleared << "/" << c.cascades;
        EXPECT_EQ(lastText(), c.shown);
        EXPECT_FLOAT_EQ(texts().back()->remaining, 0.75f);
    }
    score.floatingPoints = nullptr;
    score.addMatchThree(10, 10, 3, 5, 0);
    EXPECT_EQ(score.total, 30 + 80 + 60 + 78 + 30 + 20) << "points count without floating text";
}

TEST_F(ScoreFixture, HiddenItemsPayUntilTheLastWhichShowsNothing) {
    // Only %d is replaced by the count; the other percent signs stay as plain text. Passing this
    // string to a printf function would make it read arguments that are not there.
    score.hiddenItemFormat = u"Hidden items: %d %s%n";
    score.addHiddenItem(100, 100, 2, 5);
    EXPECT_EQ(score.total, 300);
    EXPECT_EQ(lastText(), (std::vector<std::string>{"+ 300", "Hidden items: 2 %s%n"}));
    EXPECT_EQ(texts().back()->lines[1].getRect(false).w, 400);
    const std::size_t shown = texts().size();
    // The fourth argument of 0 marks the last item, which pays 900 instead of 300 and adds no
    // text.
    score.addHiddenItem(100, 100, 1, 0);
    EXPECT_EQ(score.total, 1200);
    EXPECT_EQ(texts().size(), shown);
}

TEST(kelScore, ScoringFileKeysFillTheirConstantsAndAMissingFileGivesNothing) {
    test::ScratchDirectory dir;
    // "-7x" is read up to the first character that is not part of the number, giving -7.
    const std::string xml = "<xui><kISpyObjectPicked>120</kISpyObjectPicked><kHintPenalty>-7x</kHintPenalty>"
                            "<kFinalePuzzle>5000</kFinalePuzzle></xui>";
    test::mountTestArchive({{u"scoring.xml", test::Bytes(xml.begin(), xml.end()), false}});
    kelScore score;
    score.constants.kStdObjectFound = 33;
    score.loadScoring(u"scoring.xml");
    EXPECT_EQ(score.constants.kISpyObjectPicked, 120);
    EXPECT_EQ(score.constants.kHintPenalty, -7);
    EXPECT_EQ(score.constants.kFinalePuzzle, 5000);
    EXPECT_EQ(score.constants.kStdObjectFound, 33) << "an absent key keeps its value";

    // This keeper has neither application nor floating text, and its constants are still 0. Every
    // event must run without them and add nothing, even the match with cascades and cleared tiles.
    kelScore bare;
    bare.loadScoring(u"missing.xml");
    bare.addStdObjectFound(0, 0);
    bare.addObjectPicked(0, 0);
    bare.addWordFound(0, 0);
    bare.addMatchThree(0, 0, 5, 3, 2);
    bare.addHiddenItem(0, 0, 0, 0);
    EXPECT_EQ(bare.total, 0);
    EXPECT_EQ(bare.searchSpeedBonus, 0);
    EXPECT_EQ(bare.stdSpeedBonus, 0);
    // Mounted archives are shared by the whole program and would otherwise stay visible to later
    // tests.
    test::clearMounts();
}

TEST(kelScore, DrawsTheTotalGroupedInThousands) {
    kelScore score;
    score.setRect(630, 102, 140, 28, false);
    score.setTotal(1234567);
    xuiTexture target;
    xuiRenderContext context(&target);
    score.render(context);
    EXPECT_EQ(score.totalLabel.getText(), u"1,234,567");
    EXPECT_EQ(score.totalLabel.getRect(false), xuiRect(630, 102, 140, 28));
    // The smallest 32-bit value has no positive counterpart, so formatting cannot simply negate
    // it. It is written as a subtraction because 2147483648 does not fit an int.
    score.setTotal(-2147483647 - 1);
    score.render(context);
    EXPECT_EQ(score.totalLabel.getText(), u"-2,147,483,648");
}

// The real game on the sample data: the PDA's score keeper has its floating
// text, which rises from a find and is gone three seconds later.
TEST(kelScoreInGame, SampleScoreKeeperShowsFloatingPointsThatGoAway) {
    if (!test::GameKit::sampleDataBuilt()) GTEST_SKIP() << "the sample archive is not built";
    test::GameKit game;
    game.app.screenTexture = std::make_unique<xuiTexture>();  // a target without pixels
    game.loadMainDocument();
    kelScore* score = game.app.score;
    ASSERT_NE(score, nullptr);
    ASSERT_NE(score->floatingPoints, nullptr);
    EXPECT_NE(score->totalLabel.getFont(), nullptr);
    EXPECT_NE(score->floatingPoints->line(0).getFont(), nullptr);
    EXPECT_FALSE(score->speedBonusText.empty());
    EXPECT_NE(score->sounds[kelScore::BonusSound], nullptr);
    score->loadScoring(u"scoring.xml");
    // With 0 points the check of the total would pass even if the pick did nothing.
    ASSERT_GT(score->constants.kISpyObjectPicked, 0);
    // The count is compared with this starting value, so copies that already exist do not matter.
    const std::int32_t live = kelFloatingPoints::liveClones;
    score->addObjectPicked(500, 300);
    EXPECT_EQ(score->total, score->constants.kISpyObjectPicked);
    ASSERT_EQ(kelFloatingPoints::liveClones, live + 1);
    auto* parent = static_cast<xuiGroup*>(score->floatingPoints->getParent());
    // A new copy is added at the end of the parent, so the last child is the one just spawned.
    auto* shown = dynamic_cast<kelFloatingPoints*>(parent->childAt(parent->childCount() - 1));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->lines[0].getText(), u"+ " + kelFormatNumber(score->constants.kISpyObjectPicked));
    game.advance(2);
    EXPECT_TRUE(shown->positioned) << "drawn";
    EXPECT_LT(shown->lines[0].getRect(false).y, 300) << "rising";
    game.advance(95);  // past 3 s
    EXPECT_EQ(kelFloatingPoints::liveClones, live);
    // The copy has been destroyed by now, so the pointer may only be compared, never followed.
    EXPECT_EQ(parent->indexOfChild(shown), -1);
}

}  // namespace
