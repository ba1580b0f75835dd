// Arbitrary bytes as the save folder's "players.vke" and "highscore.vke",
// read the way the game reads them at start, in a folder held in memory
// (with two player files beside them, so that a damaged list is rebuilt).
// What loads is written again, and that text must read back the same:
// nothing a file holds may make the next save unreadable.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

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

void checkHighScores(const std::uint8_t* data, std::size_t size) {
    kel::kelMemoryFolder folder;
    folder.files[u"highscore.vke"].bytes.assign(reinterpret_cast<const char*>(data), size);
    kel::kelHScoreTable table;
    kel::kelHighScoreFile::load(table, &folder, u"/nonexistent/highscore.vke", u"V1.0.0.0");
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
