/*
 * Checks how level lists turn markup into level fields. The list's mode decides which attributes
 * its levels read: the others are ignored and keep their constructor values, while a missing
 * attribute of the right mode reads as 0.
 */
#include "src/kelLevel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/kelLevels.h"
#include "src/kelMission.h"
#include "src/kelMissions.h"
#include "tests/support/GameDocument.h"

using namespace kel;

namespace {

// Reads the document and answers its level list "list".
kelLevels* loadList(std::unique_ptr<xuiDocument>& doc, const std::string& body) {
    // The caller's pointer keeps the document alive, and the returned list lives inside it. The
    // result is null when loading fails or no such list exists.
    doc = test::loadGameDocument(body);
    return doc ? test::findGameNode<kelLevels>(doc.get(), kelNodeType::Levels, u"list") : nullptr;
}

TEST(kelLevel, CampaignLevelsReadTheirScenesAndMiniGame) {
    std::unique_ptr<xuiDocument> doc;
    kelLevels* list = loadList(doc,
        "<mir:levels id=\"list\" mode=\"seekfind\">"
        "<mir:level id=\"a\" scenes=\"attic,cellar,\" time=\"300\" minigame=\"tiles1.tgl\" minigamescene=\"attic\""
        " clue=\"2\" location=\"ignored\" stdobjects=\"4\"/>"
        "<mir:level id=\"b\" scenes=\"\"/></mir:levels>");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->mode, 0);
    auto* a = dynamic_cast<kelLevel*>(list->levelAt(0));
    ASSERT_NE(a, nullptr);
    // A trailing comma adds an empty third scene, and it counts: three entries give 30 objects. An
    // empty attribute gives no entries and 0 objects, as level b shows.
    EXPECT_EQ(a->scenes, (std::vector<std::u16string>{u"attic", u"cellar", u""}));
    EXPECT_EQ(a->objects, 30);
    EXPECT_EQ(a->time, 300);
    EXPECT_EQ(a->minigame, u"tiles1.tgl");
    EXPECT_EQ(a->minigamescene, u"attic");
    EXPECT_EQ(a->clue, 2);
    EXPECT_EQ(a->mapbg, 0);  // absent: 0, not the constructor's 1
    EXPECT_EQ(a->location, u"");
    // The markup says 4, but this mode does not read the attribute, so the constructor's 10
    // remains.
    EXPECT_EQ(a->stdobjects, 10);
    auto* b = dynamic_cast<kelLevel*>(list->levelAt(1));
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->scenes.empty());
    EXPECT_EQ(b->objects, 0);
    // An index outside the list gives null on either side.
    EXPECT_EQ(list->levelAt(2), nullptr);
    EXPECT_EQ(list->levelAt(-1), nullptr);
}

TEST(kelLevel, UnlimitedLevelsReadTheirLocation) {
    std::unique_ptr<xuiDocument> doc;
    kelLevels* list = loadList(doc,
        "<mir:levels id=\"list\" mode=\"unlimited\"><mir:level location=\"attic\" sets=\"12\" scenes=\"x\"/>"
        "<mir:level location=\"pier\"/></mir:levels><mir:missions id=\"m\" mode=\"Unlimited\"/>");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->mode, 1);
    kelLevel* attic = list->findLevelByLocation(u"attic");
    ASSERT_NE(attic, nullptr);
    EXPECT_EQ(attic->sets, 12);
    EXPECT_TRUE(attic->scenes.empty());
    kelLevel* pier = list->findLevelByLocation(u"pier");
    ASSERT_NE(pier, nullptr);
    EXPECT_EQ(pier->stdobjects, 0);  // absent: 0, not the constructor's 10
    // Locations are compared with case, so callers must pass the exact spelling.
    EXPECT_EQ(list->findLevelByLocation(u"Attic"), nullptr);
    auto* missions = test::findGameNode<kelMissions>(doc.get(), kelNodeType::Missions, u"m");
    ASSERT_NE(missions, nullptr);
    // The mode word is matched with case as well: "Unlimited" is not recognised here and leaves
    // mode 0.
    EXPECT_EQ(missions->mode, 0);
}

}  // namespace
