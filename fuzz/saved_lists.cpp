// Arbitrary bytes as the save folder's "players.vke" and "highscore.vke",
// read the way the game reads them at start. What loads is written again,
// and that text must read back the same: nothing a file holds may make the
// next save unreadable.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/Utf.h"
#include "src/kelHScoreTable.h"
#include "src/kelHighScoreFile.h"
#include "src/kelPlayerList.h"
#include "src/kelSavedDocument.h"

namespace {

const kel::kelPlayerFileHeader kHeader{u"V1.0.0.0", u"V1.0.0.0"};

void writeAs(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

void checkPlayers(const std::filesystem::path& folder, const std::uint8_t* data, std::size_t size) {
    writeAs(folder / "players.vke", data, size);
    kel::kelPlayerList list;
    std::int32_t counter = 0;
    list.load(kel::fromUtf8(folder.string()), kHeader, counter);
    const std::string text = list.format(kHeader);
    kel::kelSavedDocument again = kel::kelReadSavedDocument(text.data(), text.size());
    if (!again.document) std::abort();
    kel::kelPlayerList reread;
    reread.readEntries(*again.document);
    if (reread.format(kHeader) != text) std::abort();
}

void checkHighScores(const std::filesystem::path& folder, const std::uint8_t* data, std::size_t size) {
    writeAs(folder / "highscore.vke", data, size);
    kel::kelHScoreTable table;
    kel::kelHighScoreFile::load(table, kel::fromUtf8((folder / "highscore.vke").string()),
                                kel::fromUtf8((folder / "none.vke").string()), u"V1.0.0.0");
    const std::string text = kel::kelHighScoreFile::format(&table, u"V1.0.0.0");
    kel::kelSavedDocument again = kel::kelReadSavedDocument(text.data(), text.size());
    if (!again.document) std::abort();
    kel::kelHScoreTable reread;
    kel::kelHighScoreFile::takeRows(reread, *again.document);
    if (kel::kelHighScoreFile::format(&reread, u"V1.0.0.0") != text) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("fuzz-saved-lists-" + std::to_string(getpid()));
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    std::filesystem::create_directories(folder);
    checkPlayers(folder, data, size);
    checkHighScores(folder, data, size);
    std::filesystem::remove_all(folder, error);
    return 0;
}
