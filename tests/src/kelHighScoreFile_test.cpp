/*
 * Checks how the high score table is written to disk, read back and protected when files are
 * missing, damaged or cannot be written. The row() helper builds rows with known values, and the
 * fixture supplies a temporary save folder plus a starting table in a data folder beside it.
 * Loading tries the saved file first; a damaged one is moved aside, then the starting table is
 * taken and saved in its place. Failed writes are brought about with an in-memory folder marked
 * full or a file size limit.
 */
#include "src/kelHighScoreFile.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Utf.h"
#include "src/kelHScoreRow.h"
#include "src/kelHScoreTable.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelPlayerList.h"
#include "src/kelSaveFolder.h"
#include "tests/support/TestSupport.h"

using namespace kel;

namespace {

namespace fs = std::filesystem;

const std::u16string kVersion = u"V1.0.0.0";

// fill() takes no gender, so it is set afterwards. The numbers passed here include game 2, rank 6,
// 3 days unlocked, level 4 and 5 achievements, as the row lines below show.
std::unique_ptr<kelHScoreRow> row(const char16_t* id, const char16_t* name, std::int32_t score, std::int32_t gender) {
    auto r = std::make_unique<kelHScoreRow>();
    r->fill(id, name, 2, score, 6, 3725.5f, 7, 1, 2, 50, 3, 4, 5);
    r->gender = gender;
    return r;
}

// Gender 1 is written as male and 0 as generic, while 9 leaves the attribute out. The base form
// writes rank and days unlocked where the other form writes level and achievements.
TEST(kelHighScoreFile, WritesTheRowLineExactly) {
    // A decimal comma must not reach the file.
    const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    EXPECT_EQ(kelHighScoreFile::formatRow(*row(u"save1.vke", u"Ada & \"Bo\"", 1200, 1)),
              "\t<mir:hscorerow id=\"save1.vke\" name=\"Ada &amp; &quot;Bo&quot;\" score=\"1200\" "
              "time=\"3725.500000\" specialitem1=\"7\" level=\"4\" achievementsunlocked=\"5\" gamesplayed=\"2\" "
              "gender=\"male\" />\n");
    EXPECT_EQ(kelHighScoreFile::formatRow(*row(u"save1.vke", u"@bo", 5, 9)),
              "\t<mir:hscorerow id=\"save1.vke\" name=\"@bo\" score=\"5\" time=\"3725.500000\" specialitem1=\"7\" "
              "level=\"4\" achievementsunlocked=\"5\" gamesplayed=\"2\" />\n");
    EXPECT_EQ(kelHighScoreFile::formatRow(*row(u"save1.vke", u"Cy", 5, 0), kelHighScoreRowForm::Base),
              "\t<mir:hscorerow id=\"save1.vke\" name=\"Cy\" score=\"5\" rank=\"6\" time=\"3725.500000\" "
              "specialitem1=\"7\" daysunlocked=\"3\" gamesplayed=\"2\" gender=\"generic\" />\n");
    // Restored before the skip, which returns from the test. The skip comes last so that the lines
    // above are checked in either locale.
    std::setlocale(LC_NUMERIC, "C");
    if (!comma) GTEST_SKIP() << "no de_DE.UTF-8 locale (scripts/install-deps.sh makes one)";
}

TEST(kelHighScoreFile, WritesTheWholeFile) {
    kelHScoreTable table;
    // Without a table the file is still complete, with its version comment and an empty root.
    EXPECT_EQ(kelHighScoreFile::format(nullptr, kVersion), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                                           "<!-- V1.0.0.0 -->\n<xui>\n</xui>\n");
    table.addChild(row(u"save1.vke", u"A", 9, 2));
    table.addChild(row(u"save2.vke", u"B", 8, 0));
    EXPECT_EQ(kelHighScoreFile::format(&table, kVersion),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- V1.0.0.0 -->\n<xui>\n" +
                  kelHighScoreFile::formatRow(*table.rowAt(0)) + kelHighScoreFile::formatRow(*table.rowAt(1)) +
                  "</xui>\n");
}

// A save folder and a starting table beside it.
class HighScoreLoad : public ::testing::Test {
protected:
    std::u16string saved() const { return fromUtf8((dir.path() / "save" / "highscore.vke").string()); }
    std::u16string starting() const { return fromUtf8((dir.path() / "data" / "highscore.vke").string()); }

    void SetUp() override {
        kelHScoreTable start;
        // Both rows have an empty id and game number 2, yet the tests expect two rows after
        // loading, so a load does not treat them as the same game the way insertPlayer would.
        start.addChild(row(u"", u"Captain Wren", 9000, 1));
        start.addChild(row(u"", u"@Marlow", 4000, 0));
        test::writeFile(dir.path() / "data" / "highscore.vke", kelHighScoreFile::format(&start, kVersion));
        fs::create_directories(dir.path() / "save");
    }

    test::TempFolder dir;
    kelHScoreTable table;
};

// The name holds a letter outside ASCII and an ampersand, so encoding and escaping both have to
// survive the round trip. Comparing formatted texts covers the fields that are written.
TEST_F(HighScoreLoad, TheSavedTableComesBackAsSaved) {
    kelHScoreTable written;
    written.addChild(row(u"save3.vke", u"Zo\u00eb & @name", 70, 2));
    written.addChild(row(u"save1.vke", u"Bo", 60, 1));
    ASSERT_TRUE(kelHighScoreFile::save(&written, saved(), kVersion));
    const kelHighScoreFile::Loaded loaded = kelHighScoreFile::load(table, saved(), starting(), kVersion);
    EXPECT_EQ(loaded.source, kelHighScoreFile::Source::Saved);
    EXPECT_FALSE(loaded.movedAside);
    EXPECT_EQ(kelHighScoreFile::format(&table, kVersion), kelHighScoreFile::format(&written, kVersion));
    EXPECT_EQ(table.rowAt(0)->name, u"Zo\u00eb & @name");
}

// A missing file is not damage: nothing is moved aside, and the starting table is written out at
// once.
TEST_F(HighScoreLoad, AMissingFileGivesTheStartingTableSavedAtOnce) {
    const kelHighScoreFile::Loaded loaded = kelHighScoreFile::load(table, saved(), starting(), kVersion);
    EXPECT_EQ(loaded.source, kelHighScoreFile::Source::Starting);
    EXPECT_FALSE(loaded.movedAside);
    EXPECT_TRUE(loaded.saved);
    ASSERT_EQ(table.rowCount(), 2);
    EXPECT_EQ(table.rowAt(1)->name, u"@Marlow");
    EXPECT_EQ(test::readFile(dir.path() / "save" / "highscore.vke"), kelHighScoreFile::format(&table, kVersion));
}

TEST_F(HighScoreLoad, ADamagedFileIsMovedAsideBeforeTheStartingTableReplacesIt) {
    // Three kinds of damage: a tag cut short, an empty file and bytes that are not UTF-8 text. An
    // empty file thus counts as damaged, not as missing.
    for (const char* damaged : {"<xui><mir:hscorerow id=\"save1.vke\" score=\"5\"", "", "\xff\xfe<x"}) {
        SCOPED_TRACE(damaged);
        test::writeFile(dir.path() / "save" / "highscore.vke", std::string_view(damaged));
        kelHScoreTable fresh;
        const kelHighScoreFile::Loaded loaded = kelHighScoreFile::load(fresh, saved(), starting(), kVersion);
        EXPECT_EQ(loaded.source, kelHighScoreFile::Source::Starting);
        EXPECT_TRUE(loaded.movedAside);
        EXPECT_EQ(fresh.rowCount(), 2);
        EXPECT_EQ(test::readFile(dir.path() / "save" / "highscore.vke.bad"), damaged);
    }
}

TEST_F(HighScoreLoad, ADamagedFileThatCannotBeKeptAsideIsNotWrittenOver) {
    kelMemoryFolder folder;
    folder.files[u"highscore.vke"].bytes = "<xui";
    // With the folder full the damaged bytes cannot be copied away. The table is still filled from
    // the starting file, but nothing is saved, because that would destroy the only copy of the
    // player's file.
    folder.full = true;
    const kelHighScoreFile::Loaded loaded = kelHighScoreFile::load(table, &folder, starting(), kVersion);
    EXPECT_EQ(loaded.source, kelHighScoreFile::Source::Starting);
    EXPECT_FALSE(loaded.movedAside);
    EXPECT_EQ(table.rowCount(), 2);
    ASSERT_EQ(folder.files.size(), 1u);
    EXPECT_EQ(folder.files[u"highscore.vke"].bytes, "<xui");
}

TEST_F(HighScoreLoad, EachDamagedFileIsKeptTheOldestPastFiveDropped) {
    kelMemoryFolder folder;
    for (int i = 0; i < 7; ++i) {
        // Replaces the starting table that the previous load saved, so that each pass finds a
        // newly damaged file.
        folder.files[u"highscore.vke"].bytes = "<xui damage=\"" + std::to_string(i) + "\"";
        kelHScoreTable fresh;
        EXPECT_TRUE(kelHighScoreFile::load(fresh, &folder, starting(), kVersion).movedAside);
    }
    // The newest as ".bad", older ones after it; the two oldest are gone.
    std::vector<std::string> kept;
    for (const auto& [name, file] : folder.files)
        if (name != u"highscore.vke") kept.push_back(toUtf8(name) + " " + file.bytes);
    EXPECT_EQ(kept, (std::vector<std::string>{"highscore.vke.bad <xui damage=\"6\"",
                                              "highscore.vke.bad.1 <xui damage=\"5\"",
                                              "highscore.vke.bad.2 <xui damage=\"4\"",
                                              "highscore.vke.bad.3 <xui damage=\"3\"",
                                              "highscore.vke.bad.4 <xui damage=\"2\""}));
    EXPECT_NE(folder.files[u"highscore.vke"].bytes.find("Captain Wren"), std::string::npos);
}

TEST_F(HighScoreLoad, WithoutAStartingTableTheTableStaysAndNothingIsWritten) {
    table.addChild(row(u"save1.vke", u"Bo", 60, 1));
    for (const char* starting : {"", "<xui"}) {  // missing, damaged
        SCOPED_TRACE(starting);
        fs::remove(dir.path() / "data" / "highscore.vke");
        if (*starting) test::writeFile(dir.path() / "data" / "highscore.vke", std::string_view(starting));
        // The this-> is needed because the loop variable hides the method of the same name.
        const kelHighScoreFile::Loaded loaded = kelHighScoreFile::load(table, saved(), this->starting(), kVersion);
        EXPECT_EQ(loaded.source, kelHighScoreFile::Source::None);
        // The row added before the loads is still there: a failed load must not empty the table.
        EXPECT_EQ(table.rowCount(), 1);
        EXPECT_FALSE(fs::exists(dir.path() / "save" / "highscore.vke"));
        EXPECT_FALSE(fs::exists(dir.path() / "data" / "highscore.vke.bad"));  // the game's data is left alone
    }
}

TEST_F(HighScoreLoad, RecordingAGameRaisesButNeverLowersTheProfilesBestAndSavesTheTable) {
    kelMirelunePlayerProfile p;
    p.filename = u"save4.vke";
    p.username = u"Bo";
    p.score = 300;
    p.besttotalscore = 500;
    p.rank = 14;
    // 300 does not beat the best of 500, so best and rank stay, but the game still gets its row in
    // the table.
    EXPECT_TRUE(kelHighScoreFile::record(&p, &table, saved(), kVersion));
    EXPECT_EQ(p.rank, 14);
    EXPECT_EQ(p.besttotalscore, 500);
    ASSERT_EQ(table.rowCount(), 1);
    EXPECT_EQ(test::readFile(dir.path() / "save" / "highscore.vke"), kelHighScoreFile::format(&table, kVersion));

    p.rank = 2;
    p.score = 900;
    // Another game number makes this a second row instead of a replacement of the first.
    p.gamesplayed = 1;
    EXPECT_TRUE(kelHighScoreFile::record(&p, &table, saved(), kVersion));
    EXPECT_EQ(p.rank, p.rankForScore(900));
    EXPECT_EQ(p.besttotalscore, 900);
    EXPECT_EQ(table.rowCount(), 2);
    // A missing table or profile is accepted and reported as success.
    EXPECT_TRUE(kelHighScoreFile::record(&p, nullptr, saved(), kVersion));
    EXPECT_TRUE(kelHighScoreFile::record(nullptr, &table, saved(), kVersion));
}

TEST_F(HighScoreLoad, AFailedSaveKeepsTheOldFile) {
    table.addChild(row(u"save1.vke", u"Bo", 60, 1));
    ASSERT_TRUE(kelHighScoreFile::save(&table, saved(), kVersion));
    const std::string before = test::readFile(dir.path() / "save" / "highscore.vke");
    table.addChild(row(u"save2.vke", u"Cy", 50, 1));
    // The limit equals the size of the one-row file, so writing two rows must fail partway. The
    // old file can come through unharmed only if the new text is not written straight over it.
    test::FileSizeLimit full(before.size());
    EXPECT_FALSE(kelHighScoreFile::save(&table, saved(), kVersion));
    EXPECT_EQ(test::readFile(dir.path() / "save" / "highscore.vke"), before);
}

TEST(kelHighScoreFile, TheSampleStartingTableHasRowsInScoreOrder) {
    kelHScoreTable table;
    const std::u16string sample = fromUtf8(std::string(MIR_TEST_SOURCE_DIR "/data/highscore.vke"));
    EXPECT_EQ(kelHighScoreFile::load(table, u"", sample, kVersion).source, kelHighScoreFile::Source::Starting);
    ASSERT_GT(table.rowCount(), 0);
    for (std::int32_t i = 0; i < table.rowCount(); ++i) {
        SCOPED_TRACE(i);
        const kelHScoreRow* r = table.rowAt(i);
        EXPECT_FALSE(r->name.empty());
        // Each row a game of its own, and no player's file: deleting a player never takes these.
        EXPECT_FALSE(r->id.empty());
        EXPECT_FALSE(kelIsSavedPlayerFileName(r->id));
        if (i > 0) {
            EXPECT_LE(r->score, table.rowAt(i - 1)->score);
        }
        // File name and game number identify a game in the table, so no two sample rows may share
        // both.
        for (std::int32_t j = 0; j < i; ++j) {
            EXPECT_FALSE(table.rowAt(j)->id == r->id && table.rowAt(j)->gamesplayed == r->gamesplayed) << j;
        }
    }
}

}  // namespace
