/*
 * Checks the high score table from the insertion of a player's game to the texts and rectangles
 * its rows show. The shared fixture loads a small document; enter() feeds profiles in and rows()
 * reads the order back as plain strings. A row is identified by player file and game number
 * together, and rows stay sorted by score. Two tests stand apart: one parses rows from saved
 * markup, the other loads the sample game and compares its table with the file on disk.
 */
#include "src/kelHScoreTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/xuiButton.h"
#include "src/kelHScoreRow.h"
#include "src/kelMirelunePlayerProfile.h"
#include "engine/Utf.h"
#include "src/kelHighScoreFile.h"
#include "src/kelSavedDocument.h"
#include "tests/support/GameDocument.h"
#include "tests/support/GameKit.h"

using namespace kel;

namespace {

// A table of 670 by 280 with 28-pixel rows and its two arrows.
class HScoreTable : public ::testing::Test {
protected:
    // The height of 280 and the row height of 28 give ten visible rows, which the scrolling test
    // counts on. The achievements format ends in %s%n, for which no value is supplied. A failed
    // ASSERT here keeps the test bodies from running on null pointers.
    void SetUp() override {
        doc = test::loadGameDocument(
            "<button id=\"up\"/><button id=\"down\"/>"
            "<mir:hscoretable id=\"t\" x=\"0\" y=\"0\" w=\"670\" h=\"280\" rowheight=\"28\" "
            "uparrowbutton=\"up\" downarrowbutton=\"down\" stringspecialitem=\"%d/%d\" "
            "stringlevel=\"Level %d of %d, a long way to the sea\" stringachievementsunlocked=\"%d/%d %s%n\"/>");
        ASSERT_NE(doc, nullptr);
        table = test::findGameNode<kelHScoreTable>(doc.get(), kelNodeType::HScoreTable, u"t");
        ASSERT_NE(table, nullptr);
        ASSERT_NE(table->upArrow(), nullptr);
        ASSERT_NE(table->downArrow(), nullptr);
    }

    static std::unique_ptr<kelMirelunePlayerProfile> game(const char16_t* file, const char16_t* name,
                                                          std::int32_t game, std::int32_t score) {
        auto p = std::make_unique<kelMirelunePlayerProfile>();
        p->filename = file;
        p->username = name;
        p->gamesplayed = game;
        p->score = score;
        return p;
    }
    // The profile is a temporary that dies at the end of the call, so rows read later have to hold
    // their own values.
    void enter(const char16_t* file, std::int32_t game, std::int32_t score) {
        table->insertPlayer(HScoreTable::game(file, file, game, score).get());
    }

    // "file:game:score" of each row, in table order.
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        for (std::int32_t i = 0; i < table->rowCount(); ++i) {
            const kelHScoreRow* r = table->rowAt(i);
            out.push_back(std::string(r->id.begin(), r->id.end()) + ":" + std::to_string(r->gamesplayed) + ":" +
                          std::to_string(r->score));
        }
        return out;
    }

    static bool shown(const xuiNode* n) { return n->hasFlags(xuiNodeFlags::Visible); }

    std::unique_ptr<xuiDocument> doc;
    kelHScoreTable* table = nullptr;
};

// A game with an equal score goes under those already there: a, c and e all have 300 and keep
// their order of arrival. f with 600 goes above b with 500, and g with 50 ends up last.
TEST_F(HScoreTable, NewGamesGoBelowEqualScoresAndAboveLowerOnes) {
    enter(u"a", 1, 300);  // an empty table takes the first row
    enter(u"b", 1, 500);
    enter(u"c", 1, 300);
    enter(u"d", 1, 100);
    enter(u"e", 1, 300);
    enter(u"f", 1, 600);
    enter(u"g", 1, 50);
    EXPECT_EQ(rows(), (std::vector<std::string>{"f:1:600", "b:1:500", "a:1:300", "c:1:300", "e:1:300", "d:1:100",
                                                "g:1:50"}));
}

// File name and game number together decide whether it is the same game. Raising a's game 3 from
// 200 to 400 also moves its row above b's 250, so a replacement takes its place by score again.
TEST_F(HScoreTable, TheSameGameIsReplacedOnlyByAHigherScore) {
    enter(u"a", 3, 200);
    enter(u"b", 1, 250);
    enter(u"a", 3, 150);  // lower: kept as it was
    enter(u"a", 3, 200);  // equal: kept as it was
    EXPECT_EQ(rows(), (std::vector<std::string>{"b:1:250", "a:3:200"}));
    enter(u"a", 3, 400);
    EXPECT_EQ(rows(), (std::vector<std::string>{"a:3:400", "b:1:250"}));
    enter(u"a", 4, 100);  // another game of the same player is a row of its own
    EXPECT_EQ(rows(), (std::vector<std::string>{"a:3:400", "b:1:250", "a:4:100"}));
}

TEST_F(HScoreTable, ANewRowCarriesTheProfilesGame) {
    std::unique_ptr<kelMirelunePlayerProfile> profile = game(u"save2.vke", u"@bo", 2, 1234);
    kelMirelunePlayerProfile& p = *profile;
    p.rank = 5;
    // The fraction is dropped when the row is made: 3725.6 becomes 3725, which is 1 hour, 2
    // minutes and 5 seconds.
    p.time = 3725.6f;
    p.specialitem1 = 7;
    p.level = 4;
    p.gender = 2;
    p.setAchievementUnlocked(1, true);
    p.setAchievementUnlocked(6, true);
    table->insertPlayer(&p);
    table->insertPlayer(nullptr);
    ASSERT_EQ(table->rowCount(), 1);
    const kelHScoreRow* r = table->rowAt(0);
    EXPECT_EQ(r->id, u"save2.vke");
    EXPECT_EQ(r->name, u"@bo");
    EXPECT_EQ(r->rank, 5);
    EXPECT_EQ(r->time, 3725.0f);  // whole seconds
    EXPECT_EQ(r->specialitem1, 7);
    EXPECT_EQ(r->specialItem1Total, 50);
    EXPECT_EQ(r->level, 4);
    EXPECT_EQ(r->achievementsunlocked, 2);
    EXPECT_EQ(r->gender, 2);
    EXPECT_EQ(kelHScoreRow::timeText(r->time), u"01:02:05");
}

TEST_F(HScoreTable, RowsShowTheirColumnsThroughTheScreensFormats) {
    kelHScoreRow r;
    r.fill(u"save1.vke", u"A name of more than thirty characters", 1, 1234567, 3, 3725.6f, 7, 1, 2, 50, 3, 4, 5);
    struct Case {
        kelHScoreColumn column;
        const char16_t* text;
    };
    // The long name and level text are cut to 30 characters. Rank and days are both 3 in this row,
    // yet their columns give an empty text.
    const Case cases[] = {
        {kelHScoreColumn::Name, u"A name of more than thirty cha"},
        {kelHScoreColumn::Score, u"1,234,567"},
        {kelHScoreColumn::Time, u"01:02:05"},
        {kelHScoreColumn::SpecialItem1, u"7/50"},
        {kelHScoreColumn::Level, u"Level 4 of 25, a long way to t"},
        {kelHScoreColumn::AchievementsUnlocked, u"5/10 %s%n"},  // a stray conversion stays text
        {kelHScoreColumn::Rank, u""},
        {kelHScoreColumn::Days, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.column));
        EXPECT_EQ(r.columnText(c.column, *table), c.text);
    }
    r.score = -1000;
    EXPECT_EQ(r.columnText(kelHScoreColumn::Score, *table), u"-1,000");
}

// Both games of save1.vke go at once, although save2.vke's row lies between them by score.
// Emptying the table completely must leave it ready for a new first row.
TEST_F(HScoreTable, RemovingAPlayerTakesOnlyItsRows) {
    enter(u"save1.vke", 1, 300);
    enter(u"save2.vke", 1, 200);
    enter(u"save1.vke", 2, 100);
    table->removePlayerRows(u"save1.vke");
    EXPECT_EQ(rows(), (std::vector<std::string>{"save2.vke:1:200"}));
    table->removePlayerRows(u"save2.vke");
    enter(u"save3.vke", 1, 10);
    EXPECT_EQ(rows(), (std::vector<std::string>{"save3.vke:1:10"}));
}

TEST_F(HScoreTable, ScrollsTenRowsAtATimeWithItsArrows) {
    // One file name with ten different game numbers gives ten rows, which fit exactly, so both
    // arrows are hidden.
    for (int i = 0; i < 10; ++i) enter(u"p", i, 1000 - i);
    EXPECT_FALSE(shown(table->upArrow()));
    EXPECT_FALSE(shown(table->downArrow()));
    EXPECT_EQ(table->upArrow()->getState(), 4);
    EXPECT_EQ(table->downArrow()->getState(), 4);

    // The eleventh row makes both arrows visible. State 4 marks the direction with nothing left to
    // scroll to, state 0 the one that can be used.
    enter(u"p", 10, 1);  // the lowest goes last, below the visible ten
    EXPECT_TRUE(shown(table->upArrow()));
    EXPECT_TRUE(shown(table->downArrow()));
    EXPECT_EQ(table->upArrow()->getState(), 4);
    EXPECT_EQ(table->downArrow()->getState(), 0);
    EXPECT_FALSE(shown(table->rowAt(10)));

    table->scroll(1);
    EXPECT_EQ(table->scrollOffset(), 1);
    EXPECT_EQ(table->upArrow()->getState(), 0);
    EXPECT_EQ(table->downArrow()->getState(), 4);
    // The offset is held between 0 and the row count less the visible ten, 11 - 10 = 1 here, so
    // asking for 5 more changes nothing.
    table->scroll(5);
    EXPECT_EQ(table->scrollOffset(), 1);
    EXPECT_FALSE(shown(table->rowAt(0)));
    for (std::int32_t i = 1; i <= 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(shown(table->rowAt(i)));
        // Rows move up by the offset: row 1 lies at y 0 and row 10 at y 252, its lower edge on the
        // table's 280.
        EXPECT_EQ(table->rowAt(i)->getRect(false), xuiRect(0, (i - 1) * 28, 670, 28));
    }
    table->scroll(-7);
    EXPECT_EQ(table->scrollOffset(), 0);
    table->removePlayerRows(u"p");
    EXPECT_FALSE(shown(table->downArrow()));
}

// The first row has level and achievements, the second rank and days unlocked, and both kinds must
// load. A missing attribute reads as 0 or an empty name. Gender is matched by exact case: "female"
// gives 2, while "Male" with a capital gives 0.
TEST(kelHScoreRow, ReadsBothSavedForms) {
    std::unique_ptr<xuiDocument> doc = test::loadGameDocument(
        "<mir:hscorerow id=\"g\" name=\"Ada &amp; @bo\" score=\"900\" time=\"12.500000\" specialitem1=\"3\" "
        "level=\"4\" achievementsunlocked=\"2\" gamesplayed=\"5\" gender=\"female\" />"
        "<mir:hscorerow id=\"b\" score=\"7\" rank=\"6\" daysunlocked=\"2\" specialitem2=\"1\" hiddenitem=\"8\" "
        "gender=\"Male\"/>");
    ASSERT_NE(doc, nullptr);
    const auto* g = test::findGameNode<kelHScoreRow>(doc.get(), kelNodeType::HScoreRow, u"g");
    const auto* b = test::findGameNode<kelHScoreRow>(doc.get(), kelNodeType::HScoreRow, u"b");
    ASSERT_TRUE(g && b);
    // name, score, rank, time, special items 1 and 2, hidden items, days, games, level, achievements, gender
    auto fields = [](const kelHScoreRow* r) {
        std::string out(r->name.begin(), r->name.end());
        for (std::int32_t v : {r->score, r->rank, r->specialitem1, r->specialitem2, r->hiddenitem, r->daysunlocked,
                               r->gamesplayed, r->level, r->achievementsunlocked, r->gender})
            out += " " + std::to_string(v);
        return out + " " + std::to_string(r->time);
    };
    EXPECT_EQ(fields(g), "Ada & @bo 900 0 3 0 0 0 5 4 2 2 12.500000");
    EXPECT_EQ(fields(b), " 7 6 0 1 8 2 0 0 0 0 0.000000");
}

using SampleHighScores = test::SampleDataTest;

TEST_F(SampleHighScores, TheScreensTableTakesTheStartingTableFromTheArchive) {
    test::GameKit game;
    game.loadMainDocument();
    kelHScoreTable* t = game.app.highScoreTable;
    ASSERT_NE(t, nullptr);
    for (std::int32_t c = 0; c < kelHScoreTable::kColumns; ++c)
        EXPECT_NE(t->column(static_cast<kelHScoreColumn>(c)), nullptr) << c;
    for (std::int32_t g = 0; g < 3; ++g) EXPECT_NE(t->genderTexture(g), nullptr) << g;
    EXPECT_TRUE(t->upArrow() && t->downArrow() && t->genderImage() && t->getRowFont());
    EXPECT_EQ(t->rowHeight(), 28);
    EXPECT_EQ(t->stringLevel(), u"%d/%d");

    // Binding the main document took the starting table and saved it at once.
    const std::u16string saved = kelSavePath(game.app.options.dataFolder(), kelHighScoreFile::kFileName);
    ASSERT_GT(t->rowCount(), 0);
    EXPECT_EQ(t->rowAt(0)->getFont(), t->getRowFont());
    EXPECT_EQ(t->rowAt(0)->getRect(false), xuiRect(0, 0, 670, 28));
    // Comparing with a fresh format() of the table shows that the file on disk holds these very
    // rows in this order.
    EXPECT_EQ(test::readFile(toUtf8(saved)), kelHighScoreFile::format(t, game.app.versionText));
}

}  // namespace
