/*
 * Exercises the list of players kept in players.vke and its agreement with the numbered player
 * files beside it. Most tests lay out a folder, call load, choose or remove, and then compare
 * three things: the entries in memory, the list file, and the files left in the folder. Loading
 * does more than read: it drops bad entries, settles half-done deletes, takes in unlisted players
 * and moves the file counter past the numbers in use. A memory folder replaces the real one where
 * writes have to fail or huge file numbers are needed.
 */
#include "src/kelPlayerList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Utf.h"
#include "src/kelMirelunePlayerProfile.h"
#include "tests/support/GameDocument.h"
#include "tests/support/TestSupport.h"

using namespace kel;

namespace {

namespace fs = std::filesystem;

// Has to agree with the version comment spelled out in kHead, or the comparisons with the list
// file fail.
const kelPlayerFileHeader kHeader{u"V1.0.0.0", u"V1.2.3.4"};
const std::string kHead = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- V1.0.0.0, V1.2.3.4 -->\n<xui>\n";

// Nothing is escaped here, so names must be passed as they stand in the XML. rest follows the
// closing quote directly and therefore starts with a blank.
std::string entry(const char* file, const char* name, const char* rest = " gender=\"generic\" default=\"false\"") {
    return std::string("<mir:playeronlist file=\"") + file + "\" name=\"" + name + "\"" + rest + "/>\n";
}

// A save folder of player files and lists.
class PlayerList : public ::testing::Test {
protected:
    std::u16string folder() const { return fromUtf8(dir.string()); }
    fs::path at(const char* name) const { return dir.path() / name; }

    // ASSERT_TRUE needs a function returning void and leaves only this helper when it fails; the
    // test that called it goes on.
    void writePlayer(const char* file, const char16_t* name, std::int32_t gender) {
        kelMirelunePlayerProfile p;
        p.username = name;
        p.gender = gender;
        ASSERT_TRUE(kelPlayerFile::save(p, fromUtf8(at(file).string()), kHeader));
    }
    // The file's change time set seconds ahead of now: played last.
    void touch(const char* file, int seconds) {
        // Files written right after each other may carry the same time, so tests that depend on
        // which player was last set it apart by whole seconds.
        fs::last_write_time(at(file), fs::file_time_type::clock::now() + std::chrono::seconds(seconds));
    }
    // The same text as a saved file, for tests that put it into a memory folder.
    static std::string playerText(const char16_t* name, std::int32_t gender) {
        kelMirelunePlayerProfile p;
        p.username = name;
        p.gender = gender;
        return kelPlayerFile::format(p, kHeader);
    }
    std::vector<std::string> namesIn() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
        // A directory iterator gives no fixed order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Adds the head and the closing tag, so the list is whole whatever the entries say. Tests of a
    // damaged list write the file themselves.
    void writeList(const std::string& entries) { test::writeFile(at("players.vke"), kHead + entries + "</xui>\n"); }
    std::string listFile() const { return test::readFile(at("players.vke")); }

    // "name|file|gender|default" of each entry.
    std::vector<std::string> entries() const {
        // The default mark is added to any entry that has it, so a second default would show up in
        // the comparison.
        std::vector<std::string> out;
        for (const auto& e : list)
            out.push_back(toUtf8(e->name) + "|" + toUtf8(e->file) + "|" + std::to_string(e->gender) +
                          (e->isDefault ? "|default" : ""));
        return out;
    }

    test::TempFolder dir;
    kelPlayerList list;
    // Each test gets a new fixture, so folder, list and counter start empty. load and the scan
    // raise the counter to one past the highest number they meet.
    std::int32_t counter = 0;
};

TEST_F(PlayerList, FileNumbersFollowTheFilesOnDisk) {
    scanSavedPlayerFiles(folder(), counter);
    EXPECT_EQ(counter, 0);
    EXPECT_EQ(nextSavedPlayerFileName(counter), u"save0.vke");
    EXPECT_EQ(counter, 1);

    for (const char* name : {"save1.vke", "save7.vke", "other.vke", "save9.txt"}) test::writeFile(at(name), "x");
    counter = 0;
    scanSavedPlayerFiles(folder(), counter);
    // The highest number, 7, sets the counter to 8, and the gap between 1 and 7 is not filled.
    // save9.txt has the wrong ending and does not count.
    EXPECT_EQ(counter, 8);
    EXPECT_EQ(nextSavedPlayerFileName(counter), u"save8.vke");

    fs::remove(at("save1.vke"));
    fs::remove(at("save7.vke"));
    test::writeFile(at("save.vke"), "x");  // no number: 0
    counter = 0;
    scanSavedPlayerFiles(folder(), counter);
    // The scan is looser than the name check in the next test: save.vke counts as number 0 here
    // but is refused as a list entry.
    EXPECT_EQ(counter, 1);
}

TEST(kelPlayerListNames, OnlyPlayerFilesAreAcceptedFromTheList) {
    struct Case {
        const char16_t* name;
        bool accepted;
        std::int32_t number;
    };
    // A name has to be exactly "save", digits and ".vke", with a number that fits 32 bits:
    // 2147483647 passes and one more is refused. Anything with a path in it is refused too, which
    // keeps a list entry from reaching outside the save folder.
    const Case cases[] = {
        {u"save0.vke", true, 0},      {u"save12.vke", true, 12},    {u"save2147483647.vke", true, 2147483647},
        {u"save2147483648.vke", false, 0}, {u"save99999999999.vke", false, 0},
        {u"../x", false, 0},          {u"save1.vke/../../x", false, 0}, {u"/tmp/save1.vke", false, 0},
        {u"save.vke", false, 0},      {u"save-1.vke", false, 0},    {u"save 1.vke", false, 0},
        {u"Save1.vke", false, 0},     {u"save1.VKE", false, 0},     {u"", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.name));
        // Starts at a value that no accepted name gives, so a number left unset would be noticed.
        std::int32_t number = -1;
        EXPECT_EQ(kelIsSavedPlayerFileName(c.name, &number), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(number, c.number);
        }
    }
    // Only spaces at the two ends go. A tab stays, and it also shields whatever follows it.
    EXPECT_EQ(kelTrimBlanks(u"  Bo  "), u"Bo");
    EXPECT_EQ(kelTrimBlanks(u"\tBo "), u"\tBo");
    EXPECT_EQ(kelTrimBlanks(u"   "), u"");
}

TEST_F(PlayerList, WritesTheListFileExactlyAndReadsItBack) {
    list.add(u"Ada & <Bo>", u"save0.vke", 2);
    list.add(u"@cy", u"save1.vke", 1);
    // Gender 7 has no word of its own, so it is written as "generic" and comes back as 0.
    list.add(u"Dee", u"save4.vke", 7);
    // Dee was added last and so was the default. The mark moves to index 1 and is taken off Dee.
    list.makeDefault(1);
    ASSERT_TRUE(list.save(folder(), kHeader));
    EXPECT_EQ(listFile(), kHead + entry("save0.vke", "Ada &amp; &lt;Bo&gt;", " gender=\"female\" default=\"false\"") +
                              entry("save1.vke", "@cy", " gender=\"male\" default=\"true\"") +
                              entry("save4.vke", "Dee") + "</xui>\n");

    kelPlayerList again;
    const kelPlayerList::Loaded loaded = again.load(folder(), kHeader, counter);
    EXPECT_EQ(loaded.defaultIndex, 1);
    // entries() reads the fixture's own list, so the loaded one is moved there first.
    list = std::move(again);
    EXPECT_EQ(entries(), (std::vector<std::string>{"Ada & <Bo>|save0.vke|2", "@cy|save1.vke|1|default",
                                                   "Dee|save4.vke|0"}));
    EXPECT_EQ(counter, 5);  // past every listed file, on disk or not
}

TEST_F(PlayerList, UnsafeOrDoubledEntriesAreDroppedAndTheLastDefaultWins) {
    writeList(entry("save1.vke", "A", " default=\"true\"") + entry("../x", "B", " default=\"true\"") +
              entry("save2.vke", "C", " gender=\"female\" default=\"true\"") + entry("save1.vke", "D") +
              "<mir:playeronlist name=\"E\"/>\n" + entry("save3.vke", "F"));
    const kelPlayerList::Loaded loaded = list.load(folder(), kHeader, counter);
    // Counts only the entries that were kept: A is 0, C is 1 and F is 2. B also says it is the
    // default, but it is refused and has no say.
    EXPECT_EQ(loaded.defaultIndex, 1);
    // The three are the path "../x", the second save1.vke and the entry without a file. None of
    // the kept files exists on disk, which is no reason to refuse an entry.
    EXPECT_EQ(loaded.refused, 3u);
    EXPECT_FALSE(loaded.rebuilt);
    EXPECT_EQ(entries(), (std::vector<std::string>{"A|save1.vke|0", "C|save2.vke|2|default", "F|save3.vke|0"}));
    EXPECT_EQ(counter, 4);
}

TEST_F(PlayerList, AMissingListIsMadeFromThePlayerFiles) {
    // No player file, no list.
    EXPECT_EQ(list.load(folder(), kHeader, counter).defaultIndex, -1);
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(fs::exists(at("players.vke")));

    writePlayer("save2.vke", u"Orphan", 1);
    writePlayer("save4.vke", u"Last", 2);
    touch("save2.vke", 5);  // played last
    const kelPlayerList::Loaded loaded = list.load(folder(), kHeader, counter);
    EXPECT_FALSE(loaded.rebuilt);  // nothing was damaged
    EXPECT_EQ(loaded.adopted, 2u);
    // Entries follow the file numbers, but the default is the player whose file changed last, here
    // save2.vke at index 0.
    EXPECT_EQ(loaded.defaultIndex, 0);
    EXPECT_EQ(entries(), (std::vector<std::string>{"Orphan|save2.vke|1|default", "Last|save4.vke|2"}));
    EXPECT_EQ(listFile(), list.format(kHeader));
    EXPECT_EQ(counter, 5);
}

TEST_F(PlayerList, ADamagedListIsKeptAsideAndRebuiltFromThePlayerFiles) {
    writePlayer("save10.vke", u"@Bo", 1);
    // Numbers 2 and 10 show that players are sorted by number: compared as text, save10.vke would
    // come first.
    writePlayer("save2.vke", u"Ada", 2);
    touch("save10.vke", 5);  // played last
    // Neither this file nor the .bak below gives a player, so both are left out of the rebuilt
    // list.
    test::writeFile(at("save5.vke"), "not a player");
    test::writeFile(at("save7.vke.bak"), "x");
    // The first entry is whole, yet it is not used: it says "generic", while the rebuilt Ada has
    // gender 2 from her player file.
    const std::string damaged = kHead + entry("save2.vke", "Ada") + "<mir:playeronl";
    test::writeFile(at("players.vke"), damaged);

    const kelPlayerList::Loaded loaded = list.load(folder(), kHeader, counter);
    EXPECT_TRUE(loaded.rebuilt);
    EXPECT_EQ(loaded.defaultIndex, 1);
    EXPECT_EQ(entries(), (std::vector<std::string>{"Ada|save2.vke|2", "@Bo|save10.vke|1|default"}));
    // The damaged bytes are kept unchanged under a second name before the new list takes the old
    // one's place.
    EXPECT_EQ(test::readFile(at("players.vke.bad")), damaged);
    EXPECT_EQ(listFile(), list.format(kHeader));
    EXPECT_EQ(counter, 11);
}

TEST_F(PlayerList, ADamagedListThatCannotBeKeptAsideIsNotWrittenOver) {
    kelMemoryFolder memory;
    memory.files[u"save2.vke"].bytes = playerText(u"Ada", 2);
    memory.files[u"players.vke"].bytes = "<xui";
    // Set after the two files are in place; from here on the folder takes no more writes. The list
    // is still rebuilt in memory, so the game can go on, but no copy can be made and the damaged
    // file therefore stays as it is.
    memory.full = true;
    EXPECT_TRUE(list.load(memory, kHeader, counter).rebuilt);
    EXPECT_EQ(entries(), (std::vector<std::string>{"Ada|save2.vke|2|default"}));
    EXPECT_EQ(memory.files.size(), 2u);
    EXPECT_EQ(memory.files[u"players.vke"].bytes, "<xui");
}

TEST_F(PlayerList, UnlistedPlayerFilesJoinTheListAndTheListedDefaultStays) {
    writePlayer("save1.vke", u"Ada", 2);
    writePlayer("save3.vke", u"New", 1);  // made, and the game stopped before its list was written
    touch("save3.vke", 5);
    test::writeFile(at("save4.vke"), "<xui");  // unreadable: no player to list
    writeList(entry("save1.vke", "Ada", " gender=\"female\" default=\"true\""));
    const kelPlayerList::Loaded loaded = list.load(folder(), kHeader, counter);
    EXPECT_EQ(loaded.adopted, 1u);
    // The file's later change time would make New the default in a rebuild, but a default named in
    // a readable list wins.
    EXPECT_EQ(loaded.defaultIndex, 0);
    EXPECT_EQ(entries(), (std::vector<std::string>{"Ada|save1.vke|2|default", "New|save3.vke|1"}));
    EXPECT_EQ(listFile(), list.format(kHeader));
    EXPECT_EQ(test::readFile(at("save4.vke")), "<xui");
}

TEST_F(PlayerList, ADeleteCutShortIsFinishedOrUndoneAtStart) {
    writePlayer("save1.vke", u"Ada", 2);
    writePlayer("save2.vke", u"Bo", 1);
    // A delete first renames the player file, then writes the list, then removes the renamed file.
    // At the next start the list decides: a player still listed gets the file back under its old
    // name, and one no longer listed loses it for good.
    fs::rename(at("save1.vke"), at("save1.vke.deleted"));  // stopped before the list was written
    fs::rename(at("save2.vke"), at("save2.vke.deleted"));  // stopped after it
    writeList(entry("save1.vke", "Ada", " gender=\"female\" default=\"true\""));
    list.load(folder(), kHeader, counter);
    EXPECT_EQ(entries(), (std::vector<std::string>{"Ada|save1.vke|2|default"}));
    EXPECT_TRUE(fs::exists(at("save1.vke")));
    EXPECT_FALSE(fs::exists(at("save1.vke.deleted")));
    EXPECT_FALSE(fs::exists(at("save2.vke.deleted")));
    EXPECT_FALSE(fs::exists(at("save2.vke")));
}

TEST_F(PlayerList, ANewPlayerNeverTakesATakenFile) {
    struct Case {
        std::vector<const char*> files;
        std::int32_t counter;
        const char16_t* next;
    };
    // The number is taken from the counter and moves on while the file exists. After 2147483647
    // there is no higher one, so the search starts again at 0: with save0 and save1 taken as well,
    // it ends at save2.
    const Case cases[] = {
        {{}, 0, u"save0.vke"},
        {{"save3.vke"}, 3, u"save4.vke"},  // a file that appeared since the scan
        {{"save2147483647.vke"}, 2147483647, u"save0.vke"},
        {{"save2147483647.vke", "save0.vke", "save1.vke"}, 2147483647, u"save2.vke"},
        {{"save99999999999.vke"}, 1, u"save1.vke"},  // too long for a number: counts as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.next));
        kelMemoryFolder memory;
        for (const char* file : c.files) memory.files[fromUtf8(file)].bytes = "x";
        std::int32_t next = 0;
        scanSavedPlayerFiles(memory, next);
        // Takes the larger of the scan and the case's own counter, so a case can start further up
        // than its files would lead to.
        next = std::max(next, c.counter);
        EXPECT_EQ(list.nextFileName(memory, next), c.next);
    }
    // Listed files are taken too, with or without their file, and each new
    // player at the top of the numbers gets a file of its own.
    kelMemoryFolder memory;
    std::int32_t next = 2147483647;
    list.add(u"Ada", u"save0.vke", 0);
    // The counter starts at the top number, which is free, so it is used first. After that the
    // search restarts at 0, passes over save0 because Ada is listed with it, and gives save1 and
    // then save2.
    for (const char16_t* expected : {u"save2147483647.vke", u"save1.vke", u"save2.vke"}) {
        const std::u16string file = list.nextFileName(memory, next);
        EXPECT_EQ(file, expected);
        // Creates the file, which is what makes the name taken in the next round.
        memory.files[file].bytes = "x";
    }
}

TEST_F(PlayerList, ChoosingAPlayerMakesItTheDefaultOnlyWhenItsFileLoads) {
    writePlayer("save1.vke", u"Ada", 2);
    list.add(u"Ada", u"save1.vke", 2);
    list.add(u"Gone", u"save2.vke", 0);  // its file was deleted behind the game's back
    ASSERT_TRUE(list.save(folder(), kHeader));

    // The player file is loaded first, and a failed load leaves the default alone.
    const kelPlayerFileContents gone = list.choose(1, folder(), kHeader);
    EXPECT_EQ(gone.profile, nullptr);
    EXPECT_EQ(list.defaultIndex(), 1);  // still the one created last

    const kelPlayerFileContents ada = list.choose(0, folder(), kHeader);
    ASSERT_NE(ada.profile, nullptr);
    EXPECT_EQ(ada.profile->username, u"Ada");
    EXPECT_EQ(ada.profile->filename, u"save1.vke");
    EXPECT_EQ(entries(), (std::vector<std::string>{"Ada|save1.vke|2|default", "Gone|save2.vke|0"}));
    // A successful choice is written to the list file at once, so the next start opens with the
    // same player.
    EXPECT_EQ(listFile(), list.format(kHeader));
    // An index past the end gives an empty result, the same as a missing file.
    EXPECT_EQ(list.choose(5, folder(), kHeader).profile, nullptr);
}

TEST_F(PlayerList, DeletingRemovesTheFileAndKeepsTheOthers) {
    writePlayer("save1.vke", u"Ada", 2);
    writePlayer("save2.vke", u"Bo", 1);
    writePlayer("save3.vke", u"Cy", 0);
    list.add(u"Ada", u"save1.vke", 2);
    list.add(u"Bo", u"save2.vke", 1);
    list.add(u"Cy", u"save3.vke", 0);
    list.add(u"Dee", u"save4.vke", 0);  // no file: already as good as deleted

    EXPECT_TRUE(list.remove(1, folder(), kHeader));
    EXPECT_FALSE(fs::exists(at("save2.vke")));
    // Removing Bo moved the later players down by one, so index 2 is now Dee, whose missing file
    // does not stop the delete. Dee was also the default, and no other player takes over the mark.
    EXPECT_TRUE(list.remove(2, folder(), kHeader));
    EXPECT_EQ(entries(), (std::vector<std::string>{"Ada|save1.vke|2", "Cy|save3.vke|0"}));
    EXPECT_EQ(listFile(), list.format(kHeader));
    EXPECT_EQ(namesIn(), (std::vector<std::string>{"players.vke", "save1.vke", "save3.vke"}));

    // A delete that cannot be finished (the folder is read-only, or the list
    // cannot be written) changes nothing.
    {
        test::PermissionsHold hold;
        // Without write permission a folder's files can be neither renamed nor removed, so the
        // delete fails at its first step. The permission is given back below because the later
        // steps and the clean-up need it.
        fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
        // Keeps the expected error message out of the test output; its text is not checked.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(list.remove(1, folder(), kHeader));
        testing::internal::GetCapturedStderr();
        fs::permissions(dir.path(), fs::perms::owner_all);
    }
    kelMemoryFolder memory;
    memory.files[u"save3.vke"].bytes = "Cy";
    memory.full = true;
    // Here the list cannot be written, so the player file has to be back under its own name with
    // the same bytes, and Cy stays in the list.
    EXPECT_FALSE(list.remove(1, memory, kHeader));
    EXPECT_EQ(memory.files.size(), 1u);
    EXPECT_EQ(memory.files[u"save3.vke"].bytes, "Cy");
    EXPECT_EQ(entries(), (std::vector<std::string>{"Ada|save1.vke|2", "Cy|save3.vke|0"}));
    EXPECT_EQ(listFile(), list.format(kHeader));
    EXPECT_FALSE(list.remove(9, folder(), kHeader));
    EXPECT_TRUE(fs::exists(at("save1.vke")));
    EXPECT_TRUE(fs::exists(at("save3.vke")));
}

TEST_F(PlayerList, NewPlayersAreAppendedAsTheOnlyDefault) {
    list.add(u"Ada", u"save0.vke", 2);
    // Gender 5 is out of range and stored as 0. Adding Bo also takes the default mark away from
    // Ada.
    list.add(u"Bo", u"save1.vke", 5);
    EXPECT_EQ(entries(), (std::vector<std::string>{"Ada|save0.vke|2", "Bo|save1.vke|0|default"}));
    EXPECT_EQ(list.find(u"Bo"), 1);
    // The search is case-sensitive, and -1 means that nobody has the name.
    EXPECT_EQ(list.find(u"bo"), -1);

    struct Rows {
        void addRow(const std::u16string& text, std::int32_t value, std::int32_t icon) {
            rows.push_back(toUtf8(text) + "|" + std::to_string(value) + "|" + std::to_string(icon));
        }
        std::vector<std::string> rows;
    } box;
    // Row 0 is the line for creating a player, so a player's row value is the list index plus one:
    // Ada at index 0 gets 1. The icon is the gender number.
    list.fillRows(box, u"Create a player");
    EXPECT_EQ(box.rows, (std::vector<std::string>{"Create a player|0|0", "Ada|1|2", "Bo|2|0"}));
}

}  // namespace
