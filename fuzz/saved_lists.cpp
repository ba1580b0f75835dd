// Arbitrary bytes as the save folder's "players.vke" and "highscore.vke",
// read the way the game reads them at start, in a folder held in memory
// (with two player files beside them, so that a damaged list is rebuilt,
// and a starting table for damaged high scores).
// What loads is written again, and that text must read back the same:
// nothing a file holds may make the next save unreadable.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/Utf.h"
#include "src/kelHScoreTable.h"
#include "src/kelHighScoreFile.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelPlayerFile.h"
#include "src/kelPlayerList.h"
#include "src/kelSaveFolder.h"
#include "src/kelSavedDocument.h"

namespace {

const kel::kelPlayerFileHeader kHeader{u"V1.0.0.0", u"V1.0.0.0"};

const std::string& playerFile(const char16_t* name, std::int32_t gender) {
    static std::string texts[3];
    std::string& text = texts[gender];
    if (text.empty()) {
        kel::kelMirelunePlayerProfile p;
        p.username = name;
        p.gender = gender;
        text = kel::kelPlayerFile::format(p, kHeader);
    }
    return text;
}

void checkPlayers(const std::uint8_t* data, std::size_t size) {
    kel::kelMemoryFolder folder;
    folder.files[u"players.vke"].bytes.assign(reinterpret_cast<const char*>(data), size);
    folder.files[u"save1.vke"].bytes = playerFile(u"Ada", 2);
    folder.files[u"save7.vke"].bytes = playerFile(u"Bo", 1);
    kel::kelPlayerList list;
    std::int32_t counter = 0;
    list.load(folder, kHeader, counter);
    (void)list.nextFileName(folder, counter);
    const std::string text = list.format(kHeader);
    kel::kelSavedDocument again = kel::kelReadSavedDocument(text.data(), text.size());
    if (!again.document) std::abort();
    kel::kelPlayerList reread;
    reread.readEntries(*again.document);
    if (reread.format(kHeader) != text) std::abort();
    // Every player file is on the list.
    if (list.size() < 2) std::abort();
}

// The game data's starting table, written once for the whole run and
// removed at its end.
struct StartingTable {
    StartingTable()
        : file((std::filesystem::temp_directory_path() / ("fuzz-starting-" + std::to_string(getpid()) + ".vke"))
                   .string()),
          path(kel::fromUtf8(file)) {
        if (std::FILE* f = std::fopen(file.c_str(), "wb")) {
            std::fputs("<xui><mir:hscorerow id=\"starting1\" name=\"Wren\" score=\"900\" gamesplayed=\"1\"/></xui>\n", f);
            std::fclose(f);
        }
    }
    ~StartingTable() { std::remove(file.c_str()); }
    std::string file;
    std::u16string path;
};

const std::u16string& startingTable() {
    static const StartingTable table;
    return table.path;
}

void checkHighScores(const std::uint8_t* data, std::size_t size) {
    kel::kelMemoryFolder folder;
    folder.files[u"highscore.vke"].bytes.assign(reinterpret_cast<const char*>(data), size);
    kel::kelHScoreTable table;
    kel::kelHighScoreFile::load(table, &folder, startingTable(), u"V1.0.0.0");
    // What the folder holds is the table read or the starting one, whole.
    std::string saved;
    if (folder.read(u"highscore.vke", saved) != kel::kelSaveFolder::Read::Read ||
        !kel::kelReadSavedDocument(saved.data(), saved.size()).document)
        std::abort();
    const std::string text = kel::kelHighScoreFile::format(&table, u"V1.0.0.0");
    kel::kelSavedDocument again = kel::kelReadSavedDocument(text.data(), text.size());
    if (!again.document) std::abort();
    kel::kelHScoreTable reread;
    kel::kelHighScoreFile::takeRows(reread, *again.document);
    if (kel::kelHighScoreFile::format(&reread, u"V1.0.0.0") != text) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checkPlayers(data, size);
    checkHighScores(data, size);
    return 0;
}
