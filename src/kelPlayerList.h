// The players the game knows, as the save folder's "players.vke" lists them:
// name, gender, player file and which one is the default, the player loaded
// at start-up. New players go to the end; at most one entry is the default.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "src/kelPlayerFile.h"
#include "src/kelPlayerOnList.h"
#include "src/kelSaveFolder.h"

namespace kel {

class xuiDocument;

// Raises counter past the number of every "save*.vke" file in the folder
// (a name without a number, or with one too long for 32 bits, counts as 0);
// with no such file it stays.
void scanSavedPlayerFiles(const std::u16string& folder, std::int32_t& counter);
void scanSavedPlayerFiles(const kelSaveFolder& folder, std::int32_t& counter);
// "save<counter>.vke"; the counter then grows by one.
std::u16string nextSavedPlayerFileName(std::int32_t& counter);
// Whether a name is exactly "save<digits>.vke": the only player file a list
// entry may name, so that nothing from the list reaches outside the folder.
// Digits too many for 32 bits are no number. number (optional) gets their value.
bool kelIsSavedPlayerFileName(std::u16string_view name, std::int32_t* number = nullptr);
// The name without the blanks (" " only) at either end.
std::u16string kelTrimBlanks(std::u16string_view name);

class kelPlayerList {
public:
    static constexpr const char16_t* kFileName = u"players.vke";
    using Entries = std::vector<std::unique_ptr<kelPlayerOnList>>;

    // A deleted player's file waits under its name with this added until the
    // list without it is written; the scan of player files passes it by.
    static constexpr const char16_t* kDeletingSuffix = u".deleted";

    // What loading found.
    struct Loaded {
        std::int32_t defaultIndex = -1;  // the entry to load at start-up (the last marked one), -1 for none
        bool rebuilt = false;            // the file was damaged: kept aside, the list made from the player files
        std::size_t refused = 0;         // entries dropped for naming no acceptable player file
        std::size_t adopted = 0;         // player files no entry named, now listed
        bool stopped = false;            // the game was asked to end before every player file was looked at
        bool unsaved = false;            // the list changed and could not be written (the old file stays)
    };
    // Asked between player files read at start: true ends the reading (the
    // files left unread stay on disk and are listed at the next start).
    using Stop = std::function<bool()>;

    // Reads the folder's list, then lists every readable player file that no
    // entry names (all of them when the list is missing or damaged; a damaged
    // list is kept aside as ".bad" first). Entries naming anything but
    // "save<digits>.vke", or a file an earlier entry names, are dropped. A
    // delete cut short is finished, or undone when the list still names the
    // player. When no entry is the default, the newest listed player file's
    // player is. The list is written again when it changed. The counter is
    // raised past every entry's number.
    Loaded load(kelSaveFolder& folder, const kelPlayerFileHeader& header, std::int32_t& counter,
                const Stop& stop = {});
    Loaded load(const std::u16string& folder, const kelPlayerFileHeader& header, std::int32_t& counter);
    // The entries of a loaded list document, as load reads them.
    Loaded readEntries(xuiDocument& document);

    // The file name of the next new player: the counter's, or when the counter
    // can rise no further, the lowest number no file or entry holds.
    std::u16string nextFileName(const kelSaveFolder& folder, std::int32_t& counter) const;

    // The file's text.
    std::string format(const kelPlayerFileHeader& header) const;
    // Written as every saved file is; false when it failed (the old file
    // stays, the failure is on stderr) and the game goes on.
    bool save(kelSaveFolder& folder, const kelPlayerFileHeader& header) const;
    bool save(const std::u16string& folder, const kelPlayerFileHeader& header) const;

    // A new entry at the end, the default; every other entry loses the flag.
    kelPlayerOnList& add(const std::u16string& name, const std::u16string& file, std::int32_t gender);
    // That entry the default and every other not.
    void makeDefault(std::size_t index);
    // Loads the entry's player file. When it loads, the entry becomes the
    // default and the list is saved; when not, nothing changes and the
    // contents hold no profile (the caller says so and keeps the dialog).
    kelPlayerFileContents choose(std::size_t index, kelSaveFolder& folder, const kelPlayerFileHeader& header);
    kelPlayerFileContents choose(std::size_t index, const std::u16string& folder, const kelPlayerFileHeader& header);
    // Renames the entry's player file aside (one already gone counts as
    // deleted), writes the list without the entry, then removes the renamed
    // file: a stop at any point leaves a listed player with its file or an
    // unlisted one without. When the file cannot be renamed or the list not
    // written, nothing changes, the failure is on stderr and the answer is
    // false.
    bool remove(std::size_t index, kelSaveFolder& folder, const kelPlayerFileHeader& header);
    bool remove(std::size_t index, const std::u16string& folder, const kelPlayerFileHeader& header);

    // Row 0 with the create-a-player caption, then each player's name, number and gender.
    template <class ListBox>
    void fillRows(ListBox& box, const std::u16string& createCaption) const {
        box.addRow(createCaption, 0, 0);
        for (std::size_t i = 0; i < entries_.size(); ++i)
            box.addRow(entries_[i]->name, static_cast<std::int32_t>(i + 1), entries_[i]->gender);
    }

    kelPlayerOnList* at(std::size_t index) const { return index < entries_.size() ? entries_[index].get() : nullptr; }
    // The index of the entry of that name, or -1.
    std::int32_t find(std::u16string_view name) const;
    std::int32_t defaultIndex() const;
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }
    Entries::const_iterator begin() const { return entries_.begin(); }
    Entries::const_iterator end() const { return entries_.end(); }

private:
    // Keeps the entry when its file is acceptable and not yet listed.
    bool accept(std::unique_ptr<kelPlayerOnList> entry, std::unordered_set<std::u16string>& listed);
    // Finishes or undoes deletes cut short.
    void settleDeletes(kelSaveFolder& folder, const std::vector<kelSaveFolder::Entry>& files, bool listKnown);

    Entries entries_;
};

}  // namespace kel
