// The game started on a damaged save folder: each saved file cut short,
// emptied, overwritten with random bytes or made unreadable, and the folder
// read-only or full. Every start says what went wrong or falls back cleanly,
// keeps the other players' files and goes on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/Utf.h"
#include "platform/system/SaveFile.h"
#include "src/kelEditBox.h"
#include "src/kelMirelunePlayerProfile.h"
#include "tests/support/GameKit.h"

// A full disk: while set, every write past the standard streams fails as
// the disk's would. The write call is wrapped at link time (see
// tests/CMakeLists.txt).
namespace {
bool diskFull = false;
}

extern "C" {
ssize_t __real_write(int fd, const void* data, size_t size);
ssize_t __wrap_write(int fd, const void* data, size_t size) {
    if (diskFull && fd > 2) {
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

class DamagedSaves : public test::SampleDataTest {
protected:
    // What a start reads: the options, then the menu's document with the
    // high scores and the players (as the maker's splash screen triggers it).
    static void start(GameKit& game) {
        game.app.loadOptions();
        game.loadMainDocument();
        ASSERT_TRUE(game.app.nameEditBox && game.app.listBox && game.app.highScoreTable);
    }
    static void create(GameKit& game, const char16_t* name, std::int32_t score) {
        game.app.nameEditBox->setText(name);
        game.app.createPlayer();
        ASSERT_NE(game.app.profile, nullptr);
        game.app.profile->score = score;
        game.app.saveCurrentPlayer(false);
        game.app.recordHighScore();
    }
    static Folder read(const fs::path& folder) {
        Folder files;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file()) files[entry.path().filename().string()] = test::readFile(entry.path());
        return files;
    }
    static void write(const fs::path& folder, const Folder& files) {
        for (const auto& [name, bytes] : files) test::writeFile(folder / name, bytes);
    }
    // Three players saved by the game (Cy, the last made, the default), the
    // high scores and the options.
    static const Folder& savedFolder() {
        static const Folder folder = [] {
            GameKit game;
            start(game);
            for (auto [name, score] : {std::pair{u"Ann", 300}, {u"Bo", 200}, {u"Cy", 100}}) create(game, name, score);
            game.app.options.save();
            return read(game.saveFolder());
        }();
        return folder;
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
            damage.apply(folder / file.file);
            const std::string before = test::readFile(folder / file.file);
            testing::internal::CaptureStderr();
            {
                test::PermissionsHold hold;
                EXPECT_NO_THROW(start(game));
            }
            const std::string told = testing::internal::GetCapturedStderr();
            std::error_code ignored;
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
            EXPECT_EQ(names(game), (std::vector<std::u16string>{u"Ann", u"Bo", u"Cy"}));
            // The default player comes when the list and its file read. A
            // rebuilt list has no default: the player chooses. A default whose
            // file does not read is told.
            if (std::string(file.file) == "players.vke") {
                EXPECT_EQ(game.app.profile, nullptr);
            } else if (std::string(file.file) == "save2.vke") {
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
            if (c.readOnly) fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
            diskFull = !c.readOnly;
            EXPECT_NO_THROW(create(game, u"Dee", 50));
            game.app.saveHighScores();
            game.app.saveCurrentPlayer(true);
            game.app.options.save();
            diskFull = false;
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

}  // namespace
}  // namespace kel
