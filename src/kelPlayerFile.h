// The player file "save<N>.vke": the current profile written as an xui
// document (the profile element, then the picked lists and the saved
// spot-the-difference puzzles as containers of labels) and read back.
//
// Every value is entity-encoded on writing, numbers are written and read in
// the "C" locale, the file is UTF-8 with LF line ends, and it is read without
// the string table, so a saved "@name" comes back as itself.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/xuiDocument.h"
#include "src/kelPlayerProfile.h"

namespace kel {

class kelMirelunePlayerProfile;

// What the comment line of the file carries.
struct kelPlayerFileHeader {
    std::u16string programVersion;  // the program file's "V%d.%d.%d.%d"
    std::u16string productVersion;  // the options' comment
};

// The lines of the search area's two find logs (campaign, unlimited); null
// without a search area.
using kelFindLogs = std::array<const kelTextList*, 2>;

// What the running game hands over to be folded into the profile before a
// save. The application fills it from its widgets.
struct kelRunningGame {
    // A search scene is the active scene and the search area exists.
    struct SearchScene {
        std::int32_t completeSetsShowingAnimation = 0;
        std::u16string sceneKey;
        kelTextList pickedList;
        std::int32_t perfectSearches = 0;  // the score keeper's
        std::int32_t levelScore = 0;       // the score keeper's
        std::int32_t levelSceneCount = 0;  // scenes of the current level
    };
    // The spot-the-difference game is the active scene.
    struct SpotDifference {
        std::u16string levelKey;
        std::vector<kelStdObject> objects;
        std::int32_t layout = 0;
    };
    // A save with update, outside the main menu, with a PDA.
    struct Clock {
        std::int32_t score = 0;  // the score keeper's current score
        float time = 0.0f;       // the PDA clock's
        bool miniGameScene = false;
    };

    bool creatingPlayer = false;  // the running game is not captured
    bool quitting = false;
    std::optional<SearchScene> search;
    std::optional<SpotDifference> spotDifference;
    std::optional<Clock> clock;
};

// A player file as read.
struct kelPlayerFileContents {
    std::unique_ptr<xuiDocument> document;      // owns the profile
    kelMirelunePlayerProfile* profile = nullptr;  // the first profile in it, or null
    // The find logs' lines (campaign, unlimited) when the file holds them.
    std::array<std::optional<kelTextList>, 2> findLogs;
};

class kelPlayerFile {
public:
    // Brings the profile up to date with the running game.
    static void foldRunningGame(kelPlayerProfile& profile, const kelRunningGame& game);

    // The file's text.
    static std::string format(const kelPlayerProfile& profile, const kelPlayerFileHeader& header,
                              const kelFindLogs& findLogs = {});

    // Writes the file at path as every saved file is written: a temporary
    // file beside it, checked writes, synced, renamed over the old file.
    // False when that failed: the old file is untouched, the failure is on
    // stderr, and the caller tells the player and goes on.
    static bool save(kelPlayerProfile& profile, const std::u16string& path, const kelPlayerFileHeader& header,
                     const kelFindLogs& findLogs = {});

    // Reads the file at path with the toolkit's and the game's elements and
    // no string table. The profile's filename becomes the name of the file
    // read, whatever the file says; its spot-the-difference lists are filled
    // from the file's "stdlist" and "unlimitedstdlist". A missing or broken
    // file gives no document and no profile.
    static kelPlayerFileContents load(const std::u16string& path);
    // The same over bytes in memory; fileName becomes the profile's filename.
    static kelPlayerFileContents loadFromMemory(const void* data, std::size_t size, const std::u16string& fileName);

    // The container ids of the find logs and the puzzle lists, by side.
    static constexpr std::array<const char16_t*, 2> kFindLogIds = {u"pickedlist", u"unlimitedpickedlist"};
    static constexpr std::array<const char16_t*, 2> kStdListIds = {u"stdlist", u"unlimitedstdlist"};
};

}  // namespace kel
