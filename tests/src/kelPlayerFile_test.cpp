/*
 * Builds player profiles, turns them into save text and back, and compares the result with text or
 * values written out by hand. The main path runs from populate through format to kGolden, then
 * through save and load and once more through format, which must give kGolden again. Hand-written
 * XML goes in through loadText to show what absent, odd or broken input becomes. The last test
 * leaves files aside: it folds a running game into a fresh profile and looks at the fields.
 * Expected texts are compared byte for byte, so a change of attribute order, number format or line
 * ends shows up here.
 */
#include "src/kelPlayerFile.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Utf.h"
#include "src/kelMirelunePlayerProfile.h"
#include "tests/support/TestSupport.h"

using namespace kel;

namespace {

// The two texts end up in this order in the XML comment on the second line of a save, as kGolden
// spells out.
const kelPlayerFileHeader kHeader{u"V1.0.0.0", u"V1.2.3.4"};
// Holds the five characters XML must escape, letters of two and three UTF-8 bytes, and an @ that
// must come back as plain text.
const std::u16string kTrickyName = u"Zo\u00eb & <Ren\u00e9> \"J\u00fcrgen\" 'O\u2019Brien' @name";

// The caller owns the node and must keep it while its raw pointer is in use. Only the id shows up
// in the saved name sets.
std::unique_ptr<xuiNode> item(const char16_t* id) {
    auto node = std::make_unique<xuiNode>(xuiNodeType::Image);
    node->setId(id);
    return node;
}

// Every saved field away from its creation value.
void populate(kelMirelunePlayerProfile& p) {
    // A new saved field needs a value here and its attribute in kGolden, in the place where format
    // writes it. Otherwise the golden test fails, or the field goes untested.
    p.gamesplayed = 3;
    p.missions = 2;
    p.mission = 2;
    p.levels = 4;
    p.level = 5;
    p.bonusgamelevel = 2;
    p.maxbonusgamelevel = 8;
    p.score = 123456;
    p.rank = 7;
    p.username = kTrickyName;
    // This name is written into the text, but a load replaces it with the name of the file read,
    // so the round trip has to put it back before comparing.
    p.filename = u"save3.vke";
    p.clues = 4;
    p.perfectsearch = 2;
    p.levelscore = 900;
    p.minigamescore = 150;
    // These times are exact in binary, so six decimals print without rounding noise: 61.25 becomes
    // 61.250000.
    p.time = 1234.5f;
    p.leveltime = 61.25f;
    p.mglevelstarttime = 30.5f;
    p.specialitem1 = 12;
    p.specialitem2 = 3;
    p.hiddenitem = 5;
    p.levelspecialitem1 = 1;
    p.levelspecialitem2 = 2;
    p.bonuslevelunlocked = 1;
    p.unlimitedbonuslevelunlocked = 2;
    p.daysunlocked = 3;
    p.objects = 17;
    p.pickedobjectslevels = 23;
    p.pickedobjectsunlimited = 8;
    p.bestunlimitedsafscore = 4000;
    p.bestunlimitedbonusscore = 5000;
    // Comes out as gemhint="4". A value of 7 in a file is read as 0, as ValuesReadAsWritten shows.
    p.setSpecialItemHint(4);
    p.besttotalscore = 200000;
    p.unlimitedmode = kelGameModes::BonusGame;
    p.unlimitedsafscore = 300;
    p.unlimitedbonusscore = 400;
    p.unlimitedsaftime = 10.0f;
    p.unlimitedbonustime = 20.125f;
    p.totalpickeditems = 99;
    p.totalperfectsearches = 6;
    p.totalscenescompleted = 11;
    // Given with garden first, but written sorted by name as "attic:0,garden:2". The zero is kept,
    // not dropped.
    p.parseLocationValues(u"garden:2,attic:0", kelGameModes::SeekAndFind);
    auto gem = item(u"gem"), ring = item(u"ring&co");
    // Items of one scene are spread over numbered attributes: hall's first item and study's first
    // go to specialitem1picked0 as "hall:gem,study:gem", hall's second to specialitem1picked1 as
    // "hall:ring&co".
    p.addToNameSet(0, u"hall", gem.get());
    p.addToNameSet(0, u"hall", ring.get());
    p.addToNameSet(0, u"study", gem.get());
    // Indexes 0, 3 and 9 give "1,0,0,1,0,0,0,0,0,1", so the first and the last of the ten places
    // are both covered.
    p.setAchievementUnlocked(0, true);
    p.setAchievementUnlocked(3, true);
    p.setAchievementUnlocked(9, true);
    // The queue keeps the order of arrival: 3 before 0 is saved as "3,0", not sorted.
    p.queueAchievement(3);
    p.queueAchievement(0);
    for (bool* flag : {&p.isshownmissedpenalty, &p.isgamerestarted, &p.isunlimitedbonusfinish, &p.isfinalpuzzle,
                       &p.islevelsummary, &p.isminigame})
        *flag = true;
    for (bool* flag : {&p.isfirsttimemap, &p.isfirsttimeeyespy, &p.isfirsttimejigsaw, &p.isfirsttimehintunlimited})
        *flag = false;
    // Both numbers are saved as words: gender 2 as "female", and finalpuzzle, which counts from 0,
    // as "stage2" for 1.
    p.gender = 2;
    p.finalpuzzle = 1;
    // The last argument picks the game: false stores for the campaign, true for unlimited play.
    // The scene names also form the scenes and unlimitedscenes attributes, so a name with markup
    // in it has to be escaped in two places.
    p.storePickedList(u"study", {u"lamp:1", u"cup:2"}, false);
    p.storePickedList(u"h\u00e4ll <north> & \"east\"", {u"key:<3>"}, false);
    p.storePickedList(u"attic", {u"box:1"}, true);
    // Each entry is a name, a side and a flag: {lamp, 1, true} is saved as "lamp:right,1" and
    // {cup, 0, false} as "cup:left,0". The container's id is the scene name with "std" in front.
    p.storeStdList({{u"lamp", 1, true}, {u"cup", 0, false}}, u"desk", false);
    p.storeStdList({{u"b&w", 0, true}}, u"study", true);
}

// Whitespace counts in this raw string, including the tabs before nested containers and the last
// line end, so an editor that reformats it breaks the tests. Picked lists are siblings that follow
// their "pickedlist" container, which itself holds only the find log, while the std lists sit
// inside theirs.
const char kGolden[] = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- V1.0.0.0, V1.2.3.4 -->
<xui>
<mir:playerprofile gamesplayed="3" missions="2" mission="2" levels="4" level="5" bonusgamelevel="2" maxbonusgamelevel="8" score="123456" rank="7" username="Zoë &amp; &lt;René&gt; &quot;Jürgen&quot; &apos;O’Brien&apos; @name" filename="save3.vke" clues="4" perfectsearch="2" levelscore="900" minigamescore="150" time="1234.500000" leveltime="61.250000" mglevelstarttime="30.500000" specialitem1="12" specialitem2="3" hiddenitem="5" levelspecialitem1="1" levelspecialitem2="2" bonuslevelunlocked="1" unlimitedbonuslevelunlocked="2" daysunlocked="3" scenes="häll &lt;north&gt; &amp; &quot;east&quot;,study" objects="17" pickedobjectslevels="23" pickedobjectsunlimited="8" bestunlimitedsafscore="4000" bestunlimitedbonusscore="5000" gemhint="4" besttotalscore="200000" unlimitedmode="bonusgame" unlimitedsafscore="300" unlimitedbonusscore="400" unlimitedsaftime="10.000000" unlimitedbonustime="20.125000" unlimitedscenes="attic" totalpickeditems="99" totalperfectsearches="6" totalscenescompleted="11" setsinlocations="attic:0,garden:2" specialitem1picked0="hall:gem,study:gem" specialitem1picked1="hall:ring&amp;co" achievements="1,0,0,1,0,0,0,0,0,1" achievementsunlocked="3,0" isshownmissedpenalty="true" isimmediateexit="false" isgamerestarted="true" isunlimitedsafrestarted="false" isunlimitedbonusrestarted="false" isunlimitedsaffinish="false" isunlimitedbonusfinish="true" isunlimitedsafunlocked="false" isunlimitedbonusunlocked="false" isfinaljigsaw="false" isfinalpuzzle="true" isdayscompleted="false" isminigame="true" isbonuslevelreached="false" isfirsttimerestartgame="false" isfirsttimemap="false" isnewmissionlevel="true" islevelsummary="true" ismissionsummary="false" isfirsttimeeyespy="false" isfirsttimetilegame="true" isfirsttimetilerotgame="true" isfirsttimewordsearchgame="true" isfirsttimematchonegame="true" isfirsttimematchtwogame="true" isfirsttimematchthreegame="true" isfirsttimeblockpuzzlegame="true" isfirsttimesimonsaysgame="true" isfirsttimestdgame="true" isfirsttimeplacegame="true" isfirsttimejigsaw="false" isfirsttimeskippuzzle="true" isfirsttimefoundspecialitem1="true" isfirsttimefoundspecialitem2="true" isfirsttimefoundhiddenitem="true" isfirsttimehintsaf="true" isfirsttimehintunlimited="false" gender="female" finalpuzzle="stage2"/>
<mir:container id="pickedlist">
<label caption="found the &quot;lamp&quot;"/>
</mir:container>
<mir:container id="häll &lt;north&gt; &amp; &quot;east&quot;">
<label caption="key:&lt;3&gt;"/>
</mir:container>
<mir:container id="study">
<label caption="lamp:1"/>
<label caption="cup:2"/>
</mir:container>
<mir:container id="unlimitedpickedlist">
</mir:container>
<mir:container id="attic">
<label caption="box:1"/>
</mir:container>
<mir:container id="stdlist">
	<mir:container id="stddesk">
		<label caption="lamp:right,1"/>
		<label caption="cup:left,0"/>
	</mir:container>
</mir:container>
<mir:container id="unlimitedstdlist">
	<mir:container id="stdstudy">
		<label caption="b&amp;w:left,1"/>
	</mir:container>
</mir:container>
</xui>
)";

// Numbers with a decimal comma while this lives.
struct CommaLocale {
    // setlocale answers null and changes nothing when the locale is not installed, so active tells
    // whether the comma is really in force. The setting holds for the whole process, and the
    // destructor goes back to "C", the locale a C++ program starts in.
    CommaLocale() : active(std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr) {}
    ~CommaLocale() { std::setlocale(LC_NUMERIC, "C"); }
    bool active;
};

// Passed as the first of the two logs, the campaign's. Its quotes have to come out as &quot;
// inside the caption.
const kelTextList kCampaignLog = {u"found the \"lamp\""};

TEST(kelPlayerFile, AFullProfileWritesTheGoldenText) {
    kelMirelunePlayerProfile p;
    populate(p);
    // format is called directly here, so the test prepares the profile itself. The round trip
    // below leaves that to save and still reaches the same text.
    p.prepareForSaving();
    EXPECT_EQ(kelPlayerFile::format(p, kHeader, {&kCampaignLog, nullptr}), kGolden);
}

TEST(kelPlayerFile, ReadingBackRestoresEveryField) {
    kelMirelunePlayerProfile original;
    populate(original);
    test::TempFolder folder("kelPlayerFile_test");
    // The file is named save9.vke while the profile says save3.vke, so the check on filename can
    // tell which of the two wins.
    const std::u16string path = fromUtf8((folder.path() / "save9.vke").string());
    ASSERT_TRUE(kelPlayerFile::save(original, path, kHeader, {&kCampaignLog, nullptr}));

    kelPlayerFileContents file = kelPlayerFile::load(path);
    ASSERT_NE(file.profile, nullptr);
    kelMirelunePlayerProfile& p = *file.profile;
    EXPECT_EQ(p.username, kTrickyName);
    EXPECT_EQ(p.filename, u"save9.vke");  // the file read, not the value inside it
    // A log has a value when its container was in the file, even an empty one, as the second log
    // shows. Without a container it has none, as MissingAttributesReadAsDocumented checks.
    ASSERT_TRUE(file.findLogs[0].has_value());
    EXPECT_EQ(*file.findLogs[0], kCampaignLog);
    ASSERT_TRUE(file.findLogs[1].has_value());
    EXPECT_TRUE(file.findLogs[1]->empty());
    EXPECT_EQ(p.pickedList(u"h\u00e4ll <north> & \"east\"", false), kelTextList{u"key:<3>"});
    EXPECT_EQ(p.pickedList(u"attic", true), kelTextList{u"box:1"});
    EXPECT_EQ(p.stdList(u"desk", false), (kelTextList{u"lamp:right,1", u"cup:left,0"}));
    EXPECT_EQ(p.stdList(u"study", true), kelTextList{u"b&w:left,1"});
    std::u16string text;
    p.formatAchievementQueue(text);
    EXPECT_EQ(text, u"3,0");
    // Asks for set 0, place 1. The earlier "3,0" is gone from text afterwards, so the call
    // replaces the string instead of adding to it.
    p.formatNameSet(text, 0, 1);
    EXPECT_EQ(text, u"hall:ring&co");

    // Whatever else was saved comes back: the same profile writes the same text.
    p.filename = original.filename;
    EXPECT_EQ(kelPlayerFile::format(p, kHeader, {&*file.findLogs[0], nullptr}), kGolden);
}

TEST(kelPlayerFile, AnEmptyProfileWritesOnlyTheFourLists) {
    kelMirelunePlayerProfile p;
    const std::string text = kelPlayerFile::format(p, kHeader);
    // The blank in front matters: without it, unlimitedscenes="" would match as well.
    EXPECT_NE(text.find(" scenes=\"\" "), std::string::npos);
    EXPECT_NE(text.find(" unlimitedscenes=\"\" "), std::string::npos);
    EXPECT_EQ(text.find("setsinlocations"), std::string::npos);
    // The profile is the first element closed with "/>", so the three characters of "/>\n" mark
    // its end and the rest of the text is just the lists.
    EXPECT_EQ(text.substr(text.find("/>\n") + 3),
              "<mir:container id=\"pickedlist\">\n</mir:container>\n"
              "<mir:container id=\"unlimitedpickedlist\">\n</mir:container>\n"
              "<mir:container id=\"stdlist\">\n</mir:container>\n"
              "<mir:container id=\"unlimitedstdlist\">\n</mir:container>\n</xui>\n");
    // A stored text is written while there are no location values.
    p.setsinlocations = u"attic:1";
    EXPECT_NE(kelPlayerFile::format(p, kHeader).find(" setsinlocations=\"attic:1\" "), std::string::npos);
}

// The name stands in for the path of a real file and becomes the profile's filename.
kelPlayerFileContents loadText(const std::string& text, const std::u16string& name = u"save1.vke") {
    return kelPlayerFile::loadFromMemory(text.data(), text.size(), name);
}

TEST(kelPlayerFile, MissingAttributesReadAsDocumented) {
    // The campaign counters index the level lists: absent or below 1 they read as 1.
    for (const char* element : {"<mir:playerprofile/>",
                                "<mir:playerprofile level=\"0\" levels=\"-2\" mission=\"0\" missions=\"-3\"/>"}) {
        SCOPED_TRACE(element);
        kelPlayerFileContents file = loadText(std::string("<xui>") + element + "</xui>");
        ASSERT_NE(file.profile, nullptr);
        const kelMirelunePlayerProfile& p = *file.profile;
        EXPECT_EQ(p.level, 1);
        EXPECT_EQ(p.levels, 1);
        EXPECT_EQ(p.mission, 1);
        EXPECT_EQ(p.missions, 1);
    }
    kelPlayerFileContents file = loadText("<xui><mir:playerprofile/></xui>");
    // No null check is needed: the first pass of the loop above loaded this same text, and its
    // ASSERT would have ended the test. The reference points into file, which has to outlive it.
    const kelMirelunePlayerProfile& p = *file.profile;
    EXPECT_EQ(p.maxbonusgamelevel, 6);
    EXPECT_EQ(p.bonusgamelevel, 1);  // the first level of the bonus series
    EXPECT_FALSE(p.isfirsttimemap);  // absent booleans are false, not their creation value
    EXPECT_FALSE(p.isfirsttimeeyespy);
    EXPECT_EQ(p.unlimitedmode, 0);
    EXPECT_FALSE(file.findLogs[0].has_value());
    EXPECT_EQ(p.filename, u"save1.vke");
}

TEST(kelPlayerFile, ValuesReadAsWritten) {
    // Puts many odd inputs into one file: a byte order mark and CRLF line ends, a path as
    // filename, unknown words for gender and unlimitedmode, a number with a blank before it and
    // letters after it, an empty scene name between two commas, and a listed scene that has no
    // container.
    const std::string text =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<xui>\r\n"
        "<mir:playerprofile username=\"@title\" filename=\"../../elsewhere.vke\" "
        "gemhint=\"7\" gender=\"robot\" finalpuzzle=\"stage3\" unlimitedmode=\"other\" time=\"12.5\" "
        "journalentry=\"4\" isfirsttimemap=\"TRUE\" score=\" 42abc\" scenes=\"desk,,nocontainer\"/>\r\n"
        "<mir:container id=\"desk\">\r\n<label caption=\"a:1\"/>\r\n</mir:container>\r\n"
        "<mir:container id=\"stdlist\"><mir:container id=\"std\"/><mir:container id=\"other\">"
        "<label caption=\"x:left,0\"/></mir:container></mir:container>\r\n</xui>\r\n";
    kelPlayerFileContents file;
    {
        // A parser that followed this locale would stop at the point and read 12 from "12.5".
        // Without the locale the load still runs, just under the usual point.
        CommaLocale comma;  // a decimal comma must not matter
        file = loadText(text, u"save4.vke");
    }
    ASSERT_NE(file.profile, nullptr);
    kelMirelunePlayerProfile& p = *file.profile;
    EXPECT_EQ(p.username, u"@title");  // a saved value is never a string-table key
    EXPECT_EQ(p.filename, u"save4.vke");
    // Out-of-range numbers and unknown words fall back to 0 instead of failing the load: 7 here,
    // "robot" and "other" below.
    EXPECT_EQ(p.gemhint, 0);
    EXPECT_EQ(p.gender, 0);
    EXPECT_EQ(p.finalpuzzle, 2);
    EXPECT_EQ(p.unlimitedmode, 0);
    EXPECT_FLOAT_EQ(p.time, 12.5f);
    // journalentry is read from a file although the golden text has no such attribute.
    EXPECT_EQ(p.journalEntry(), 4);
    // The comparison is exact, so "TRUE" does not count as true.
    EXPECT_FALSE(p.isfirsttimemap);
    EXPECT_EQ(p.score, 42);
    EXPECT_EQ(p.pickedList(u"desk", false), kelTextList{u"a:1"});
    // Being named in scenes is not enough: without a container the scene does not count as
    // completed.
    EXPECT_FALSE(p.isSceneCompleted(u"nocontainer", false));
    EXPECT_EQ(p.stdLists(false).size(), 1u);  // "std" alone is skipped; an id without "std" is taken whole
    EXPECT_EQ(p.stdList(u"other", false), kelTextList{u"x:left,0"});
}

TEST(kelPlayerFile, BrokenFilesGiveNoProfile) {
    // In turn: nothing at all, a text cut off inside a tag, and well-formed XML without a profile
    // element. For a file that cannot be opened, the document is null too.
    EXPECT_EQ(loadText("").profile, nullptr);
    EXPECT_EQ(loadText("<xui><mir:playerprofile").profile, nullptr);
    EXPECT_EQ(loadText("<xui><label/></xui>").profile, nullptr);
    EXPECT_EQ(kelPlayerFile::load(u"/nonexistent/save1.vke").document, nullptr);
}

TEST(kelPlayerFile, SavingNumbersIgnoresTheLocale) {
    kelMirelunePlayerProfile p;
    p.time = 2.5f;
    CommaLocale comma;
    // Without the comma locale the check below would pass and prove nothing, so the test is
    // reported as skipped instead.
    if (!comma.active) GTEST_SKIP() << "no de_DE.UTF-8 locale (scripts/install-deps.sh makes one)";
    const std::string text = kelPlayerFile::format(p, kHeader);
    // The blank in front keeps leveltime and the other longer names from matching. A locale-bound
    // print would give 2,500000.
    EXPECT_NE(text.find(" time=\"2.500000\" "), std::string::npos);
}

TEST(kelPlayerFile, SavingReplacesTheOldFile) {
    test::TempFolder folder("kelPlayerFile_test");
    const std::filesystem::path file = folder.path() / "save1.vke";
    kelMirelunePlayerProfile p;
    p.username = u"first";
    ASSERT_TRUE(kelPlayerFile::save(p, fromUtf8(file.string()), kHeader));
    p.username = u"second";
    ASSERT_TRUE(kelPlayerFile::save(p, fromUtf8(file.string()), kHeader));
    EXPECT_EQ(test::readFile(file), kelPlayerFile::format(p, kHeader));
    // One entry means that the second save left neither a temporary file nor a copy of the first.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
    // A folder that does not exist makes the save report failure.
    EXPECT_FALSE(kelPlayerFile::save(p, fromUtf8((folder.path() / "missing" / "save1.vke").string()), kHeader));
}

TEST(kelPlayerFile, TheRunningGameIsFoldedInFirst) {
    struct Case {
        const char* name;
        bool unlimited;
        kelRunningGame game;
        std::function<void(const kelMirelunePlayerProfile&)> check;
    };
    // Shared by several cases, so the same scene can be seen to land in different fields depending
    // on the mode and the leading flags.
    kelRunningGame::SearchScene search{2, u"study", {u"lamp:1"}, 3, 777, 2};
    kelRunningGame::SpotDifference spot{u"desk", {{u"lamp", 1, true}}, 1};
    const std::vector<Case> cases = {
        {"campaign scene", false, {false, false, search, spot, std::nullopt},
         [](const kelMirelunePlayerProfile& p) {
             // The found objects move over: objects falls from 2 to 0 while pickedobjectslevels
             // rises from 18 to 20.
             EXPECT_EQ(p.objects, 0);
             EXPECT_EQ(p.pickedobjectslevels, 20);
             EXPECT_EQ(p.perfectsearch, 3);
             EXPECT_EQ(p.levelscore, 777);  // the level is complete
             EXPECT_TRUE(p.isminigame);
             EXPECT_EQ(p.pickedLists(false).at(u"study"), kelTextList{u"lamp:1"});
             EXPECT_EQ(p.stdList(u"desk", false), kelTextList{u"lamp:right,1"});
             EXPECT_EQ(p.stdState(u"desk", false), 1);
         }},
        {"unlimited scene", true, {false, false, search, std::nullopt, std::nullopt},
         [](const kelMirelunePlayerProfile& p) {
             EXPECT_EQ(p.pickedobjectsunlimited, 3);
             // Unlimited play leaves objects at 2 and stores the scene in its own set of lists.
             EXPECT_EQ(p.objects, 2);
             EXPECT_TRUE(p.isSceneCompleted(u"study", true));
         }},
        {"creating a player", false, {true, true, search, spot, std::nullopt},
         [](const kelMirelunePlayerProfile& p) {
             // With both leading flags true neither the scene nor the spot-the-difference list is
             // stored, so objects stays at 2.
             EXPECT_EQ(p.objects, 2);
             EXPECT_FALSE(p.isSceneCompleted(u"study", false));
             EXPECT_FALSE(p.hasStdList(u"desk", false));
             EXPECT_TRUE(p.isfinaljigsaw);  // quitting still marks the finale
         }},
        {"campaign clock", false, {false, false, std::nullopt, std::nullopt, kelRunningGame::Clock{55, 40.0f, false}},
         [](const kelMirelunePlayerProfile& p) {
             EXPECT_EQ(p.levelscore, 55);
             EXPECT_FLOAT_EQ(p.leveltime, 40.0f);
         }},
        {"mini-game clock", false, {false, false, std::nullopt, std::nullopt, kelRunningGame::Clock{55, 40.0f, true}},
         [](const kelMirelunePlayerProfile& p) {
             // With the clock's last flag true its score and time are not used. leveltime takes
             // the 9 seconds of mglevelstarttime, the time at which the mini-game began.
             EXPECT_EQ(p.levelscore, 0);
             EXPECT_FLOAT_EQ(p.leveltime, 9.0f);
         }},
        {"unlimited clock", true, {false, false, std::nullopt, std::nullopt, kelRunningGame::Clock{55, 40.0f, false}},
         [](const kelMirelunePlayerProfile& p) {
             // The target follows unlimitedmode, which is BonusGame here, so the bonus score and
             // time change and the level's own stay as they were.
             EXPECT_EQ(p.unlimitedbonusscore, 55);
             EXPECT_FLOAT_EQ(p.unlimitedbonustime, 40.0f);
             EXPECT_EQ(p.levelscore, 0);
             EXPECT_FALSE(p.isfinaljigsaw);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh profile for each case keeps one fold from leaking into the next. The start
        // values differ from those in the running game where the source of a result has to be told
        // apart, such as 9 seconds against the clock's 40.
        kelMirelunePlayerProfile p;
        p.playingUnlimited = c.unlimited;
        p.unlimitedmode = kelGameModes::BonusGame;
        p.objects = 2;
        p.pickedobjectslevels = 18;
        p.pickedobjectsunlimited = 5;
        p.mglevelstarttime = 9.0f;
        p.isfinalpuzzle = true;
        kelPlayerFile::foldRunningGame(p, c.game);
        c.check(p);
    }
}

}  // namespace
