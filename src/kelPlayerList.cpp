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

// The folder's entry names, as UTF-16; none when it cannot be read.
std::vector<std::u16string> folderEntries(const std::u16string& folder) {
    std::vector<std::u16string> names;
    std::error_code error;
    const std::string disk = plat::findDiskPath(toUtf8(folder.empty() ? std::u16string(u".") : folder));
    for (std::filesystem::directory_iterator it(disk, error), end; !error && it != end; it.increment(error))
        names.push_back(fromUtf8(it->path().filename().string()));
    return names;
}

std::int32_t raisedPast(std::int32_t counter, std::int32_t number) {
    return number >= counter ? (number == kMaxNumber ? kMaxNumber : number + 1) : counter;
}

std::unique_ptr<kelPlayerOnList> makeEntry(const std::u16string& name, const std::u16string& file,
                                           std::int32_t gender) {
    auto entry = std::make_unique<kelPlayerOnList>();
    entry->name = name;
    entry->file = file;
    entry->gender = gender == 1 || gender == 2 ? gender : 0;
    return entry;
}

std::string diskPath(const std::u16string& folder, const std::u16string& file) {
    return plat::findDiskPath(toUtf8(kelSavePath(folder, file)));
}

}  // namespace

void scanSavedPlayerFiles(const std::u16string& folder, std::int32_t& counter) {
    bool any = false;
    std::int32_t largest = counter;
    for (const std::u16string& name : folderEntries(folder)) {
        if (name.size() < kPrefix.size() + kExtension.size() || name.compare(0, kPrefix.size(), kPrefix) != 0 ||
            name.compare(name.size() - kExtension.size(), kExtension.size(), kExtension) != 0)
            continue;
        any = true;
        largest = std::max(largest, crtWtoi(std::u16string_view(name).substr(kPrefix.size())));
    }
    if (any) counter = raisedPast(counter, largest);
}

std::u16string nextSavedPlayerFileName(std::int32_t& counter) {
    std::u16string name(kPrefix);
    name += fromAscii(std::to_string(counter));
    name += kExtension;
    if (counter < kMaxNumber) ++counter;
    return name;
}

bool kelIsSavedPlayerFileName(std::u16string_view name, std::int32_t* number) {
    if (name.size() <= kPrefix.size() + kExtension.size() || name.substr(0, kPrefix.size()) != kPrefix ||
        name.substr(name.size() - kExtension.size()) != kExtension)
        return false;
    const std::u16string_view digits = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kExtension.size());
    std::int64_t value = 0;
    for (char16_t c : digits) {
        if (c < u'0' || c > u'9') return false;
        value = std::min<std::int64_t>(value * 10 + (c - u'0'), kMaxNumber);
    }
    if (number) *number = static_cast<std::int32_t>(value);
    return true;
}

std::u16string kelTrimBlanks(std::u16string_view name) {
    const std::size_t first = name.find_first_not_of(u' ');
    if (first == std::u16string_view::npos) return {};
    return std::u16string(name.substr(first, name.find_last_not_of(u' ') - first + 1));
}

kelPlayerList::Loaded kelPlayerList::load(const std::u16string& folder, const kelPlayerFileHeader& header,
                                          std::int32_t& counter) {
    entries_.clear();
    Loaded loaded;
    kelSavedDocument saved = kelLoadSavedDocument(kelSavePath(folder, kFileName));
    if (saved.document) {
        loaded = readEntries(*saved.document);
    } else if (saved.damaged) {
        // No player may be lost with the list: make it again from their files.
        rebuildFromPlayerFiles(folder);
        loaded.rebuilt = true;
        if (saved.movedAside) save(folder, header);  // else the next change writes it
    }
    for (const auto& entry : entries_) {
        std::int32_t number = 0;
        if (kelIsSavedPlayerFileName(entry->file, &number)) counter = raisedPast(counter, number);
    }
    return loaded;
}

kelPlayerList::Loaded kelPlayerList::readEntries(xuiDocument& document) {
    Loaded loaded;
    std::vector<xuiNode*> found;
    xuiNodeSearchTraversal::findAllOfTypeSafe(found, &document, kelNodeType::PlayerOnList);
    for (xuiNode* node : found) {
        const auto* read = dynamic_cast<const kelPlayerOnList*>(node);
        if (!read) continue;
        auto entry = makeEntry(read->name, read->file, read->gender);
        const bool isDefault = read->isDefault;
        if (!accept(std::move(entry))) {
            ++loaded.refused;
            continue;
        }
        if (isDefault) loaded.defaultIndex = static_cast<std::int32_t>(entries_.size() - 1);
    }
    if (loaded.defaultIndex >= 0) makeDefault(static_cast<std::size_t>(loaded.defaultIndex));
    return loaded;
}

bool kelPlayerList::accept(std::unique_ptr<kelPlayerOnList> entry) {
    // Two entries of one file: deleting one would take the other's progress.
    if (!kelIsSavedPlayerFileName(entry->file) ||
        std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) { return e->file == entry->file; }))
        return false;
    entries_.push_back(std::move(entry));
    return true;
}

void kelPlayerList::rebuildFromPlayerFiles(const std::u16string& folder) {
    std::vector<std::pair<std::int32_t, std::u16string>> files;
    for (std::u16string& name : folderEntries(folder)) {
        std::int32_t number = 0;
        if (kelIsSavedPlayerFileName(name, &number)) files.emplace_back(number, std::move(name));
    }
    std::sort(files.begin(), files.end());
    for (const auto& [number, file] : files) {
        const kelPlayerFileContents contents = kelPlayerFile::load(kelSavePath(folder, file));
        if (contents.profile) accept(makeEntry(contents.profile->username, file, contents.profile->gender));
    }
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
        if (const char* gender = kelGenderWord(entry->gender)) out.append(" gender=\"").append(gender).append("\"");
        out += entry->isDefault ? " default=\"true\"/>\n" : " default=\"false\"/>\n";
    }
    out += "</xui>\n";
    return out;
}

bool kelPlayerList::save(const std::u16string& folder, const kelPlayerFileHeader& header) const {
    return plat::saveFile(kelSavePath(folder, kFileName), format(header));
}

kelPlayerOnList& kelPlayerList::add(const std::u16string& name, const std::u16string& file, std::int32_t gender) {
    entries_.push_back(makeEntry(name, file, gender));
    makeDefault(entries_.size() - 1);
    return *entries_.back();
}

void kelPlayerList::makeDefault(std::size_t index) {
    for (std::size_t i = 0; i < entries_.size(); ++i) entries_[i]->isDefault = i == index;
}

kelPlayerFileContents kelPlayerList::choose(std::size_t index, const std::u16string& folder,
                                            const kelPlayerFileHeader& header) {
    const kelPlayerOnList* entry = at(index);
    if (!entry) return {};
    kelPlayerFileContents contents = kelPlayerFile::load(kelSavePath(folder, entry->file));
    if (!contents.profile) {
        std::fprintf(stderr, "Could not read the player file %s\n", diskPath(folder, entry->file).c_str());
        return contents;
    }
    makeDefault(index);
    save(folder, header);
    return contents;
}

bool kelPlayerList::remove(std::size_t index, const std::u16string& folder, const kelPlayerFileHeader& header) {
    if (!at(index)) return false;
    const std::string path = diskPath(folder, entries_[index]->file);
    // A file already gone is as good as deleted.
    const int error = std::remove(path.c_str()) == 0 ? 0 : errno;
    if (error != 0 && error != ENOENT) {
        std::fprintf(stderr, "Could not delete the player file %s: %s\n", path.c_str(), std::strerror(error));
        return false;
    }
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    save(folder, header);
    return true;
}

std::int32_t kelPlayerList::find(std::u16string_view name) const {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i]->name == name) return static_cast<std::int32_t>(i);
    return -1;
}

std::int32_t kelPlayerList::defaultIndex() const {
    for (std::size_t i = entries_.size(); i-- > 0;)
        if (entries_[i]->isDefault) return static_cast<std::int32_t>(i);
    return -1;
}

}  // namespace kel
