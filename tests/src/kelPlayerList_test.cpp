#include "src/kelPlayerList.h"

#include <gtest/gtest.h>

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

const kelPlayerFileHeader kHeader{u"V1.0.0.0", u"V1.2.3.4"};
const std::string kHead = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- V1.0.0.0, V1.2.3.4 -->\n<xui>\n";

std::string entry(const char* file, const char* name, const char* rest = " gender=\"generic\" default=\"false\"") {
    return std::string("<mir:playeronlist file=\"") + file + "\" name=\"" + name + "\"" + rest + "/>\n";
}

// A save folder of player files and lists.
class PlayerList : public ::testing::Test {
protected:
    std::u16string folder() const { return fromUtf8(dir.string()); }
    fs::path at(const char* name) const { return dir.path() / name; }

    void writePlayer(const char* file, const char16_t* name, std::int32_t gender) {
        kelMirelunePlayerProfile p;
        p.username = name;
        p.gender = gender;
        ASSERT_TRUE(kelPlayerFile::save(p, fromUtf8(at(file).string()), kHeader));
    }
    void writeList(const std::string& entries) { test::writeFile(at("players.vke"), kHead + entries + "</xui>\n"); }
    std::string listFile() const { return test::readFile(at("players.vke")); }

    // "name|file|gender|default" of each entry.
    std::vector<std::string> entries() const {
        std::vector<std::string> out;
        for (const auto& e : list)
            out.push_back(toUtf8(e->name) + "|" + toUtf8(e->file) + "|" + std::to_string(e->gender) +
                          (e->isDefault ? "|default" : ""));
        return out;
    }

    test::TempFolder dir;
    kelPlayerList list;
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
    EXPECT_EQ(counter, 8);
    EXPECT_EQ(nextSavedPlayerFileName(counter), u"save8.vke");

    fs::remove(at("save1.vke"));
    fs::remove(at("save7.vke"));
    test::writeFile(at("save.vke"), "x");  // no number: 0
    counter = 0;
    scanSavedPlayerFiles(folder(), counter);
    EXPECT_EQ(counter, 1);
}

TEST(kelPlayerListNames, OnlyPlayerFilesAreAcceptedFromTheList) {
    struct Case {
        const char16_t* name;
        bool accepted;
        std::int32_t number;
    };
    const Case cases[] = {
        {u"save0.vke", true, 0},      {u"save12.vke", true, 12},    {u"save99999999999.vke", true, 2147483647},
        {u"../x", false, 0},          {u"save1.vke/../../x", false, 0}, {u"/tmp/save1.vke", false, 0},
        {u"save.vke", false, 0},      {u"save-1.vke", false, 0},    {u"save 1.vke", false, 0},
        {u"Save1.vke", false, 0},     {u"save1.VKE", false, 0},     {u"", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.name));
        std::int32_t number = -1;
        EXPECT_EQ(kelIsSavedPlayerFileName(c.name, &number), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(number, c.number);
        }
    }
    EXPECT_EQ(kelTrimBlanks(u"  Bo  "), u"Bo");
    EXPECT_EQ(kelTrimBlanks(u"\tBo "), u"\tBo");
    EXPECT_EQ(kelTrimBlanks(u"   "), u"");
}

TEST_F(PlayerList, WritesTheListFileExactlyAndReadsItBack) {
    list.add(u"Ada & <Bo>", u"save0.vke", 2);
    list.add(u"@cy", u"save1.vke", 1);
    list.add(u"Dee", u"save4.vke", 7);
    list.makeDefault(1);
    ASSERT_TRUE(list.save(folder(), kHeader));
    EXPECT_EQ(listFile(), kHead + entry("save0.vke", "Ada &amp; &lt;Bo&gt;", " gender=\"female\" default=\"false\"") +
                              entry("save1.vke", "@cy", " gender=\"male\" default=\"true\"") +
                              entry("save4.vke", "Dee") + "</xui>\n");

    kelPlayerList again;
    const kelPlayerList::Loaded loaded = again.load(folder(), kHeader, counter);
    EXPECT_EQ(loaded.defaultIndex, 1);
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
    EXPECT_EQ(loaded.defaultIndex, 1);
    EXPECT_EQ(loaded.refused, 3u);
    EXPECT_FALSE(loaded.rebuilt);
    EXPECT_EQ(entries(), (std::vector<std::string>{"A|save1.vke|0", "C|save2.vke|2|default", "F|save3.vke|0"}));
    EXPECT_EQ(counter, 4);
}

TEST_F(PlayerList, AMissingListIsEmpty) {
    writePlayer("save2.vke", u"Orphan", 1);
    const kelPlayerList::Loaded loaded = list.load(folder(), kHeader, counter);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(loaded.defaultIndex, -1);
    EXPECT_FALSE(loaded.rebuilt);
    EXPECT_FALSE(fs::exists(at("players.vke")));
}

TEST_F(PlayerList, ADamagedListIsMovedAsideAndRebuiltFromThePlayerFiles) {
    writePlayer("save10.vke", u"@Bo", 1);
    writePlayer("save2.vke", u"Ada", 2);
    test::writeFile(at("save5.vke"), "not a player");
    test::writeFile(at("save7.vke.bak"), "x");
    const std::string damaged = kHead + entry("save2.vke", "Ada") + "<mir:playeronl";
    test::writeFile(at("players.vke"), damaged);

    const kelPlayerList::Loaded loaded = list.load(folder(), kHeader, counter);
    EXPECT_TRUE(loaded.rebuilt);
    EXPECT_EQ(loaded.defaultIndex, -1);
    EXPECT_EQ(entries(), (std::vector<std::string>{"Ada|save2.vke|2", "@Bo|save10.vke|1"}));
    EXPECT_EQ(test::readFile(at("players.vke.bad")), damaged);
    EXPECT_EQ(listFile(), list.format(kHeader));
    EXPECT_EQ(counter, 11);
}

TEST_F(PlayerList, ADamagedListThatCannotBeMovedAsideIsNotWrittenOver) {
    writePlayer("save2.vke", u"Ada", 2);
    test::writeFile(at("players.vke"), "<xui");
    test::writeFile(at("players.vke.bad") / "inside", "x");
    EXPECT_TRUE(list.load(folder(), kHeader, counter).rebuilt);
    EXPECT_EQ(entries(), (std::vector<std::string>{"Ada|save2.vke|2"}));
    EXPECT_EQ(listFile(), "<xui");
}

TEST_F(PlayerList, ChoosingAPlayerMakesItTheDefaultOnlyWhenItsFileLoads) {
    writePlayer("save1.vke", u"Ada", 2);
    list.add(u"Ada", u"save1.vke", 2);
    list.add(u"Gone", u"save2.vke", 0);  // its file was deleted behind the game's back
    ASSERT_TRUE(list.save(folder(), kHeader));

    const kelPlayerFileContents gone = list.choose(1, folder(), kHeader);
    EXPECT_EQ(gone.profile, nullptr);
    EXPECT_EQ(list.defaultIndex(), 1);  // still the one created last

    const kelPlayerFileContents ada = list.choose(0, folder(), kHeader);
    ASSERT_NE(ada.profile, nullptr);
    EXPECT_EQ(ada.profile->username, u"Ada");
    EXPECT_EQ(ada.profile->filename, u"save1.vke");
    EXPECT_EQ(entries(), (std::vector<std::string>{"Ada|save1.vke|2|default", "Gone|save2.vke|0"}));
    EXPECT_EQ(listFile(), list.format(kHeader));
    EXPECT_EQ(list.choose(5, folder(), kHeader).profile, nullptr);
}

TEST_F(PlayerList, DeletingRemovesTheFileFirstAndKeepsTheOthers) {
    writePlayer("save1.vke", u"Ada", 2);
    writePlayer("save2.vke", u"Bo", 1);
    writePlayer("save3.vke", u"Cy", 0);
    list.add(u"Ada", u"save1.vke", 2);
    list.add(u"Bo", u"save2.vke", 1);
    list.add(u"Cy", u"save3.vke", 0);
    list.add(u"Dee", u"save4.vke", 0);  // no file: already as good as deleted

    EXPECT_TRUE(list.remove(1, folder(), kHeader));
    EXPECT_FALSE(fs::exists(at("save2.vke")));
    EXPECT_TRUE(list.remove(2, folder(), kHeader));
    EXPECT_EQ(entries(), (std::vector<std::string>{"Ada|save1.vke|2", "Cy|save3.vke|0"}));
    EXPECT_EQ(listFile(), list.format(kHeader));

    // A file that cannot be deleted (here a folder with something in it) keeps its entry.
    fs::remove(at("save3.vke"));
    test::writeFile(at("save3.vke") / "inside", "x");
    EXPECT_FALSE(list.remove(1, folder(), kHeader));
    EXPECT_EQ(entries(), (std::vector<std::string>{"Ada|save1.vke|2", "Cy|save3.vke|0"}));
    EXPECT_FALSE(list.remove(9, folder(), kHeader));
    EXPECT_TRUE(fs::exists(at("save1.vke")));
}

TEST_F(PlayerList, NewPlayersAreAppendedAsTheOnlyDefault) {
    list.add(u"Ada", u"save0.vke", 2);
    list.add(u"Bo", u"save1.vke", 5);
    EXPECT_EQ(entries(), (std::vector<std::string>{"Ada|save0.vke|2", "Bo|save1.vke|0|default"}));
    EXPECT_EQ(list.find(u"Bo"), 1);
    EXPECT_EQ(list.find(u"bo"), -1);

    struct Rows {
        void addRow(const std::u16string& text, std::int32_t value, std::int32_t icon) {
            rows.push_back(toUtf8(text) + "|" + std::to_string(value) + "|" + std::to_string(icon));
        }
        std::vector<std::string> rows;
    } box;
    list.fillRows(box, u"Create a player");
    EXPECT_EQ(box.rows, (std::vector<std::string>{"Create a player|0|0", "Ada|1|2", "Bo|2|0"}));
}

}  // namespace
