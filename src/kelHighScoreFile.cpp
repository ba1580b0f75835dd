/*
 * Turns a high-score table into XML text and fills a table from such a document. Writing goes from
 * formatRow through format to save, and record raises a profile's bests before it enters the game
 * and saves. Reading goes through load, which picks the saved or the starting document and lets
 * takeRows move its row nodes into the table. The functions keep nothing between calls: the
 * results are in the table, the profile and the returned Loaded.
 */
#include "src/kelHighScoreFile.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <vector>

#include "engine/xuiDocument.h"
#include "platform/system/SaveFile.h"
#include "src/kelEncodeXmlEntities.h"
#include "src/kelGender.h"
#include "src/kelHScoreRow.h"
#include "src/kelHScoreTable.h"
#include "src/kelPlayerProfile.h"
#include "src/kelSaveFolder.h"
#include "src/kelSavedDocument.h"

namespace kel {

namespace {

// takeRows sets this on the table's rows after a load, because formatRow does not write it to the
// file.
constexpr std::int32_t kSpecialItem1Total = 50;

// Writes the value as it stands, so a caller must pass text without quotes or markup. The other
// overloads end here, once they have encoded or formatted theirs.
void attribute(std::string& out, const char* name, std::string_view value) {
    out += ' ';
    out += name;
    out += "=\"";
    out += value;
    out += '"';
}

// Texts through the entity encoder: a hand-edited id must not break the next file either.
void attribute(std::string& out, const char* name, const std::u16string& value) {
    std::string text;
    kelAppendXmlEntitiesUtf8(text, value);
    attribute(out, name, std::string_view(text));
}

void attribute(std::string& out, const char* name, std::int32_t value) { attribute(out, name, std::to_string(value)); }

// "%f" in the "C" locale whatever the process's locale.
void attribute(std::string& out, const char* name, float value) {
    // Room for any finite float: the largest has 39 digits before the point, which with a sign,
    // the point and six decimals makes 47 characters.
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, static_cast<double>(value), std::chars_format::fixed, 6);
    attribute(out, name, std::string_view(text, end.ec == std::errc() ? end.ptr - text : 0));
}

}  // namespace

// The two forms differ in order as well as in content: Base puts rank before time and ends its
// group with daysunlocked, Game has level and achievementsunlocked instead.
std::string kelHighScoreFile::formatRow(const kelHScoreRow& row, kelHighScoreRowForm form) {
    std::string out = "\t<mir:hscorerow";
    attribute(out, "id", row.id);
    attribute(out, "name", row.name);
    attribute(out, "score", row.score);
    if (form == kelHighScoreRowForm::Base) {
        attribute(out, "rank", row.rank);
        attribute(out, "time", row.time);
        attribute(out, "specialitem1", row.specialitem1);
        attribute(out, "daysunlocked", row.daysunlocked);
    } else {
        attribute(out, "time", row.time);
        attribute(out, "specialitem1", row.specialitem1);
        attribute(out, "level", row.level);
        attribute(out, "achievementsunlocked", row.achievementsunlocked);
    }
    attribute(out, "gamesplayed", row.gamesplayed);
    out += ' ';
    // A null word leaves the attribute out; the space added before this test then stands alone
    // before the closing "/>".
    if (const char* gender = kelGenderWord(row.gender)) {
        out += "gender=\"";
        out += gender;
        out += "\" ";
    }
    out += "/>\n";
    return out;
}

std::string kelHighScoreFile::format(const kelHScoreTable* table, const std::u16string& versionText,
                                     kelHighScoreRowForm form) {
    std::string out;
    kelAppendSavedHead(out, versionText);
    // The table is tested in the loop condition, so a null one gives no rows but still a complete
    // document.
    for (std::int32_t i = 0; table && i < table->childCount(); ++i)
        if (const kelHScoreRow* row = table->rowAt(i)) out += formatRow(*row, form);
    out += "</xui>\n";
    return out;
}

bool kelHighScoreFile::save(const kelHScoreTable* table, const std::u16string& path,
                            const std::u16string& versionText) {
    return plat::saveFile(path, format(table, versionText));
}

bool kelHighScoreFile::record(kelPlayerProfile* profile, kelHScoreTable* table, const std::u16string& path,
                              const std::u16string& versionText) {
    if (!profile) return true;
    // A better rank is a larger number here. With a best of 900 and a score of 700 the best stays
    // 900.
    profile->rank = std::max(profile->rank, profile->rankForScore(profile->score));
    profile->besttotalscore = std::max(profile->besttotalscore, profile->score);
    // Without a table the profile has still been raised, and nothing could fail to save, hence
    // true.
    if (!table) return true;
    table->insertPlayer(profile);
    return save(table, path, versionText);
}

kelHighScoreFile::Loaded kelHighScoreFile::load(kelHScoreTable& table, kelSaveFolder* folder,
                                                const std::u16string& startingPath,
                                                const std::u16string& versionText) {
    Loaded loaded;
    kelSavedDocument saved;
    if (folder) saved = kelLoadSavedDocument(*folder, kFileName);
    loaded.movedAside = saved.keptAside;
    std::unique_ptr<xuiDocument> document = std::move(saved.document);
    if (document) {
        loaded.source = Source::Saved;
    } else {
        document = kelLoadDataDocument(startingPath);
        // Neither document could be had: the source stays None and the table is left as it was.
        if (!document) return loaded;
        loaded.source = Source::Starting;
    }
    takeRows(table, *document);
    // The two flags are equal when there was no damage, or when a damaged file has its copy.
    // Damage without a copy makes them differ, and the write that would destroy the only data is
    // skipped.
    if (loaded.source == Source::Starting && folder && saved.damaged == saved.keptAside)
        loaded.saved = folder->save(kFileName, format(&table, versionText));
    return loaded;
}

kelHighScoreFile::Loaded kelHighScoreFile::load(kelHScoreTable& table, const std::u16string& savedPath,
                                                const std::u16string& startingPath,
                                                const std::u16string& versionText) {
    if (savedPath.empty()) return load(table, nullptr, startingPath, versionText);
    // Only the folder part is used, "saves/highscore.vke" giving "saves"; the other load adds
    // kFileName itself.
    const std::size_t cut = savedPath.find_last_of(u'/');
    kelDiskFolder folder(cut == std::u16string::npos ? std::u16string() : savedPath.substr(0, cut));
    return load(table, &folder, startingPath, versionText);
}

void kelHighScoreFile::takeRows(kelHScoreTable& table, xuiDocument& document) {
    // The rows are listed first because removing children during the walk would shift the indices
    // and skip some. Children of other types stay in the document.
    std::vector<xuiNode*> rows;
    for (std::int32_t i = 0; i < document.childCount(); ++i)
        if (dynamic_cast<kelHScoreRow*>(document.childAt(i))) rows.push_back(document.childAt(i));
    for (xuiNode* node : rows) {
        std::unique_ptr<xuiNode> taken = document.removeChild(node);
        // The static_cast holds because only nodes that passed the dynamic_cast above were listed.
        // Ownership passes from the document to the table without a gap.
        table.addChild(std::unique_ptr<kelHScoreRow>(static_cast<kelHScoreRow*>(taken.release())));
    }
    for (std::int32_t i = 0; i < table.childCount(); ++i)
        if (kelHScoreRow* row = table.rowAt(i)) row->specialItem1Total = kSpecialItem1Total;
    table.scroll(0);
    table.setRowFont(table.getRowFont());
    // A table that is in no document has no screen to redraw.
    if (xuiDocument* screen = table.findDocument()) screen->invalidateAll();
}

}  // namespace kel
