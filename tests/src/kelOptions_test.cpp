/*
 * Exercises the options file and the folder it lives in. Saving is checked byte by byte and by
 * loading the result, loading against partial, damaged and unreadable files, and a failed save for
 * leaving the old file as it was. The rest covers how a company and a game name become folder
 * names under the user's data folder. Each file test works in a temporary folder of its own, and
 * the folder tests point XDG_DATA_HOME into it.
 */
#include "src/kelOptions.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/Exception.h"
#include "engine/Utf.h"
#include "tests/support/TestSupport.h"

using namespace kel;
using kel::test::EnvVar;
namespace fs = std::filesystem;

namespace {

class OptionsTest : public ::testing::Test {
protected:
    // Reads in binary mode, so the comparison sees the exact bytes. A file that cannot be opened
    // reads as empty text.
    std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // The folder must be declared before dir, which is bound to its path while the fixture is
    // being built.
    test::TempFolder temp{"kelOptions_test"};
    const fs::path& dir = temp.path();
};

TEST_F(OptionsTest, SavedFileReadsBackAndHasTheFixedLayout) {
    kelOptions saved;
    saved.path = fromUtf8((dir / "options.vko").string());
    saved.setVersionComment(u"V1.0.0.0");
    // The values differ from the defaults of 95 and 75, as do relaxedmode and
    // hardwareacceleration, so an option that was not read back would be noticed.
    saved.setMusicVolume(40);
    saved.setSoundVolume(12);
    saved.relaxedmode = true;
    saved.unlimitedhints = true;
    saved.fullscreen = true;
    saved.hardwareacceleration = false;
    saved.save();

    // The order of the labels, the line ends and the comment are part of the format, so a change
    // to any of them fails here even if the file still loads.
    EXPECT_EQ(read(dir / "options.vko"),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<!-- V1.0.0.0 -->\n"
              "<xui>\n"
              "<label id=\"soundmusic\" caption=\"40\"/>\n"
              "<label id=\"soundvolume\" caption=\"12\"/>\n"
              "<label id=\"relaxedmode\" caption=\"true\"/>\n"
              "<label id=\"unlimitedhints\" caption=\"true\"/>\n"
              "<label id=\"fullscreen\" caption=\"true\"/>\n"
              "<label id=\"hardwareacceleration\" caption=\"false\"/>\n"
              "</xui>\n");

    kelOptions loaded;
    EXPECT_TRUE(loaded.load(saved.path));
    EXPECT_EQ(loaded.path, saved.path);
    EXPECT_EQ(loaded.soundmusic, 40);
    EXPECT_EQ(loaded.soundvolume, 12);
    EXPECT_TRUE(loaded.relaxedmode);
    EXPECT_TRUE(loaded.unlimitedhints);
    EXPECT_TRUE(loaded.fullscreen);
    EXPECT_FALSE(loaded.hardwareacceleration);
    // Only the temporary file's rename made the file: nothing is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// Numbers are read up to the first character that does not fit, so 33x gives 33 and abc gives 0,
// and are then held between 0 and 100. A switch is on for the exact word true; True and no both
// mean off. Labels are found inside containers too, and an option without a label keeps its value.
TEST_F(OptionsTest, ReadingTakesWhatIsThereAndKeepsTheRest) {
    struct Case {
        const char* labels;
        int music, sound;
        bool relaxed, fullscreen;
    };
    // Defaults before reading: music 95, sound 75, relaxed false, fullscreen true (set below).
    const Case cases[] = {
        {R"(<label id="soundmusic" caption="abc"/>)", 0, 75, false, true},
        {R"(<label id="soundmusic" caption="33x"/><label id="soundvolume" caption="7"/>)", 33, 7, false, true},
        {R"(<label id="relaxedmode" caption="True"/>)", 95, 75, false, true},
        {R"(<label id="soundmusic" caption="250"/><label id="soundvolume" caption="-4"/>)", 100, 0, false, true},
        {R"(<label id="relaxedmode" caption="true"/><label id="fullscreen" caption="no"/>)", 95, 75, true, false},
        {R"(<container><label id="soundvolume" caption="5"/></container>)", 95, 5, false, true},
        {"", 95, 75, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.labels);
        test::writeFile(dir / "o.vko", std::string("<?xml version=\"1.0\"?>\n<xui>") + c.labels + "</xui>\n");
        kelOptions o;
        // Switched on beforehand, so that the caption no has something to turn off.
        o.fullscreen = true;
        o.load(fromUtf8((dir / "o.vko").string()));
        EXPECT_EQ(o.soundmusic, c.music);
        EXPECT_EQ(o.soundvolume, c.sound);
        EXPECT_EQ(o.relaxedmode, c.relaxed);
        EXPECT_EQ(o.fullscreen, c.fullscreen);
    }
}

TEST_F(OptionsTest, MissingOrBrokenFileChangesNothing) {
    // The text breaks off inside the label's tag. Its caption of 1 must not reach the options, so
    // a file is taken whole or not at all.
    test::writeFile(dir / "broken.vko", "<xui><label id=\"soundmusic\" caption=\"1\"");
    // Nested far deeper than the reader allows, with a label at the bottom.
    test::writeFile(dir / "deep.vko", "<xui>" + test::nested(200000, "<group>", "</group>",
                                                             "<label id=\"soundmusic\" caption=\"1\"/>") + "</xui>");
    test::makeFifo(dir / "fifo.vko");  // would wait for a writer forever
    for (const char* name : {"absent.vko", "broken.vko", "deep.vko", "fifo.vko"}) {
        SCOPED_TRACE(name);
        kelOptions o;
        bool loaded = false;
        // An ordinary open of a fifo for reading blocks until something opens it for writing, so
        // load has to avoid such an open or the game would hang at this point.
        EXPECT_TRUE(test::returnsPromptly(dir / "fifo.vko", [&] { loaded = o.load(fromUtf8((dir / name).string())); }));
        // True does not mean that a file was read: it is also the answer for absent and unusable
        // files, where the defaults stay in force.
        EXPECT_TRUE(loaded);
        EXPECT_EQ(o.soundmusic, 95);
        EXPECT_EQ(o.soundvolume, 75);
        EXPECT_TRUE(o.hardwareacceleration);
    }
}

TEST_F(OptionsTest, FailedWriteKeepsTheOldFileAndIsReported) {
    kelOptions o;
    o.path = fromUtf8((dir / "options.vko").string());
    ASSERT_TRUE(o.save());
    const std::string before = read(dir / "options.vko");

    // A file size limit makes the write fail half way, as a full disk would.
    o.soundmusic = 1;
    bool written = true;
    std::string err;
    {
        // The limit of 40 bytes holds little more than the XML declaration, which takes 39 with
        // its line end. It applies within this block, so the checks below run without it.
        test::FileSizeLimit full(40);
        testing::internal::CaptureStderr();
        written = o.save();
        err = testing::internal::GetCapturedStderr();
    }

    EXPECT_FALSE(written);
    // The limit cuts the captured report short too.
    EXPECT_EQ(err.rfind("cannot save", 0), 0u) << err;
    // The new text goes to a temporary file that replaces the old one by a rename, so a write that
    // fails midway leaves the old bytes in place. The count below checks that the unfinished file
    // is removed as well.
    EXPECT_EQ(read(dir / "options.vko"), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// In the first case the parent folder does not exist; in the second the target is itself a folder,
// which a rename cannot replace with a file. Both have to give false and a message with the path.
TEST_F(OptionsTest, UnwritablePlacesAreReportedNotThrown) {
    fs::create_directory(dir / "options.vko");
    for (const fs::path& p : {dir / "missing" / "options.vko", dir / "options.vko"}) {
        kelOptions o;
        o.path = fromUtf8(p.string());
        testing::internal::CaptureStderr();
        EXPECT_FALSE(o.save());
        EXPECT_NE(testing::internal::GetCapturedStderr().find(p.string()), std::string::npos);
    }
}

// Separators, the other characters reserved in file names and control characters are dropped, and
// the rest is kept. The result is judged after that: an empty name, one dot or two dots would not
// name a new folder and give way to the default name, as // does once its slashes are gone. Four
// dots before etc are an ordinary name.
TEST(OptionsFolderName, UnsafeCompanyNamesBecomeOneFolder) {
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"Lumen Harbor", u"Lumen Harbor"},
        {u"Lumen/Harbor", u"LumenHarbor"},
        {u"a\\b:c*d?e\"f<g>h|i", u"abcdefghi"},
        {u"../../etc", u"....etc"},
        {u"..", u"Vandrel Games"},
        {u".", u"Vandrel Games"},
        {u"", u"Vandrel Games"},
        {u"//", u"Vandrel Games"},
        {u"a\nb", u"ab"},
    };
    for (auto [in, out] : cases) EXPECT_EQ(kelOptions::safeFolderName(in), out) << toUtf8(in);
}

TEST_F(OptionsTest, SaveFolderIsMadeUnderTheDataFolder) {
    // Set before the first call, since dataFolder looks up the variable and then keeps the result
    // in folder.
    EnvVar xdg("XDG_DATA_HOME", (dir / "share").c_str());
    kelOptions o;
    o.company = u"../Lumen Harbor";
    o.gameFolder = u"Mire:lune?";
    const std::u16string folder = o.dataFolder();
    // Without its slash the company name no longer leads upwards, so the save folder stays below
    // share. The trailing slash is part of the result, and a file name can be appended directly.
    EXPECT_EQ(toUtf8(folder), (dir / "share" / "..Lumen Harbor" / "Mirelune").string() + "/");
    EXPECT_TRUE(fs::is_directory(toUtf8(folder)));
    // Found again without error, and kept.
    kelOptions again;
    // A second object starts without a stored folder and meets one that already exists, which must
    // not count as a failure to create it.
    again.company = o.company;
    again.gameFolder = o.gameFolder;
    EXPECT_EQ(again.dataFolder(), folder);
    EXPECT_EQ(again.folder, folder);
}

TEST_F(OptionsTest, FirstUseOfTheSaveFolderClearsCutOffSaves) {
    EnvVar xdg("XDG_DATA_HOME", (dir / "share").c_str());
    const fs::path folder = dir / "share" / "Vandrel Games" / "Mirelune";
    // The name has the form of a temporary file from a save that never reached its rename, here
    // with the id of this very process. The finished options.vko beside it must survive the
    // clearing.
    const std::string cutOff = "options.vko." + std::to_string(getpid()) + "-0.saving";
    test::writeFile(folder / cutOff, "<xui>");
    test::writeFile(folder / "options.vko", "<xui/>");
    kelOptions o;
    o.gameFolder = u"Mirelune";
    EXPECT_EQ(toUtf8(o.dataFolder()), folder.string() + "/");
    EXPECT_FALSE(fs::exists(folder / cutOff));
    EXPECT_TRUE(fs::exists(folder / "options.vko"));
}

TEST_F(OptionsTest, NoDataFolderIsReported) {
    EnvVar xdg("XDG_DATA_HOME", nullptr);
    EnvVar home("HOME", nullptr);
    kelOptions o;
    try {
        o.dataFolder();
        // Without this line a call that returned normally would pass the test.
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), u"unable to create default folder");
        EXPECT_EQ(e.line(), 43);
    }
    // The failed attempt must not leave a path behind, or a later caller would take the folder for
    // ready.
    EXPECT_TRUE(o.folder.empty());
}

TEST(OptionsVolumes, VolumesStayWithinZeroToHundred) {
    kelOptions o;
    o.setMusicVolume(101);
    o.setSoundVolume(-1);
    EXPECT_EQ(o.soundmusic, 100);
    EXPECT_EQ(o.soundvolume, 0);
    o.setSoundVolume(42);
    EXPECT_EQ(o.soundvolume, 42);
    // A direct write goes past the limits in the setters, so serialize has to apply them again:
    // 300 is written as 100.
    o.soundmusic = 300;  // written directly, as the configuration is
    EXPECT_NE(o.serialize().find("<label id=\"soundmusic\" caption=\"100\"/>"), std::string::npos);
}

}  // namespace
