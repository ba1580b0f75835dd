/*
 * Keeps the list of players in step with the save folder: loads and writes the list, adopts player
 * files it doesn't name, settles interrupted deletes, and hands out names for new files. Loading
 * reads the list first, settles deletes against it, then adopts unlisted files and raises the
 * counter, and each step relies on the entries the previous one left. The entries are the shared
 * state; their order is the list order, and positions in them serve as indexes. The overloads
 * taking a folder path wrap it in a disk folder and forward to those taking a folder object.
 */
#include "src/kelPlayerList.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <utility>

#include "engine/Utf.h"
#include "engine/nblPath.h"
#include "engine/xuiDocument.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "platform/system/DiskFile.h"
#include "platform/system/SaveFile.h"
#include "platform/system/System.h"
#include "src/kelEncodeXmlEntities.h"
#include "src/kelGender.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelNodeTypes.h"
#include "src/kelSavedDocument.h"

namespace kel {

namespace {

constexpr std::u16string_view kPrefix = u"save";
constexpr std::u16string_view kExtension = u".vke";
constexpr std::int32_t kMaxNumber = std::numeric_limits<std::int32_t>::max();

// Gives the smallest counter that is at least the old one and above number, so 3 with number 7
// becomes 8 while 10 with number 7 stays 10. At the 32-bit maximum it stays put, since adding one
// would overflow.
std::int32_t raisedPast(std::int32_t counter, std::int32_t number) {
    return number >= counter ? (number == kMaxNumber ? kMaxNumber : number + 1) : counter;
}

// Every entry is built here, so a gender other than 1 or 2 becomes 0 wherever it came from. The
// default flag is not a parameter; callers set it afterwards through makeDefault.
std::unique_ptr<kelPlayerOnList> makeEntry(const std::u16string& name, const std::u16string& file,
                                           std::int32_t gender) {
    auto entry = std::make_unique<kelPlayerOnList>();
    entry->name = name;
    entry->file = file;
    entry->gender = gender == 1 || gender == 2 ? gender : 0;
    return entry;
}

// A negative number would give a name such as "save-5.vke", which kelIsSavedPlayerFileName
// rejects, so the counter has to be zero or more.
std::u16string fileNameFor(std::int32_t number) {
    std::u16string name(kPrefix);
    name += fromAscii(std::to_string(number));
    return name += kExtension;
}

// "save%d" of the name: the number its leading digits make, 0 when they make
// none or one too long for 32 bits.
std::int32_t scannedNumber(std::u16string_view rest) {
    // Blanks and one sign are accepted before the digits, and reading stops at the first other
    // character. For "12.vke" the result is 12, with the extension left unread.
    std::size_t at = 0;
    while (at < rest.size() && (rest[at] == u' ' || (rest[at] >= u'\t' && rest[at] <= u'\r'))) ++at;
    const bool negative = at < rest.size() && rest[at] == u'-';
    if (at < rest.size() && (rest[at] == u'-' || rest[at] == u'+')) ++at;
    std::int64_t value = 0;
    for (; at < rest.size() && rest[at] >= u'0' && rest[at] <= u'9'; ++at) {
        value = value * 10 + (rest[at] - u'0');
        // One above the maximum is let through because it is the magnitude of the lowest negative
        // number; the range test after the sign is applied settles which it was. Stopping here
        // also keeps the 64-bit value from overflowing on long digit runs.
        if (value > std::int64_t(kMaxNumber) + 1) return 0;
    }
    if (negative) value = -value;
    if (value > kMaxNumber || value < std::numeric_limits<std::int32_t>::min()) return 0;
    return static_cast<std::int32_t>(value);
}

// The size test comes first because the subtraction would wrap around for a text shorter than the
// ending.
bool endsWith(std::u16string_view text, std::u16string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// An unreadable file gives empty contents, so callers need only test the profile pointer. That
// pointer lives as long as the document in the returned contents.
kelPlayerFileContents loadPlayer(const kelSaveFolder& folder, const std::u16string& file) {
    std::string bytes;
    if (folder.read(file, bytes) != kelSaveFolder::Read::Read) return {};
    return kelPlayerFile::loadFromMemory(bytes.data(), bytes.size(), file);
}

}  // namespace

void scanSavedPlayerFiles(const kelSaveFolder& folder, std::int32_t& counter) {
    bool any = false;
    // Starting from the counter means a single matching file moves it on by at least one: counter
    // 5 with only "save3.vke" ends at 6.
    std::int32_t largest = counter;
    for (const kelSaveFolder::Entry& e : folder.entries()) {
        const std::u16string_view name = e.name;
        // Looser than kelIsSavedPlayerFileName: "save.vke" and "saveold.vke" match here and count
        // as 0, though neither can be a list entry.
        if (name.size() < kPrefix.size() + kExtension.size() || name.substr(0, kPrefix.size()) != kPrefix ||
            !endsWith(name, kExtension))
            continue;
        any = true;
        largest = std::max(largest, scannedNumber(name.substr(kPrefix.size())));
    }
    if (any) counter = raisedPast(counter, largest);
}

void scanSavedPlayerFiles(const std::u16string& folder, std::int32_t& counter) {
    scanSavedPlayerFiles(kelDiskFolder(folder), counter);
}

std::u16string nextSavedPlayerFileName(std::int32_t& counter) {
    std::u16string name = fileNameFor(counter);
    // At the maximum the counter stays, so the same name comes out again on the next call;
    // nextFileName tests for this to end its loop.
    if (counter < kMaxNumber) ++counter;
    return name;
}

bool kelIsSavedPlayerFileName(std::u16string_view name, std::int32_t* number) {
    // The "<=" demands at least one character between prefix and extension, so "save.vke" fails.
    if (name.size() <= kPrefix.size() + kExtension.size() || name.substr(0, kPrefix.size()) != kPrefix ||
        !endsWith(name, kExtension))
        return false;
    const std::u16string_view digits = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kExtension.size());
    std::int64_t value = 0;
    for (char16_t c : digits) {
        if (c < u'0' || c > u'9') return false;
        value = value * 10 + (c - u'0');
        // Checked after each digit, so the 64-bit value can't overflow however long the name is.
        // Leading zeros pass: "save007.vke" has the number 7 but remains a different name from
        // "save7.vke".
        if (value > kMaxNumber) return false;
    }
    if (number) *number = static_cast<std::int32_t>(value);
    return true;
}

std::u16string kelTrimBlanks(std::u16string_view name) {
    const std::size_t first = name.find_first_not_of(u' ');
    if (first == std::u16string_view::npos) return {};
    // For "  Ann " first is 2 and the last non-blank is 4, giving a length of 3. Blanks inside the
    // name stay. A name of blanks only has already returned empty, so the second search can't
    // fail.
    return std::u16string(name.substr(first, name.find_last_not_of(u' ') - first + 1));
}

kelPlayerList::Loaded kelPlayerList::load(const std::u16string& folder, const kelPlayerFileHeader& header,
                                          std::int32_t& counter) {
    kelDiskFolder disk(folder);
    return load(disk, header, counter, plat::terminationRequested);
}

kelPlayerList::Loaded kelPlayerList::load(kelSaveFolder& folder, const kelPlayerFileHeader& header,
                                          std::int32_t& counter, const Stop& stop) {
    entries_.clear();
    Loaded loaded;
    kelSavedDocument saved = kelLoadSavedDocument(folder, kFileName);
    if (saved.document) loaded = readEntries(*saved.document);
    loaded.rebuilt = saved.damaged;
    // One snapshot serves both the settling of deletes and the search for unlisted files. It must
    // outlive the unlisted vector, which points at the names in it. A file renamed back by
    // settleDeletes is missing from it, but its player is already an entry.
    const std::vector<kelSaveFolder::Entry> files = folder.entries();
    settleDeletes(folder, files, !saved.damaged);

    // Every player file is a player: the ones no entry names join the list,
    // in file-number order.
    std::unordered_set<std::u16string> listed;
    for (const auto& entry : entries_) listed.insert(entry->file);
    struct Unlisted {
        std::int32_t number;
        std::int64_t changed;
        const std::u16string* file;
    };
    std::vector<Unlisted> unlisted;
    for (const kelSaveFolder::Entry& e : files) {
        std::int32_t number = 0;
        if (kelIsSavedPlayerFileName(e.name, &number) && !listed.count(e.name))
            unlisted.push_back({number, e.changed, &e.name});
    }
    std::sort(unlisted.begin(), unlisted.end(),
              [](const Unlisted& a, const Unlisted& b) { return a.number < b.number; });
    // Taken before the loop, because the loop itself sets the default index and must go on
    // comparing later files.
    const bool hadDefault = loaded.defaultIndex >= 0;
    std::int64_t newest = std::numeric_limits<std::int64_t>::min();
    for (const Unlisted& u : unlisted) {
        if (stop && stop()) {
            loaded.stopped = true;
            break;
        }
        const kelPlayerFileContents contents = loadPlayer(folder, *u.file);
        // A file without a readable profile is passed over and stays on disk. The entry copies
        // name and gender, so the contents can go at the end of the round.
        if (!contents.profile || !accept(makeEntry(contents.profile->username, *u.file, contents.profile->gender), listed))
            continue;
        ++loaded.adopted;
        // With no default known, the player saved last was the one playing.
        if (!hadDefault && u.changed >= newest) {
            // Files run in number order and ties count, so of two changed at the same moment the
            // higher number wins. The accepted entry was just appended, hence the last index.
            newest = u.changed;
            loaded.defaultIndex = static_cast<std::int32_t>(entries_.size() - 1);
        }
    }
    if (!hadDefault && loaded.defaultIndex >= 0) makeDefault(static_cast<std::size_t>(loaded.defaultIndex));

    // A damaged list is written over only once a copy of it is kept.
    if ((loaded.adopted > 0 || loaded.rebuilt) && !loaded.stopped)
        loaded.unsaved = saved.damaged != saved.keptAside || !save(folder, header);
    for (const auto& entry : entries_) {
        std::int32_t number = 0;
        if (kelIsSavedPlayerFileName(entry->file, &number)) counter = raisedPast(counter, number);
    }
    return loaded;
}

// For "save4.vke.deleted" the file goes back to "save4.vke" only if a readable list names that
// player and no "save4.vke" exists. Otherwise it is removed: the delete had gone through, or the
// player has a file already. With a damaged list nothing can vouch for the player, so it is
// removed too.
void kelPlayerList::settleDeletes(kelSaveFolder& folder, const std::vector<kelSaveFolder::Entry>& files,
                                  bool listKnown) {
    const std::u16string_view suffix = kDeletingSuffix;
    std::unordered_set<std::u16string> present, listed;
    for (const kelSaveFolder::Entry& e : files) present.insert(e.name);
    for (const auto& entry : entries_) listed.insert(entry->file);
    for (const kelSaveFolder::Entry& e : files) {
        if (!endsWith(e.name, suffix)) continue;
        const std::u16string file = e.name.substr(0, e.name.size() - suffix.size());
        // Other names that end in the suffix are left alone.
        if (!kelIsSavedPlayerFileName(file)) continue;
        // The list still names the player: the delete never happened.
        if (listKnown && listed.count(file) && !present.count(file)) folder.rename(e.name, file);
        else folder.remove(e.name);
    }
}

kelPlayerList::Loaded kelPlayerList::readEntries(xuiDocument& document) {
    Loaded loaded;
    std::vector<xuiNode*> found;
    xuiNodeSearchTraversal::findAllOfTypeSafe(found, &document, kelNodeType::PlayerOnList);
    std::unordered_set<std::u16string> listed;
    // Seeded with the entries already held, since reading appends to them and doesn't clear.
    for (const auto& entry : entries_) listed.insert(entry->file);
    for (xuiNode* node : found) {
        const auto* read = dynamic_cast<const kelPlayerOnList*>(node);
        if (!read) continue;
        auto entry = makeEntry(read->name, read->file, read->gender);
        const bool isDefault = read->isDefault;
        if (!accept(std::move(entry), listed)) {
            ++loaded.refused;
            continue;
        }
        // Set only after acceptance, so a refused entry marked default has no effect and the index
        // fits the kept entries. With several marked, the last one wins and makeDefault clears the
        // others.
        if (isDefault) loaded.defaultIndex = static_cast<std::int32_t>(entries_.size() - 1);
    }
    if (loaded.defaultIndex >= 0) makeDefault(static_cast<std::size_t>(loaded.defaultIndex));
    return loaded;
}

// The name test runs first, so only acceptable names enter listed. A refused entry is destroyed on
// return.
bool kelPlayerList::accept(std::unique_ptr<kelPlayerOnList> entry, std::unordered_set<std::u16string>& listed) {
    // Two entries of one file: deleting one would take the other's progress.
    if (!kelIsSavedPlayerFileName(entry->file) || !listed.insert(entry->file).second) return false;
    entries_.push_back(std::move(entry));
    return true;
}

std::u16string kelPlayerList::nextFileName(const kelSaveFolder& folder, std::int32_t& counter) const {
    std::unordered_set<std::u16string> taken;
    for (kelSaveFolder::Entry& e : folder.entries()) taken.insert(std::move(e.name));
    // Names held by entries count even when their files are gone; a new player would otherwise
    // share a file name with an old entry.
    for (const auto& entry : entries_) taken.insert(entry->file);
    for (;;) {
        // Read before the call, which may raise the counter to the maximum. That way the top
        // number is still tried once before the search from 0 begins.
        const bool last = counter == kMaxNumber;
        std::u16string name = nextSavedPlayerFileName(counter);
        if (!taken.count(name)) return name;
        if (last) break;
    }
    // The numbers ran out at the top: the lowest free one below.
    for (std::int32_t n = 0;; ++n)
        if (!taken.count(fileNameFor(n))) return fileNameFor(n);
}

std::string kelPlayerList::format(const kelPlayerFileHeader& header) const {
    std::string out;
    kelAppendSavedHead(out, header.programVersion + u", " + header.productVersion);
    for (const auto& entry : entries_) {
        out += "<mir:playeronlist file=\"";
        kelAppendXmlEntitiesUtf8(out, entry->file);
        out += "\" name=\"";
        kelAppendXmlEntitiesUtf8(out, entry->name);
        out += '"';
        // A gender without a word leaves the attribute out.
        if (const char* gender = kelGenderWord(entry->gender)) out.append(" gender=\"").append(gender).append("\"");
        out += entry->isDefault ? " default=\"true\"/>\n" : " default=\"false\"/>\n";
    }
    out += "</xui>\n";
    return out;
}

bool kelPlayerList::save(kelSaveFolder& folder, const kelPlayerFileHeader& header) const {
    return folder.save(kFileName, format(header));
}

bool kelPlayerList::save(const std::u16string& folder, const kelPlayerFileHeader& header) const {
    kelDiskFolder disk(folder);
    return save(disk, header);
}

kelPlayerOnList& kelPlayerList::add(const std::u16string& name, const std::u16string& file, std::int32_t gender) {
    entries_.push_back(makeEntry(name, file, gender));
    makeDefault(entries_.size() - 1);
    return *entries_.back();
}

void kelPlayerList::makeDefault(std::size_t index) {
    for (std::size_t i = 0; i < entries_.size(); ++i) entries_[i]->isDefault = i == index;
}

kelPlayerFileContents kelPlayerList::choose(std::size_t index, kelSaveFolder& folder,
                                            const kelPlayerFileHeader& header) {
    const kelPlayerOnList* entry = at(index);
    if (!entry) return {};
    kelPlayerFileContents contents = loadPlayer(folder, entry->file);
    if (!contents.profile) {
        std::fprintf(stderr, "Could not read the player file %s\n", folder.shown(entry->file).c_str());
        return contents;
    }
    // Reached only once the profile is loaded, so an unreadable player never becomes the default.
    // The contents are returned whether or not the list could be written.
    makeDefault(index);
    save(folder, header);
    return contents;
}

kelPlayerFileContents kelPlayerList::choose(std::size_t index, const std::u16string& folder,
                                            const kelPlayerFileHeader& header) {
    kelDiskFolder disk(folder);
    return choose(index, disk, header);
}

bool kelPlayerList::remove(std::size_t index, kelSaveFolder& folder, const kelPlayerFileHeader& header) {
    if (!at(index)) return false;
    const std::u16string file = entries_[index]->file;
    // The renamed file no longer matches the player file pattern, so a load after a stop here
    // won't adopt it as a new player.
    const std::u16string aside = file + kDeletingSuffix;
    // A file already gone is as good as deleted.
    const bool present = folder.exists(file);
    if (present && !folder.rename(file, aside)) {
        std::fprintf(stderr, "Could not delete the player file %s\n", folder.shown(file).c_str());
        return false;
    }
    // Held outside the list until the write succeeds, so a failed write can put it back at the
    // same index with its default flag. After success the entry is destroyed, and pointers
    // obtained from at() for it are invalid.
    std::unique_ptr<kelPlayerOnList> entry = std::move(entries_[index]);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    if (!save(folder, header)) {
        entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(index), std::move(entry));
        if (present) folder.rename(aside, file);
        return false;
    }
    // A leftover of a failed removal goes at the next start.
    if (present) folder.remove(aside);
    return true;
}

bool kelPlayerList::remove(std::size_t index, const std::u16string& folder, const kelPlayerFileHeader& header) {
    kelDiskFolder disk(folder);
    return remove(index, disk, header);
}

// The comparison is exact, including case and blanks; of several players with the same name the
// first is found.
std::int32_t kelPlayerList::find(std::u16string_view name) const {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i]->name == name) return static_cast<std::int32_t>(i);
    return -1;
}

std::int32_t kelPlayerList::defaultIndex() const {
    // Searches from the end, matching readEntries, where the last marked entry wins. The decrement
    // inside the condition lets the unsigned index reach 0 and stop there.
    for (std::size_t i = entries_.size(); i-- > 0;)
        if (entries_[i]->isDefault) return static_cast<std::int32_t>(i);
    return -1;
}

}  // namespace kel
