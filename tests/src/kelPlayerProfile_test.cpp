/*
 * Checks the player's progress record through kelMirelunePlayerProfile, created fresh in each
 * test. Much of its state exists twice, for the campaign and for unlimited play, and a bool
 * argument chooses the side, so several tests write to one side and read the other. Name sets,
 * flags, the queue and location values are also parsed from comma-separated text and formatted
 * back, which is where odd pieces, ids out of range and empty names are tried. Lookups that find
 * nothing answer a default instead of failing.
 */
#include "src/kelPlayerProfile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/xuiContainer.h"
#include "engine/xuiLabel.h"
#include "src/kelLevel.h"
#include "src/kelLevels.h"
#include "src/kelMirelunePlayerProfile.h"

using namespace kel;

namespace {

std::unique_ptr<xuiNode> item(const char16_t* id) {
    auto node = std::make_unique<xuiNode>(xuiNodeType::Image);
    node->setId(id);
    return node;
}

TEST(kelPlayerProfile, ANewProfileAnswersTheDefaults) {
    kelMirelunePlayerProfile p;
    EXPECT_TRUE(p.isA(197));
    EXPECT_TRUE(p.isA(2));
    EXPECT_FALSE(p.isA(5));
    EXPECT_EQ(p.pickedListSize(u"hall", false), 10);
    EXPECT_EQ(p.pickedListSize(u"", true), 10);
    // The default puzzle state depends on the side: 0 in the campaign, 2 in unlimited play.
    // Erasing a puzzle later has to bring back these same values.
    EXPECT_EQ(p.stdState(u"desk", false), 0);
    EXPECT_EQ(p.stdState(u"desk", true), 2);
    EXPECT_EQ(p.takeQueuedAchievement(), 11);
    EXPECT_EQ(p.levelStars(), 5);
    EXPECT_EQ(p.level, 1);
    EXPECT_EQ(p.maxbonusgamelevel, 6);
    EXPECT_EQ(p.specialItem1Total, 50);
    EXPECT_TRUE(p.isfirsttimemap);
    EXPECT_FALSE(p.isfirsttimerestartgame);
    EXPECT_TRUE(p.stdList(u"desk", false).empty());
}

TEST(kelPlayerProfile, PickedListsAndCompletedScenes) {
    kelMirelunePlayerProfile p;
    // An empty scene name stores nothing at all, neither a list nor a completed mark.
    p.storePickedList(u"", {u"x:1"}, false);
    EXPECT_TRUE(p.completedSet(false).empty());
    EXPECT_TRUE(p.pickedLists(false).empty());

    p.storePickedList(u"study", {u"lamp:1", u"cup:2"}, false);
    EXPECT_EQ(p.pickedListSize(u"study", false), 2);
    // Storing a picked list also marks the scene as completed, with no separate call.
    EXPECT_TRUE(p.isSceneCompleted(u"study", false));
    EXPECT_FALSE(p.isSceneCompleted(u"study", true));  // the sides are apart

    xuiContainer container;
    for (const char16_t* caption : {u"a:1", u"b:2", u"c:3"}) {
        auto label = std::make_unique<xuiLabel>();
        label->setText(caption);
        container.addChild(std::move(label));
    }
    container.addChild(std::make_unique<xuiContainer>());  // not a label: skipped
    p.storePickedListFromContainer(&container, u"attic", true);
    // A null container must leave no trace: the check below finds "attic" as the only completed
    // scene, without "cellar".
    p.storePickedListFromContainer(nullptr, u"cellar", true);
    EXPECT_EQ(p.pickedList(u"attic", true), (kelTextList{u"a:1", u"b:2", u"c:3"}));
    kelTextList scenes;
    p.completedScenes(scenes, true);
    EXPECT_EQ(scenes, kelTextList{u"attic"});
    p.clearCompletedScenes(true);
    p.clearPickedLists(true);
    // With the list gone the size is the default 10 again, not 0.
    EXPECT_EQ(p.pickedListSize(u"attic", true), 10);
}

TEST(kelPlayerProfile, SpotTheDifferencePuzzles) {
    kelMirelunePlayerProfile p;
    p.storeStdList({{u"lamp", 1, true}, {u"cup", 0, false}}, u"desk", false);
    p.storeStdList({{u"x", 0, true}}, u"", false);
    // Each entry turns into text of the form name:side,number, and the entries keep the order they
    // were given in.
    EXPECT_EQ(p.stdList(u"desk", false), (kelTextList{u"lamp:right,1", u"cup:left,0"}));
    EXPECT_EQ(p.stdLists(false).size(), 1u);
    p.setStdState(u"desk", 1, true);
    p.setStdState(u"", 1, true);
    EXPECT_EQ(p.stdState(u"desk", true), 1);
    EXPECT_EQ(p.stdState(u"desk", false), 0);
    // Fills the unlimited side so that the clear that follows has something it could wrongly
    // remove.
    p.replaceStdLists(true, {{u"k", {u"a:left,0"}}});
    p.clearStdLists();  // the campaign side only
    EXPECT_FALSE(p.hasStdList(u"desk", false));
    EXPECT_TRUE(p.hasStdList(u"k", true));
}

TEST(kelPlayerProfile, AFinishedPuzzleIsForgottenOnItsSideOnly) {
    kelMirelunePlayerProfile p;
    // Both sides get the same puzzle and state, so an erase that reached across would show on the
    // side that should keep them.
    for (bool unlimited : {false, true}) {
        p.storeStdList({{u"lamp", 1, true}}, u"desk", unlimited);
        p.setStdState(u"desk", 1, unlimited);
    }
    p.eraseStdList(u"desk", false);
    EXPECT_FALSE(p.hasStdList(u"desk", false));
    EXPECT_EQ(p.stdState(u"desk", false), 0) << "back to the default";
    EXPECT_TRUE(p.hasStdList(u"desk", true));
    EXPECT_EQ(p.stdState(u"desk", true), 1);
    p.eraseStdList(u"desk", true);
    EXPECT_EQ(p.stdState(u"desk", true), 2);
    p.eraseStdList(u"none", true);  // nothing to forget
    EXPECT_TRUE(p.stdLists(true).empty());
}

TEST(kelPlayerProfile, SpecialItemPickupsFillTwoMaps) {
    kelMirelunePlayerProfile p;
    auto gem = item(u"gem"), ring = item(u"ring"), coin = item(u"coin");
    // The first pickup in a scene goes to map 0 and the second to map 1. That leaves no room for
    // the coin, and countPickups stays at 2.
    p.addToNameSet(0, u"hall", gem.get());
    p.addToNameSet(0, u"hall", ring.get());
    p.addToNameSet(0, u"hall", coin.get());  // both maps full: nothing changes
    p.addToNameSet(0, u"", coin.get());
    EXPECT_EQ(p.countPickups(u"hall"), 2);
    EXPECT_TRUE(p.isInNameSet(0, u"hall", ring.get()));
    EXPECT_FALSE(p.isInNameSet(0, u"hall", coin.get()));
    std::u16string text;
    // The last argument picks the map: 1 writes the second one, which holds only the ring.
    p.formatNameSet(text, 0, 1);
    EXPECT_EQ(text, u"hall:ring");

    p.removeFromNameSet(0, u"hall");  // the first map's entry only
    EXPECT_EQ(p.countPickups(u"hall"), 1);
    EXPECT_FALSE(p.isInNameSet(0, u"hall", gem.get()));
    EXPECT_TRUE(p.isInNameSet(0, u"hall", ring.get()));

    // For "b:x:gem" the scene is b and the item gem, with the x between them dropped. The empty
    // piece is skipped, and "solo", having no colon, serves as both scene and item. The text comes
    // back sorted by scene.
    p.parseNameSet(0, u"b:x:gem,,a:ring,solo", 0);  // scene before the first colon, item after the last
    p.formatNameSet(text, 0, 0);
    EXPECT_EQ(text, u"a:ring,b:gem,solo:solo");

    // Sets 1 and 2 are plain name sets.
    p.addToNameSet(2, u"cellar", nullptr);
    p.addToNameSet(2, u"", nullptr);
    // A plain set looks only at the name, so a null item is fine here, unlike in set 0, which
    // compares the item too.
    EXPECT_TRUE(p.isInNameSet(2, u"cellar", nullptr));
    p.parseNameSet(1, u"b,,a", 0);
    p.formatNameSet(text, 1, 0);
    EXPECT_EQ(text, u"a,b");
    p.specialitem1 = 3;
    // One call empties the pickup maps and the plain sets and zeroes the counter.
    p.resetSpecialItems();
    EXPECT_EQ(p.countPickups(u"a"), 0);
    EXPECT_FALSE(p.isInNameSet(2, u"cellar", nullptr));
    EXPECT_EQ(p.specialitem1, 0);
}

TEST(kelPlayerProfile, AchievementFlagsAndQueue) {
    kelMirelunePlayerProfile p;
    // A text shorter than ten flags fills the front; the others stay 0, as the formatted text
    // below shows.
    p.parseAchievementFlags(u"1,0,1");
    EXPECT_TRUE(p.isAchievementUnlocked(0));
    EXPECT_FALSE(p.isAchievementUnlocked(1));
    EXPECT_TRUE(p.isAchievementUnlocked(2));
    EXPECT_EQ(p.achievementCount(), 2);
    std::u16string text;
    p.formatAchievementFlags(text);
    EXPECT_EQ(text, u"1,0,1,0,0,0,0,0,0,0");
    p.parseAchievementFlags(u"0,0,0,0,0,0,0,0,0,0,1");  // past the tenth: ignored
    EXPECT_EQ(p.achievementCount(), 0);
    // The valid indexes are 0 to 9. Setting flag 10 is ignored and reading it answers false.
    p.setAchievementUnlocked(10, true);
    EXPECT_FALSE(p.isAchievementUnlocked(10));

    p.queueAchievement(3);
    p.queueAchievement(0);
    p.formatAchievementQueue(text);
    EXPECT_EQ(text, u"3,0");
    EXPECT_TRUE(p.hasQueuedAchievement());
    EXPECT_EQ(p.takeQueuedAchievement(), 3);
    EXPECT_EQ(p.takeQueuedAchievement(), 0);
    // Taking from an empty queue answers 11, which cannot be mistaken for an achievement because
    // ids end at 9.
    EXPECT_EQ(p.takeQueuedAchievement(), 11);
    p.parseAchievementQueue(u"7");
    EXPECT_EQ(p.takeQueuedAchievement(), 7);
    p.parseAchievementQueue(u"4,42,-1,2");  // the map indexes by the id: only 0..9 are kept
    EXPECT_EQ(p.takeQueuedAchievement(), 4);
    EXPECT_EQ(p.takeQueuedAchievement(), 2);
    p.parseAchievementQueue(u"");
    EXPECT_FALSE(p.hasQueuedAchievement());
}

TEST(kelPlayerProfile, RankFollowsTheThresholds) {
    kelMirelunePlayerProfile p;
    struct Case {
        std::int32_t score, specialItems, rank;
    };
    for (Case c : {Case{0, 0, 13}, Case{800, 0, 13}, Case{800, 50, 14}, Case{-1, 50, -1}}) {
        // rankForScore reads the item count from the profile, so it has to be set before the call.
        p.specialitem1 = c.specialItems;
        EXPECT_EQ(p.rankForScore(c.score), c.rank) << c.score;
    }
    // With thresholds of 0, 100, 200 and so on, rank r needs the threshold at r + 1: 250 reaches
    // 200 but not 300, giving rank 1. A score below 100 gives -1. Rank 14 needs 1400 points and
    // also all 50 special items; with fewer items the rank stops at 13.
    for (std::int32_t k = 0; k < 15; ++k) p.rankThresholds[k] = 100 * k;
    p.specialitem1 = 0;
    for (Case c : {Case{99, 0, -1}, Case{100, 0, 0}, Case{250, 0, 1}, Case{1399, 0, 12}, Case{1400, 0, 13},
                   Case{1400, 50, 14}, Case{1399, 50, 12}})
        EXPECT_EQ((p.specialitem1 = c.specialItems, p.rankForScore(c.score)), c.rank) << c.score;

    xuiLabel title;
    p.rankTitles[13] = &title;
    p.rank = 13;
    EXPECT_EQ(p.rankTitle(), &title);
    // This is the rank given to scores below the lowest step, so rankTitle has to answer null for
    // it.
    p.rank = -1;  // never an index
    EXPECT_EQ(p.rankTitle(), nullptr);
}

TEST(kelPlayerProfile, CountersAndBestScores) {
    kelMirelunePlayerProfile p;
    // 7 is out of range and leaves the hint at 0, while 6 is accepted.
    p.setSpecialItemHint(7);
    EXPECT_EQ(p.specialItemHint(), 0);
    p.setSpecialItemHint(6);
    EXPECT_EQ(p.specialItemHint(), 6);

    p.score = 500;
    p.updateBestScores(false);
    EXPECT_EQ(p.besttotalscore, 500);
    // For unlimited play the mode decides which best score is updated; the seek and find one stays
    // 0.
    p.unlimitedmode = kelGameModes::BonusGame;
    p.unlimitedbonusscore = 70;
    p.updateBestScores(true);
    EXPECT_EQ(p.bestunlimitedbonusscore, 70);
    EXPECT_EQ(p.bestunlimitedsafscore, 0);
}

TEST(kelPlayerProfile, LocationValuesOfUnlimitedPlay) {
    kelMirelunePlayerProfile p;
    kelLevels levels;
    for (auto [location, sets] : {std::pair{u"garden", 2}, std::pair{u"attic", 0}}) {
        auto level = std::make_unique<kelLevel>();
        level->location = location;
        level->sets = sets;
        levels.addChild(std::move(level));
    }
    p.initLocationValues(&levels, kelGameModes::BonusGame);  // the bonus game gets none
    EXPECT_TRUE(p.locationValues(kelGameModes::BonusGame).empty());
    p.initLocationValues(&levels, kelGameModes::SeekAndFind);
    // The text is sorted by location, though garden was added first, and leaves out the
    // "unlimited_" prefix that the lookups use.
    EXPECT_EQ(p.formatLocationValues(), u"attic:0,garden:2");
    EXPECT_EQ(p.locationValue(0, u"unlimited_garden"), 2);

    p.setLocationValue(0, u"unlimited_garden", 5);
    p.setLocationValue(0, u"unlimited_nowhere", 5);  // existing keys only
    EXPECT_EQ(p.sumLocationValues(0), 5);
    // The number is taken after the last colon, so "attic:x:3" gives 3. A piece with no number
    // reads as 0, and garden, not named in the text, keeps its 5.
    p.parseLocationValues(u"attic:x:3,,cellar,hall:zz", 0);  // not emptied first
    EXPECT_EQ(p.locationValue(0, u"unlimited_attic"), 3);
    EXPECT_EQ(p.locationValue(0, u"unlimited_cellar"), 0);
    EXPECT_EQ(p.locationValue(0, u"unlimited_hall"), 0);
    EXPECT_EQ(p.locationValue(0, u"unlimited_garden"), 5);

    // Sets still to play: never below 0, and their sum holds at the top of the range.
    p.parseLocationValues(u"attic:-4,cellar:2147483647,garden:2147483647", 0);
    EXPECT_EQ(p.locationValue(0, u"unlimited_attic"), 0);
    // Two values of 2147483647 would add up to 4294967294, beyond 32 signed bits, so the sum stops
    // at the largest value instead of turning negative.
    EXPECT_EQ(p.sumLocationValues(0), 2147483647);
}

}  // namespace
