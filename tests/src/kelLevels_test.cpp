/*
 * Checks how level and mission lists are read from markup and then queried by index, location,
 * play order and score. Most tests wrap a few elements in a document element, parse them with the
 * node extensions registered, and pick the first node of a type out of the tree. The document owns
 * the nodes, so pointers taken from it last only as long as its LevelList. The list's mode decides
 * which attributes a level reads. The shuffle tests share the global random generator with the
 * code they check, so they seed it again before comparing.
 */
#include "src/kelLevels.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Utf.h"
#include "engine/nblPath.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiXMLParser.h"
#include "engine/xuicmnXMLExtension.h"
#include "src/kelLevel.h"
#include "src/kelMission.h"
#include "src/kelMissions.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

using namespace kel;

namespace {

// A level-list document read as the game reads its data documents.
struct LevelList {
    // The document element's contents.
    explicit LevelList(const std::string& body) {
        const std::string text = "<xui>" + body + "</xui>";
        document = withParser([&](xuiXMLParser& p) { return p.loadDocumentFromMemory(text.data(), text.size()); });
    }
    // A file of the sample data.
    static LevelList file(const char* name) {
        LevelList list("");
        const std::u16string path = fromUtf8(std::string(MIR_TEST_SOURCE_DIR "/data/") + name);
        list.document = withParser([&](xuiXMLParser& p) { return p.loadDocument(path); });
        return list;
    }
    // Registers both extensions before load runs, since they have to be in place when the elements
    // are parsed. The parser is destroyed on return and only the document it handed over survives.
    template <class Load>
    static std::unique_ptr<xuiDocument> withParser(Load&& load) {
        xuiXMLParser parser;
        parser.addExtension(std::make_unique<xuicmnXMLExtension>());
        parser.addExtension(std::make_unique<kelXMLExtension>());
        return load(parser);
    }
    template <class T>
    T* first(std::int32_t type) {
        return dynamic_cast<T*>(xuiNodeSearchTraversal::findFirstOfTypeSafe(document.get(), type));
    }
    kelLevels* levels() { return first<kelLevels>(kelNodeType::Levels); }
    // Needs a document with a levels node, because levels() is used here without a check. The
    // index counts children, so a label between two levels takes up a number.
    kelLevel* level(std::int32_t i) { return kelLevel::fromNode(levels()->levelAt(i)); }

    std::unique_ptr<xuiDocument> document;
};

std::string threeLocations() {
    return "<mir:levels mode=\"unlimited\"><mir:level location=\"attic\" sets=\"3\" stdobjects=\"7\"/>"
           "<mir:level location=\"garden\" sets=\"2\"/><mir:level location=\"cellar\" sets=\"x\"/></mir:levels>";
}

TEST(kelLevels, CampaignAndUnlimitedLevelsReadTheirOwnAttributes) {
    // One level carries the attributes of both modes, so each half of the test shows what its mode
    // reads and what it passes over.
    const std::string level = "<mir:level scenes=\"hall,study,\" time=\"300\" clue=\"4\" minigame=\"m.mtg\" "
                              "minigamescene=\"ms\" location=\"nowhere\" sets=\"9\"/>";
    LevelList campaign("<mir:levels>" + level + "</mir:levels>");
    ASSERT_NE(campaign.levels(), nullptr);
    EXPECT_EQ(campaign.levels()->mode, kelLevels::Campaign);
    const kelLevel* c = campaign.level(0);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->scenes, (std::vector<std::u16string>{u"hall", u"study", u""}));  // the trailing comma counts
    // Ten objects for each scene entry, and the empty entry after the last comma counts: 3 * 10 =
    // 30.
    EXPECT_EQ(c->objects, 30);
    EXPECT_EQ(c->mapbg, 0);  // absent: 0, not the constructor's 1
    EXPECT_EQ(c->time, 300);
    EXPECT_EQ(c->clue, 4);
    EXPECT_EQ(c->minigame, u"m.mtg");
    EXPECT_EQ(c->minigamescene, u"ms");
    EXPECT_EQ(c->location, u"");
    EXPECT_EQ(c->sets, 0);

    LevelList unlimited("<mir:levels mode=\"unlimited\">" + level + "</mir:levels>");
    const kelLevel* u = unlimited.level(0);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(unlimited.levels()->mode, kelLevels::Unlimited);
    EXPECT_TRUE(u->scenes.empty());
    // Unlimited mode does not read mapbg, so the constructor's 1 stays, whereas campaign mode put
    // 0 in its place.
    EXPECT_EQ(u->mapbg, 1);
    EXPECT_EQ(u->objects, 10);
    EXPECT_EQ(u->stdobjects, 0);  // absent overwrites the constructor's 10
    EXPECT_EQ(u->location, u"nowhere");
    EXPECT_EQ(u->sets, 9);

    // An empty scenes attribute gives no entry at all, not one empty entry, and so 0 * 10 objects.
    LevelList empty("<mir:levels><mir:level scenes=\"\"/></mir:levels>");
    EXPECT_TRUE(empty.level(0)->scenes.empty());
    EXPECT_EQ(empty.level(0)->objects, 0);
}

TEST(kelLevels, TheSampleLevelListsRead) {
    LevelList campaign = LevelList::file("levels1.xui");
    ASSERT_NE(campaign.levels(), nullptr);
    EXPECT_EQ(campaign.levels()->mode, kelLevels::Campaign);
    ASSERT_GT(campaign.levels()->childCount(), 0);
    for (std::int32_t i = 0; i < campaign.levels()->childCount(); ++i) {
        const kelLevel* level = campaign.level(i);
        ASSERT_NE(level, nullptr);
        EXPECT_FALSE(level->scenes.empty());
        EXPECT_EQ(level->objects, 10 * static_cast<std::int32_t>(level->scenes.size()));
        EXPECT_GT(level->time, 0);
        EXPECT_GT(level->mapbg, 0);
    }
    LevelList unlimited = LevelList::file("unlimited.xui");
    ASSERT_NE(unlimited.levels(), nullptr);
    EXPECT_EQ(unlimited.levels()->mode, kelLevels::Unlimited);
    ASSERT_GT(unlimited.levels()->childCount(), 0);
    for (std::int32_t i = 0; i < unlimited.levels()->childCount(); ++i) {
        kelLevel* level = unlimited.level(i);
        ASSERT_NE(level, nullptr);
        EXPECT_GT(level->sets, 0);
        // Holds only while each location in the sample is used once: with a duplicate, the search
        // would answer one level for both.
        EXPECT_EQ(unlimited.levels()->findLevelByLocation(level->location), level);
    }
}

TEST(kelLevels, ModeIsExact) {
    // Only the exact text gives 1; another case, a trailing space or an empty value falls back to
    // 0. The same text goes to a levels and a missions node to show that both follow the rule.
    for (auto [text, mode] : std::vector<std::pair<std::string, std::int32_t>>{
             {"unlimited", 1}, {"seekfind", 0}, {"Unlimited", 0}, {"unlimited ", 0}, {"", 0}}) {
        LevelList list("<mir:levels mode=\"" + text + "\"/><mir:missions mode=\"" + text + "\"/>");
        EXPECT_EQ(list.levels()->mode, mode) << text;
        EXPECT_EQ(list.first<kelMissions>(kelNodeType::Missions)->mode, mode) << text;
    }
}

TEST(kelLevels, IndexingAndSearchesStayInsideTheList) {
    // The label is child 1, so the garden level is child 2 and the list has three children.
    LevelList list("<mir:levels mode=\"unlimited\"><mir:level location=\"attic\"/><label id=\"not a level\"/>"
                   "<mir:level location=\"garden\"/></mir:levels>");
    kelLevels* levels = list.levels();
    EXPECT_EQ(levels->levelAt(-1), nullptr);
    EXPECT_EQ(levels->levelAt(3), nullptr);
    EXPECT_NE(levels->levelAt(1), nullptr);  // any child, level or not
    EXPECT_TRUE(levels->hasNext(1));
    EXPECT_FALSE(levels->hasNext(2));
    // The largest 32-bit value: comparing index + 1 with the count would overflow here.
    EXPECT_FALSE(levels->hasNext(0x7fffffff));
    EXPECT_EQ(levels->findLevelByLocation(u"garden"), list.level(2));
    EXPECT_EQ(levels->findLevelByLocation(u"Garden"), nullptr);
    EXPECT_EQ(levels->findLevelByMiniGame(u""), nullptr);
}

TEST(kelLevels, TotalTimeAddsTheLevelsOnly) {
    LevelList list("<mir:levels><mir:level time=\"120\"/><label/><mir:level time=\"45\"/></mir:levels>");
    EXPECT_FLOAT_EQ(list.levels()->totalTime(), 165.0f);
}

TEST(kelLevels, ShuffledOrderFollowsTheSeededGenerator) {
    LevelList list(threeLocations());
    kelLevels* levels = list.levels();
    std::u16string location = u"unchanged";
    EXPECT_FALSE(levels->locationAtShuffled(0, location));  // before the first shuffle
    EXPECT_EQ(location, u"unchanged");

    // Replays the expected shuffle by hand: position 0 swaps with one of three places, position 1
    // with one of the last two, and position 2 needs no draw. Seeding with 7 again before
    // shuffleOrder gives it the same two numbers.
    crtSrand(7);
    std::vector<std::int32_t> expected = {0, 1, 2};
    for (std::int32_t i = 0; i + 1 < 3; ++i) std::swap(expected[i], expected[i + crtRand() % (3 - i)]);
    crtSrand(7);
    levels->shuffleOrder();
    EXPECT_EQ(levels->playOrder(), expected);

    const std::u16string names[] = {u"attic", u"garden", u"cellar"};
    ASSERT_TRUE(levels->locationAtShuffled(-1, location));  // 4294967295 % 3 == 0
    EXPECT_EQ(location, names[expected[0]]);
    // 4 % 3 is 1, so the index wraps round to the second entry of the play order.
    ASSERT_TRUE(levels->locationAtShuffled(4, location));
    EXPECT_EQ(location, names[expected[1]]);
}

TEST(kelLevels, ShortListsDrawNothing) {
    LevelList one("<mir:levels><mir:level/></mir:levels>");
    LevelList none("<mir:levels/>");
    // Notes the first number after the seed, seeds again and shuffles both lists. Getting that
    // same number afterwards proves that neither shuffle drew one.
    crtSrand(3);
    const int next = crtRand();
    crtSrand(3);
    one.levels()->shuffleOrder();
    none.levels()->shuffleOrder();
    EXPECT_EQ(crtRand(), next);
    EXPECT_EQ(one.levels()->playOrder(), std::vector<std::int32_t>{0});
    EXPECT_TRUE(none.levels()->playOrder().empty());
    std::u16string location;
    EXPECT_FALSE(none.levels()->locationAtShuffled(0, location));
}

TEST(kelLevels, MissionsAreIndexedFromZero) {
    LevelList list("<mir:missions><mir:mission><mir:level/></mir:mission><mir:mission/></mir:missions>");
    auto* missions = list.first<kelMissions>(kelNodeType::Missions);
    ASSERT_NE(missions, nullptr);
    EXPECT_EQ(kelMissions::missionAt(missions, -1), nullptr);
    EXPECT_EQ(kelMissions::missionAt(missions, 2), nullptr);
    EXPECT_EQ(kelMissions::missionAt(nullptr, 0), nullptr);
    auto* mission = dynamic_cast<kelMission*>(kelMissions::missionAt(missions, 0));
    ASSERT_NE(mission, nullptr);
    EXPECT_TRUE(mission->isA(188));
    EXPECT_TRUE(mission->isA(5));
    EXPECT_NE(kelLevel::fromNode(mission->levelAt(0)), nullptr);
}

TEST(kelLevels, MissionScoresParseFromPairs) {
    // Levels get their scores by location; the sets-or-score field is shared.
    kelMission mission;
    for (const char16_t* location : {u"a", u"b", u"12x"}) {
        auto level = std::make_unique<kelLevel>();
        level->location = location;
        mission.addChild(std::move(level));
    }
    // Empty tokens between commas are skipped. The location is the text before the first colon and
    // the score the number after the last, so b:xy:7 gives b 7. The token nolevel matches no level
    // and its 9 is lost: 5 + 7 + 12 = 24.
    mission.parseLevelScores(u",a:5,,b:xy:7,12x,nolevel:9,");
    EXPECT_EQ(kelLevel::fromNode(mission.levelAt(0))->sets, 5);
    EXPECT_EQ(kelLevel::fromNode(mission.levelAt(1))->sets, 7);   // after the last colon
    EXPECT_EQ(kelLevel::fromNode(mission.levelAt(2))->sets, 12);  // no colon: the whole token as a number
    EXPECT_EQ(mission.totalScore(), 24);
    kelLevels plain;
    plain.parseLevelScores(u"a:5");
    EXPECT_EQ(plain.totalScore(), 0);
}

}  // namespace
