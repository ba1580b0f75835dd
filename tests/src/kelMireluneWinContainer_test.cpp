/*
 * Exercises the summary panel at the end of a level. showSummary turns the values of the finished
 * level into scores, texts, stars and an achievement, and revealSummary then brings the filled
 * panel in over a series of updates. The profile is both input and output: the level's total is
 * added to its score and the level values are cleared. A test that needs a second run therefore
 * calls SetUp again, which loads a new document and restores the example level.
 */
#include "src/kelMireluneWinContainer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/xuiImage.h"
#include "engine/xuiLabel.h"
#include "engine/xuiUpdateTraversal.h"
#include "src/kelClock.h"
#include "src/kelMireluneMap.h"
#include "src/kelMirelunePda.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelScore.h"
#include "tests/support/GameDocument.h"
#include "tests/support/RecordingApplication.h"

using namespace kel;

namespace {

// Builds the markup with the labels the panel looks up by id. The attribute levelstarsfx names a
// label on purpose, to test that a link to the wrong kind of node is refused.
std::string summaryDocument() {
    std::string d =
        "<mir:wincontainer id=\"wincontainer\" stringmaybe=\"Maybe next time\" stringcluescollected=\"%d clues\""
        " stringlastcluecollected=\"The last clue!\" stringitemsfound=\"%d found\""
        " stringspecialitem1founddata=\"%d of %d\" sfx=\"snd\" levelstarsfx=\"wrong\">"
        "<sfx id=\"snd\"/><label id=\"wrong\"/>";
    for (const char* id : {"levelscore", "timebonus", "perfectwin", "totallevelscore", "leveltime",
                           "levelspecialitem1found", "specialitem1found", "timeremaining", "totalscore", "itemsfound",
                           "levelsummarycollected", "levelscorelabel", "levelsummarytrophylabel",
                           "levelsummarylabel"})
        d += std::string("<label id=\"") + id + "\"/>";
    d += "<image id=\"divider\"/><mir:haimage id=\"meter\"/><container id=\"levelstars\">";
    // The stars begin at x 500, y 9, far from any place they are given later, so a star the layout
    // missed is noticed.
    for (int i = 0; i < 5; ++i) d += "<image x=\"500\" y=\"9\"/>";
    return d + "</container></mir:wincontainer>";
}

class SummaryTest : public ::testing::Test {
protected:
    // Tests also call this to start over. It replaces the document and refreshes the pointers into
    // it, but restores just the values set below: clues, the profile's total score and the
    // achievements recorded by the application carry over.
    void SetUp() override {
        doc = test::loadGameDocument(summaryDocument());
        ASSERT_NE(doc, nullptr);
        panel = test::findGameNode<kelMireluneWinContainer>(doc.get(), kelNodeType::MireluneWinContainer,
                                                            u"wincontainer");
        ASSERT_NE(panel, nullptr);
        pda.score = &score;
        pda.clock = &clock;
        // This label supplies the text that takes the place of the remaining time in relaxed play.
        pda.valueLabels[kelPdaValueLabel::Relaxed] = &relaxedLabel;
        panel->pda = &pda;
        panel->map = &map;
        panel->profile = &profile;
        panel->setApplication(&app);
        stars = test::findGameNode<xuiContainer>(doc.get(), xuiNodeType::Container, u"levelstars");
        // The example level: 4,000 points, 1,500 from its mini-game, a perfect
        // win of 500 and a time bonus of 750, won after 200 s of 600.
        profile.levelscore = 4000;
        profile.minigamescore = 1500;
        profile.levelTimeBonus = 750;
        profile.leveltime = 200.5f;
        profile.time = 300.0f;
        // The level begins with four stars. A fast finish adds one and a missing perfect win takes
        // one away, so the tests expect 5, 4 or 3.
        profile.setLevelStars(4);
        score.objectsFound = score.objectsTotal = 10;
        score.perfectWinBonus = 500;
        // The remaining time is this limit less profile.time, 600 - 300 = 300 s, while
        // profile.leveltime is shown separately and decides the time star.
        clock.limit = 600.0f;
    }
    std::u16string text(const char16_t* id) { return panel->findLabel(id)->getText(); }
    xuiImage* star(int i) { return dynamic_cast<xuiImage*>(stars->childAt(i)); }

    std::unique_ptr<xuiDocument> doc;
    kelMireluneWinContainer* panel = nullptr;
    xuiContainer* stars = nullptr;
    kelMirelunePda pda;
    kelScore score;
    kelClock clock;
    xuiLabel relaxedLabel;
    kelMireluneMap map;
    kelMirelunePlayerProfile profile;
    test::RecordingApplication app;
};

TEST_F(SummaryTest, TheExampleLevelEarnsFiveStarsAndTheAchievement) {
    profile.score = 10000;
    panel->showSummary(false);
    // The perfect win of 500 is already part of 4,000 + 1,500 = 5,500. It is taken out for this
    // line, 5,000, and listed on its own, so that the total 5,000 + 750 + 500 = 6,250 counts it
    // once.
    EXPECT_EQ(text(u"levelscore"), u"5,000");
    EXPECT_EQ(text(u"timebonus"), u"750");
    EXPECT_EQ(text(u"perfectwin"), u"500");
    EXPECT_EQ(text(u"totallevelscore"), u"6,250");
    EXPECT_EQ(profile.score, 16250);
    EXPECT_EQ(text(u"totalscore"), u"16,250");
    // The level values are cleared once they are added, so showing the summary again cannot add
    // the same points twice.
    EXPECT_EQ(profile.levelscore, 0);
    EXPECT_EQ(profile.leveltime, 0.0f);
    // The half second of 200.5 is dropped: 200 s is 3 minutes and 20 seconds.
    EXPECT_EQ(text(u"leveltime"), u"00:03:20");
    EXPECT_EQ(text(u"timeremaining"), u"00:05:00");
    EXPECT_EQ(profile.levelStars(), 5);
    EXPECT_EQ(profile.totalStars(), 5);
    EXPECT_EQ(app.achievements, std::vector<std::int32_t>{9});
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(star(i)->hasFlags(xuiNodeFlags::Render));
        // Stars are 46 apart and five of them fill the row of 230, so the first starts at 0.
        EXPECT_EQ(star(i)->getRect(false).x, 46 * i);  // 0 to 184
        EXPECT_EQ(star(i)->getRect(false).y, 0);
    }
    // The first star is set to play, while the second is stopped and waits for its turn in the
    // reveal.
    EXPECT_EQ(star(0)->getPlayType(), xuiPlayType::SingleShot);
    EXPECT_EQ(star(1)->getPlayType(), xuiPlayType::Stop);
    // Filled but invisible until revealed; the queue decides the heading.
    EXPECT_EQ(panel->findLabel(u"totalscore")->getAlpha(), 0.0f);
    EXPECT_FALSE(panel->findLabel(u"totalscore")->hasFlags(xuiNodeFlags::Update));
    EXPECT_TRUE(panel->findLabel(u"levelsummarylabel")->hasFlags(xuiNodeFlags::Render));
    EXPECT_FALSE(panel->findLabel(u"levelsummarytrophylabel")->hasFlags(xuiNodeFlags::Render));
    EXPECT_EQ(panel->sounds[kelSummarySound::Star], nullptr);  // a label is no sound
}

// The share left is (600 - 210) / 600 = 0.65 exactly, which still earns the star. Whole seconds
// count, so 210.9 is taken as 210, while 211 leaves 389 / 600 = 0.648 and misses.
TEST_F(SummaryTest, ExactlySixtyFivePercentLeftEarnsTheTimeStar) {
    const struct {
        float seconds;
        std::int32_t stars;
    } cases[] = {{210.0f, 5}, {210.9f, 5}, {211.0f, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        SetUp();
        profile.leveltime = c.seconds;
        panel->showSummary(false);
        EXPECT_EQ(profile.levelStars(), c.stars);
    }
    // With a limit of zero there is no share to compute, and the answer is false without a
    // division by zero.
    EXPECT_FALSE(kelMireluneWinContainer::fastFinish(0, 0));
}

// There are two ways to miss the perfect win: no bonus although everything was found, or a bonus
// set while one object of ten is missing. Both take the level from four stars to three, since 500
// s is also too slow for the time star.
TEST_F(SummaryTest, NoPerfectWinLosesAStarWhateverTheReason) {
    for (const bool allFound : {true, false}) {
        SCOPED_TRACE(allFound);
        SetUp();
        score.perfectWinBonus = 0;
        score.objectsFound = allFound ? 10 : 9;
        if (!allFound) score.perfectWinBonus = 500;
        profile.leveltime = 500.0f;
        panel->showSummary(false);
        EXPECT_EQ(profile.levelStars(), 3);
        EXPECT_EQ(text(u"perfectwin"), u"Maybe next time");
        // The total is the same in both rounds, so a bonus that was set but not earned changes
        // neither the total nor the text.
        EXPECT_EQ(text(u"totallevelscore"), u"6,250");  // 5,500 + 0 + 750
        EXPECT_EQ(star(2)->getRect(false).x, 46 + 92);  // three stars start at (230 - 138) / 2
        EXPECT_FALSE(star(3)->hasFlags(xuiNodeFlags::Render));
    }
    EXPECT_TRUE(app.achievements.empty());
}

TEST_F(SummaryTest, TextsForCluesTimesAndRelaxedPlay) {
    // The 25th clue brings its own text in place of the counted one; the second part of the test
    // shows 24 still printing as a number.
    profile.clues = 25;
    // 3725 s is one hour, two minutes and five seconds.
    profile.leveltime = 3725.0f;
    profile.time = 900.0f;  // past the clock's 600 s
    profile.specialitem1 = 3;
    profile.specialItem1Total = 12;
    panel->showSummary(false);
    EXPECT_EQ(text(u"levelsummarycollected"), u"The last clue!");
    EXPECT_EQ(text(u"itemsfound"), u"25 found");
    EXPECT_EQ(text(u"leveltime"), u"01:02:05");
    EXPECT_EQ(text(u"timeremaining"), u"00:00:00");  // never below zero
    EXPECT_EQ(text(u"specialitem1found"), u"3 of 12");

    // The new start puts profile.time back to 300, so there would be five minutes to show if
    // relaxed play did not replace them.
    SetUp();
    profile.clues = 24;
    // The relaxed text is copied as it stands and not used as a format, so the %s survives.
    relaxedLabel.setText(u"Relaxed %s");
    // The achievement is marked as locked before it is queued. An entry waiting in the queue is
    // what brings up the trophy heading.
    profile.setAchievementUnlocked(2, false);
    profile.queueAchievement(2);
    panel->showSummary(true);
    EXPECT_EQ(text(u"levelsummarycollected"), u"24 clues");
    EXPECT_EQ(text(u"timeremaining"), u"Relaxed %s");
    EXPECT_TRUE(panel->findLabel(u"levelsummarytrophylabel")->hasFlags(xuiNodeFlags::Render));
}

TEST_F(SummaryTest, RevealFadesTheLabelsInAndStarsFollowOneAnother) {
    // The stars come from the document without pictures of their own, so the length of their
    // animation is set here.
    for (int i = 0; i < 5; ++i) {
        star(i)->frameCount = 2;
        star(i)->setFrameDuration(0.1f);
    }
    panel->showSummary(false);
    panel->revealSummary(nullptr);
    EXPECT_EQ(panel->state, kelSummaryState::RevealingStars);
    int frames = 0;
    // The limit of 1000 frames turns a sequence that never finishes into a failed check and not an
    // endless loop.
    while (panel->state != kelSummaryState::Idle && frames < 1000) {
        xuiUpdateTraversal(0.05f).traverse(doc.get());
        ++frames;
    }
    EXPECT_EQ(panel->starIndex, 5);
    // Five stars of 0.2 s one after another need about 20 updates of 0.05 s. The bound is loose,
    // yet five stars playing together would be done after about 4 and fail it.
    EXPECT_GE(frames, 10);  // two frames of 0.1 s per star
    // Two more seconds let the label fades finish, which may run on after the last star.
    for (int i = 0; i < 40; ++i) xuiUpdateTraversal(0.05f).traverse(doc.get());
    EXPECT_EQ(panel->findLabel(u"totalscore")->getAlpha(), 1.0f);

    // Without stars the sequence ends at once.
    SetUp();
    // With no stars to begin with, no perfect win and 599 of 600 s used, nothing adds a star and
    // the row stays empty.
    profile.setLevelStars(0);
    score.perfectWinBonus = 0;
    profile.leveltime = 599.0f;
    panel->showSummary(false);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(star(i)->hasFlags(xuiNodeFlags::Render));
    panel->revealSummary(nullptr);
    panel->update(0.05f);
    EXPECT_EQ(panel->state, kelSummaryState::Idle);
}

// The links are checked before the first value is changed. Without the map, the level's points
// stay in the profile and the labels stay empty, so no level is left half booked.
TEST_F(SummaryTest, NothingHappensWithoutItsLinks) {
    panel->map = nullptr;
    panel->showSummary(false);
    EXPECT_EQ(profile.levelscore, 4000);
    EXPECT_EQ(text(u"totalscore"), u"");
}

}  // namespace
