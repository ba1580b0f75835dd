// The game started on a damaged save folder: each saved file cut short,
// emptied, overwritten with random bytes or made unreadable, and the folder
// read-only or full. Every start says what went wrong or falls back cleanly,
// keeps the other players' files and goes on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/Utf.h"
#include "platform/system/SaveFile.h"
#include "src/kelEditBox.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelPlayerFile.h"
#include "src/kelPlayerList.h"
#include "tests/support/GameKit.h"

// A full disk: while set, every write past the standard streams fails as
// the disk's would. The write call is wrapped at link time (see
// tests/CMakeLists.txt).
namespace {
// Shared by the whole test program, so a test that sets it clears it again before its checks. Left
// set, it would make the saves of later tests fail too.
bool diskFull = false;
}

extern "C" {
// The linker's wrap option sends calls of write to __wrap_write and gives the system's own
// function the name __real_write. Both are declared with C linkage, since mangled C++ names would
// not match.
ssize_t __real_write(int fd, const void* data, size_t size);
ssize_t __wrap_write(int fd, const void* data, size_t size) {
    // Descriptors 0 to 2 pass through, so the messages the tests capture from stderr and the test
    // output still get written while the disk counts as full.
    if (diskFull && fd > 2) {
        // A failing write returns -1 and puts the reason in errno; both are set, so callers take
        // the same path as on a real full disk.
        errno = ENOSPC;
        return -1;
    }
    return __real_write(fd, data, size);
}
}

namespace kel {
namespace {

namespace fs = std::filesystem;
using test::GameKit;
using Folder = std::map<std::string, std::string>;  // file name to bytes

// The helpers are static and hold no game of their own: a test makes a GameKit, fills its folder
// from the shared savedFolder() bytes, damages something, and only then calls start. Filling the
// folder after the start would leave the damage unread.
class DamagedSaves : public test::SampleDataTest {
protected:
    // What a start reads: the options, then the menu's document with the
    // high scores and the players (as the maker's splash screen triggers it).
    static void start(GameKit& game) {
        game.app.loadOptions();
        game.loadMainDocument();
        // A failed ASSERT leaves only this helper, not the test that called it. Tests that go on
        // to use these pointers therefore wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(game.app.nameEditBox && game.app.listBox && game.app.highScoreTable);
    }
    // Makes a player through the game's own name box and createPlayer, then gives it a score
    // directly instead of playing. The score is set before the two saves, so the player's file and
    // the high score table are both written with it.
    static void create(GameKit& game, const char16_t* name, std::int32_t score) {
        game.app.nameEditBox->setText(name);
        game.app.createPlayer();
        ASSERT_NE(game.app.profile, nullptr);
        game.app.profile->score = score;
        game.app.saveCurrentPlayer(false);
        game.app.recordHighScore();
    }
    // Subfolders are skipped. The result is a map keyed by file name, so two folders can be
    // compared with == whatever order the directory lists its entries in.
    static Folder read(const fs::path& folder) {
        Folder files;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file()) files[entry.path().filename().string()] = test::readFile(entry.path());
        return files;
    }
    // Writes the named files only; others already in the folder stay.
    static void write(const fs::path& folder, const Folder& files) {
        for (const auto& [name, bytes] : files) test::writeFile(folder / name, bytes);
    }
    // Three players saved by the game (Cy, the last made, the default), the
    // high scores and the options.
    static const Folder& savedFolder() {
        // Built by a real game on the first call and kept for the rest of the run, so the tests
        // begin from identical bytes. The folder is read while its GameKit is still alive.
        static const Folder folder = [] {
            GameKit game;
            start(game);
            // The order matters: Ann gets save0.vke, Bo save1.vke and Cy save2.vke, and the tests
            // pick a player by those file names.
            for (auto [name, score] : {std::pair{u"Ann", 300}, {u"Bo", 200}, {u"Cy", 100}}) create(game, name, score);
            game.app.options.save();
            return read(game.saveFolder());
        }();
        return folder;
    }
    // The file's change time set ahead of the others': the player saved last.
    static void lastPlayed(const fs::path& file) {
        // The files are written within moments of each other, so their own times could not settle
        // which is newest. Five seconds ahead puts this one clearly last.
        fs::last_write_time(file, fs::file_time_type::clock::now() + std::chrono::seconds(5));
    }
    static std::vector<std::u16string> names(GameKit& game) {
        std::vector<std::u16string> out;
        for (std::size_t i = 0; i < game.app.players.size(); ++i) out.push_back(game.app.players.at(i)->name);
        return out;
    }
};

TEST_F(DamagedSaves, EachDamagedFileIsToldOrFallsBackAndTheOtherPlayersStay) {
    const Folder saved = savedFolder();
    ASSERT_EQ(saved.size(), 6u) << "players.vke, save0-2.vke, highscore.vke, options.vko";
    // A fixed seed gives the same bytes on every run, so a failure can be repeated. The generator
    // is shared by the loop, so one file's bytes differ from the next one's.
    std::mt19937 random(7);
    struct Damage {
        const char* name;
        std::function<void(const fs::path&)> apply;
    };
    const Damage damages[] = {
        {"cut short", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }},
        {"emptied", [](const fs::path& f) { fs::resize_file(f, 0); }},
        {"random bytes",
         [&](const fs::path& f) {
             // The size stays as it was, so this case differs from the cut and emptied ones in
             // content alone.
             std::string bytes(fs::file_size(f), '\0');
             for (char& c : bytes) c = static_cast<char>(random());
             test::writeFile(f, bytes);
         }},
        {"unreadable", [](const fs::path& f) { fs::permissions(f, fs::perms::none); }},
    };
    // What the start says, and what it keeps beside the damaged file.
    const struct {
        const char* file;
        const char* told;  // null: a quiet fallback
        // True when the damaged file must be found again under its name with ".bad" added. The
        // rows with false are checked for staying in place unchanged, apart from the options.
        bool keptAsBad;
    } files[] = {
        {"players.vke", "The list of players was damaged", true},
        {"highscore.vke", "The high scores were damaged", true},
        {"save2.vke", nullptr, false},  // the default player's file
        {"save0.vke", nullptr, false},
        {"options.vko", nullptr, false},
    };
    for (const auto& file : files) {
        for (const Damage& damage : damages) {
            SCOPED_TRACE(std::string(file.file) + " " + damage.name);
            GameKit game;
            const fs::path folder = game.saveFolder();
            write(folder, saved);
            // When players.vke is the damaged file, the rebuilt list takes its default from the
            // file times. This makes that Cy, the same default as in the intact list, so one
            // expectation serves both ways.
            lastPlayed(folder / "save2.vke");
            damage.apply(folder / file.file);
            // Taken after the damage, so the later comparison is with the damaged bytes and not
            // with the good ones.
            const std::string before = test::readFile(folder / file.file);
            testing::internal::CaptureStderr();
            {
                // Lives only around the start; the test's own reading and repairing of the files
                // comes after it has ended.
                test::PermissionsHold hold;
                EXPECT_NO_THROW(start(game));
            }
            const std::string told = testing::internal::GetCapturedStderr();
            std::error_code ignored;
            // The test must be able to read the file again after the unreadable case. The start
            // may have moved it aside, and the error code keeps a missing file from throwing here.
            fs::permissions(folder / file.file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add,
                            ignored);
            if (file.told) {
                EXPECT_NE(told.find(file.told), std::string::npos) << told;
            }
            if (file.keptAsBad) {
                EXPECT_TRUE(fs::exists(folder / (std::string(file.file) + ".bad"))) << told;
            }
            // Every other player's file is as it was, and every player is on the list.
            for (const char* other : {"save0.vke", "save1.vke", "save2.vke"}) {
                if (std::string(other) != file.file) {
                    EXPECT_EQ(test::readFile(folder / other), saved.at(other)) << other;
                }
            }
            // Holds for both kinds of damage: a damaged player file still has its name in the
            // list, and a damaged list gets its names back from the player files.
            EXPECT_EQ(names(game), (std::vector<std::u16string>{u"Ann", u"Bo", u"Cy"}));
            // The default player comes when the list and its file read; a
            // rebuilt list's is the player saved last. A default whose file
            // does not read is told.
            if (std::string(file.file) == "save2.vke") {
                EXPECT_EQ(game.app.profile, nullptr);
                EXPECT_NE(told.find("could not be read"), std::string::npos) << told;
            } else {
                ASSERT_NE(game.app.profile, nullptr);
                EXPECT_EQ(game.app.profile->username, u"Cy");
            }
            // A damaged player file is never written over by a start.
            if (!file.keptAsBad && std::string(file.file) != "options.vko") {
                EXPECT_EQ(test::readFile(folder / file.file), before);
            }
            // The game goes on: a new player is made and saved.
            ASSERT_NO_FATAL_FAILURE(create(game, u"Dee", 50));
            EXPECT_EQ(read(folder).count(toUtf8(game.app.profile->filename)), 1u);
        }
    }
}

// Here the start itself goes well and the trouble begins afterwards, so it is the saves during
// play that fail.
TEST_F(DamagedSaves, AReadOnlyOrFullFolderIsToldAndKeepsEveryFile) {
    const Folder saved = savedFolder();
    const struct {
        const char* name;
        bool readOnly;
    } cases[] = {{"read-only", true}, {"full", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameKit game;
        const fs::path folder = game.saveFolder();
        write(folder, saved);
        ASSERT_NO_FATAL_FAILURE(start(game));
        testing::internal::CaptureStderr();
        {
            test::PermissionsHold hold;
            // Without the write right no file can be made, renamed or removed in the folder; with
            // read and execute it can still be listed and its files opened.
            if (c.readOnly) fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
            diskFull = !c.readOnly;
            // These four calls cover the player, the high scores and the options, so each kind of
            // save meets the fault at least once.
            EXPECT_NO_THROW(create(game, u"Dee", 50));
            game.app.saveHighScores();
            game.app.saveCurrentPlayer(true);
            game.app.options.save();
            diskFull = false;
            // The rights come back before the folder is read for the comparison, and so that it
            // can be cleared away afterwards.
            fs::permissions(folder, fs::perms::owner_all);
        }
        const std::string told = testing::internal::GetCapturedStderr();
        EXPECT_NE(told.find("could not be saved; the game goes on"), std::string::npos) << told;
        // Nothing changed, nothing cut off was left.
        EXPECT_EQ(read(folder), saved);
        // The player made meanwhile plays on.
        ASSERT_NE(game.app.profile, nullptr);
        EXPECT_EQ(game.app.profile->username, u"Dee");
    }
}

// Each case starts the game twice on one home folder. The second start, with a working disk, shows
// that the first left something the game can go on from, even if it could not save the new list.
TEST_F(DamagedSaves, AMissingOrDamagedListIsMadeAgainWithTheLastPlayerAndNeverLost) {
    const Folder saved = savedFolder();
    const struct {
        const char* name;
        std::function<void(const fs::path&)> apply;
        bool full;  // the disk is full during the first start
    } cases[] = {
        {"missing", [](const fs::path& f) { fs::remove(f); }, false},
        {"damaged", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }, false},
        {"damaged on a full disk", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }, true},
        {"missing on a full disk", [](const fs::path& f) { fs::remove(f); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared outside the loop so that it outlives both games; a GameKit with a folder of its
        // own would not carry the files to the next start.
        test::TempFolder home("damagedsaves_home");
        fs::path folder;
        for (int start = 0; start < 2; ++start) {
            SCOPED_TRACE(start == 0 ? "first start" : "next start");
            GameKit game(GameKit::Setup{.dataHome = home.path()});
            folder = game.saveFolder();
            if (start == 0) {
                write(folder, saved);
                // The saved list names Cy as default, but Bo's file is now the newest. Finding Bo
                // afterwards proves that the default came from the file times and not from the old
                // list.
                lastPlayed(folder / "save1.vke");
                c.apply(folder / "players.vke");
            }
            testing::internal::CaptureStderr();
            diskFull = start == 0 && c.full;
            // The class name is needed because the loop's counter is also called start and hides
            // the function.
            EXPECT_NO_THROW(DamagedSaves::start(game));
            diskFull = false;
            const std::string told = testing::internal::GetCapturedStderr();
            if (start == 0 && c.full) {
                EXPECT_NE(told.find("The list of players could not be saved"), std::string::npos) << told;
            }
            EXPECT_EQ(names(game), (std::vector<std::u16string>{u"Ann", u"Bo", u"Cy"}));
            ASSERT_NE(game.app.profile, nullptr);
            EXPECT_EQ(game.app.profile->username, u"Bo");
        }
        // What the game wrote is its own list, and what was damaged is kept.
        EXPECT_EQ(test::readFile(folder / "players.vke").find("default=\"true\""),
                  test::readFile(folder / "players.vke").rfind("default=\"true\""));
        if (std::string(c.name).find("damaged") != std::string::npos) {
            // The same halving, rounded down, as resize_file was given, so the kept file must hold
            // exactly the bytes the start found, also when the disk was full at first.
            const std::string cut = saved.at("players.vke").substr(0, saved.at("players.vke").size() / 2);
            EXPECT_EQ(test::readFile(folder / "players.vke.bad"), cut);
        }
        for (const char* other : {"save0.vke", "save1.vke", "save2.vke"}) {
            EXPECT_EQ(test::readFile(folder / other), saved.at(other)) << other;
        }
    }
}

// Three starts in one home folder, each finding a list and a table with different damage, so that
// the kept copies can be told apart.
TEST_F(DamagedSaves, EveryDamagedListAndTableIsKeptBesideItself) {
    const Folder saved = savedFolder();
    test::TempFolder home("damagedsaves_home");
    std::vector<std::string> damages;
    for (int start = 0; start < 3; ++start) {
        GameKit game(GameKit::Setup{.dataHome = home.path()});
        const fs::path folder = game.saveFolder();
        if (start == 0) write(folder, saved);
        // A tag that is never closed, numbered by start: the first start finds damage="0", the
        // last damage="2".
        damages.push_back("<xui damage=\"" + std::to_string(start) + "\"");
        for (const char* file : {"players.vke", "highscore.vke"}) test::writeFile(folder / file, damages.back());
        testing::internal::CaptureStderr();
        ASSERT_NO_FATAL_FAILURE(DamagedSaves::start(game));
        // Ends the capture and drops the text; what is said is checked in other tests.
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(names(game), (std::vector<std::u16string>{u"Ann", u"Bo", u"Cy"}));
        if (start < 2) continue;
        for (const char* file : {"players.vke", "highscore.vke"}) {
            SCOPED_TRACE(file);
            // The newest damage takes the plain ".bad" name and the older ones get numbers going
            // back in time: after three starts ".bad" holds 2, ".bad.1" holds 1 and ".bad.2" holds
            // 0.
            EXPECT_EQ(test::readFile(folder / (std::string(file) + ".bad")), damages[2]);
            EXPECT_EQ(test::readFile(folder / (std::string(file) + ".bad.1")), damages[1]);
            EXPECT_EQ(test::readFile(folder / (std::string(file) + ".bad.2")), damages[0]);
        }
    }
}

TEST_F(DamagedSaves, ValuesOutOfRangeInAPlayerFileAreSavedInRange) {
    const Folder saved = savedFolder();
    // attribute, value written by hand, value the game saves after its start
    const struct {
        const char* attribute;
        const char* read;
        // Numbers are brought to the nearest limit, as rank -9 becomes -1. Lists are tidied entry
        // by entry: in "moor:3,attic:-2,:4,moor:1" the entry without a name goes, -2 becomes 0 and
        // the later moor replaces the earlier, leaving "attic:0,moor:1".
        const char* saved;
    } cases[] = {
        {"rank", "2147483647", "14"},
        {"rank", "-9", "-1"},
        {"clues", "2147483647", "25"},
        {"score", "-5", "0"},
        {"gamesplayed", "-1", "0"},
        {"specialitem1", "-2147483648", "0"},
        {"gemhint", "-3", "0"},
        {"bonusgamelevel", "99", "3"},  // the sample game's three bonus levels
        {"maxbonusgamelevel", "-4", "1"},
        {"time", "-12.5", "0.000000"},
        {"leveltime", "nan", "0.000000"},
        {"specialitem1picked0", ":gem,hall:ring,study", "hall:ring,study:study"},
        {"unlimitedsaftime", "1e300", "0.000000"},
        {"username", "  Cy  ", "Cy"},
        {"setsinlocations", "moor:3,attic:-2,:4,moor:1", "attic:0,moor:1"},
        {"achievementsunlocked", "3,0,3,12,0,9", "0,9"},
    };
    // The leading space keeps a search for time from stopping inside leveltime. The 3 added to the
    // name's length steps over that space, the equals sign and the opening quote.
    auto attribute = [](const std::string& text, const std::string& name) {
        const std::size_t at = text.find(" " + name + "=\"");
        if (at == std::string::npos) return std::string("(none)");
        const std::size_t from = at + name.size() + 3;
        return text.substr(from, text.find('"', from) - from);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.attribute) + "=" + c.read);
        GameKit game;
        const fs::path folder = game.saveFolder();
        Folder files = saved;
        // A reference into this case's own copy, so the edits below reach the folder through
        // write(folder, files) and leave the shared bytes alone.
        std::string& player = files.at("save2.vke");  // Cy's, the default
        const std::size_t at = player.find(" " + std::string(c.attribute) + "=\"");
        if (at == std::string::npos) {
            // An attribute the game did not write is put in directly after the tag's name;
            // "<mir:playerprofile" is 18 characters long.
            player.insert(player.find("<mir:playerprofile") + 18, " " + std::string(c.attribute) + "=\"" + c.read + "\"");
        } else {
            const std::size_t from = at + std::strlen(c.attribute) + 3;
            player.replace(from, player.find('"', from) - from, c.read);
        }
        // Achievements 0 and 9 unlocked: the queue may name only those.
        const std::size_t flags = player.find(" achievements=\"") + 15;
        // Ten flags, with the first and last set. From the queue "3,0,3,12,0,9" the locked 3s go,
        // 12 lies past the flags and the second 0 is a repeat, which leaves "0,9".
        player.replace(flags, player.find('"', flags) - flags, "1,0,0,0,0,0,0,0,0,1");
        write(folder, files);
        ASSERT_NO_FATAL_FAILURE(start(game));
        ASSERT_NE(game.app.profile, nullptr);
        // Saved straight after the start with nothing played, so what differs from the value
        // written by hand is the game's correction.
        game.app.saveCurrentPlayer(false);
        const std::string written = test::readFile(folder / "save2.vke");
        EXPECT_EQ(attribute(written, c.attribute), c.saved) << written;
        // The file saved is one the game reads back into the same file.
        kelPlayerFileContents again = kelPlayerFile::loadFromMemory(written.data(), written.size(), u"save2.vke");
        ASSERT_NE(again.profile, nullptr);
        // Reading the file and formatting it again must give the same text, so a corrected value
        // is not changed a second time. A find log that is absent is passed as null.
        EXPECT_EQ(kelPlayerFile::format(*again.profile, game.app.playerFileHeader(),
                                        {again.findLogs[0] ? &*again.findLogs[0] : nullptr,
                                         again.findLogs[1] ? &*again.findLogs[1] : nullptr}),
                  written);
    }
}

TEST_F(DamagedSaves, AStrayFileAtTheTopOfTheNumbersGivesEveryNewPlayerAFileOfItsOwn) {
    const Folder saved = savedFolder();
    // 2147483647 is the largest signed 32-bit number, so counting one up from it would overflow.
    // 2147483646 leaves room for a single further player, and 99999999999 does not fit at all.
    for (const char* stray : {"save2147483647.vke", "save2147483646.vke", "save99999999999.vke"}) {
        SCOPED_TRACE(stray);
        test::TempFolder home("damagedsaves_home");
        std::set<std::u16string> files;
        {
            // The inner block ends this game before the next one opens the same home folder.
            GameKit game(GameKit::Setup{.dataHome = home.path()});
            write(game.saveFolder(), saved);
            test::writeFile(game.saveFolder() / stray, std::string_view("not a player"));
            ASSERT_NO_FATAL_FAILURE(start(game));
            for (const char16_t* name : {u"Dee", u"Eve", u"Fay"}) {
                ASSERT_NO_FATAL_FAILURE(create(game, name, 10));
                files.insert(game.app.profile->filename);
            }
            // A set drops repeats, so three entries mean that no two of the new players share a
            // file.
            EXPECT_EQ(files.size(), 3u);
            EXPECT_EQ(files.count(fromUtf8(stray)), 0u);
            EXPECT_EQ(test::readFile(game.saveFolder() / stray), "not a player");
        }
        GameKit next(GameKit::Setup{.dataHome = home.path()});
        ASSERT_NO_FATAL_FAILURE(start(next));
        // A shared or overwritten file would lose a player here; the stray file must not show up
        // as one either.
        EXPECT_EQ(names(next), (std::vector<std::u16string>{u"Ann", u"Bo", u"Cy", u"Dee", u"Eve", u"Fay"}));
    }
}

// No saved files are put in the folder, so the table read here is the one the start wrote by
// itself.
TEST_F(DamagedSaves, TheStartingHighScoresSavedAreGamesOfTheirOwn) {
    GameKit game;
    ASSERT_NO_FATAL_FAILURE(start(game));
    const std::string written = test::readFile(game.saveFolder() / "highscore.vke");
    std::set<std::string> games;
    std::size_t rows = 0;
    for (std::size_t at = written.find("<mir:hscorerow"); at != std::string::npos;
         at = written.find("<mir:hscorerow", at + 1)) {
        ++rows;
        // Relies on a row standing on one line of the file: the text is cut at the line's end, so
        // the searches below cannot run into the next row.
        const std::string row = written.substr(at, written.find('\n', at) - at);
        const std::size_t id = row.find(" id=\"");
        ASSERT_NE(id, std::string::npos) << row;
        const std::string name = row.substr(id + 5, row.find('"', id + 5) - id - 5);
        // A starting row under a saved player's file name could be taken for a game of that
        // player.
        EXPECT_FALSE(kelIsSavedPlayerFileName(fromUtf8(name))) << row;
        const std::size_t played = row.find(" gamesplayed=\"");
        // A row is identified by its id together with its gamesplayed value, so rows may share one
        // of them but not both.
        games.insert(name + "/" + row.substr(played, row.find('"', played + 14) - played));
    }
    // Without this a table with no rows would pass, as zero games equal zero rows.
    EXPECT_GT(rows, 0u);
    EXPECT_EQ(games.size(), rows) << written;
}

}  // namespace
}  // namespace kel
