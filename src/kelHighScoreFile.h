// The high-score file "highscore.vke": one "hscorerow" element per row of the
// table, in table order. The save folder keeps the players' own; the game
// data holds the starting table used until that exists.
#pragma once

#include <cstddef>
#include <string>

namespace kel {

class kelHScoreRow;
class kelHScoreTable;
class kelPlayerProfile;
class kelSaveFolder;
class xuiDocument;

// The two sets of row attributes: the game's, and the base application's.
enum class kelHighScoreRowForm { Game, Base };

class kelHighScoreFile {
public:
    static constexpr const char16_t* kFileName = u"highscore.vke";

    // Where the table came from.
    enum class Source { None, Saved, Starting };
    struct Loaded {
        Source source = Source::None;
        bool movedAside = false;  // the saved file was damaged and a copy is kept beside it as ".bad"
        bool saved = true;        // the starting table, when used, reached the save folder
    };

    // One row's line, line feed included.
    static std::string formatRow(const kelHScoreRow& row, kelHighScoreRowForm form = kelHighScoreRowForm::Game);
    // The whole file; only the head and the end without a table.
    static std::string format(const kelHScoreTable* table, const std::u16string& versionText,
                              kelHighScoreRowForm form = kelHighScoreRowForm::Game);
    // Written as every saved file is (temporary file, checked, synced,
    // renamed); false when it failed: the old file stays, the failure is on
    // stderr and the game goes on.
    static bool save(const kelHScoreTable* table, const std::u16string& path, const std::u16string& versionText);

    // Records the profile's game: its rank and best total score are raised
    // to the score's (never lowered), the game is entered in the table and
    // the table saved at path. False only when that save failed.
    static bool record(kelPlayerProfile* profile, kelHScoreTable* table, const std::u16string& path,
                       const std::u16string& versionText);

    // Fills the table from the folder's file (no folder: none), else from
    // startingPath, which is then saved at once to the folder. Of a damaged
    // saved file a copy is kept as ".bad" before the starting table takes its
    // place; when none can be kept the file is not written over.
    static Loaded load(kelHScoreTable& table, kelSaveFolder* folder, const std::u16string& startingPath,
                       const std::u16string& versionText);
    // The same with the path of the saved file, named kFileName in its folder
    // (empty: no save folder).
    static Loaded load(kelHScoreTable& table, const std::u16string& savedPath, const std::u16string& startingPath,
                       const std::u16string& versionText);
    // Moves the document's top-level rows, in order, into the table and lays it out.
    static void takeRows(kelHScoreTable& table, xuiDocument& document);
};

}  // namespace kel
