/*
 * Turns a player profile into XML text and back. save prepares the profile and writes what format
 * builds: the profile element, then the picked lists and the puzzle lists, each for the normal and
 * the unlimited game. Loading parses the text into a document, finds the profile node in it and
 * refills its puzzle lists from containers looked up by id. format sees no running game, so
 * foldRunningGame has to bring its progress into the profile beforehand.
 */
#include "src/kelPlayerFile.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "engine/Exception.h"
#include "engine/Utf.h"
#include "engine/xuiContainer.h"
#include "engine/xuiLabel.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiXMLParser.h"
#include "engine/xuicmnXMLExtension.h"
#include "platform/system/SaveFile.h"
#include "src/kelEncodeXmlEntities.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

namespace {

// Put before a puzzle's key on writing and cut off again on reading, so both directions must use
// the same prefix.
constexpr std::u16string_view kStdPrefix = u"std";

// Copies text at p; answers the end of the copy.
char* copy(char* p, std::string_view text) {
    // Makes no check of its own: put has to have made enough room at p.
    std::memcpy(p, text.data(), text.size());
    return p + text.size();
}

// Writes the file's text piece by piece; every value goes through the encoder.
// The text is written into room made ahead: a line is copied in one go.
class Writer {
public:
    void raw(std::string_view text) {
        put(text.size(), [&](char* p) { return copy(p, text); });
    }
    void attribute(const char16_t* name, std::u16string_view text) {
        const std::u16string_view n(name);
        // The 3 covers the space, the equals sign and the opening quote, the 1 the closing quote.
        // Changing the markup written below means changing this sum, or the text may run past its
        // room.
        put(n.size() + 3 + kelXmlEntitiesUtf8Room(text.size()) + 1, [&](char* p) {
            *p++ = ' ';
            for (char16_t c : n) *p++ = static_cast<char>(c);  // names are ASCII
            p = copy(p, "=\"");
            p = kelPutXmlEntitiesUtf8(p, text);
            *p++ = '"';
            return p;
        });
    }
    void openContainer(std::string_view indent, std::u16string_view idPrefix, std::u16string_view id) {
        // The 3 is for the closing quote, the bracket and the line break.
        put(indent.size() + kOpenMarkup.size() + kelXmlEntitiesUtf8Room(idPrefix.size() + id.size()) + 3, [&](char* p) {
            p = copy(copy(p, indent), kOpenMarkup);
            p = kelPutXmlEntitiesUtf8(kelPutXmlEntitiesUtf8(p, idPrefix), id);
            return copy(p, "\">\n");
        });
    }
    void closeContainer(std::string_view indent) {
        put(indent.size() + kCloseMarkup.size(), [&](char* p) { return copy(copy(p, indent), kCloseMarkup); });
    }
    void labels(std::string_view indent, const kelTextList& captions) {
        for (const std::u16string& caption : captions) {
            // The 4 is for the quote, the slash, the bracket and the line break.
            put(indent.size() + kLabelMarkup.size() + kelXmlEntitiesUtf8Room(caption.size()) + 4, [&](char* p) {
                p = copy(copy(p, indent), kLabelMarkup);
                p = kelPutXmlEntitiesUtf8(p, caption);
                return copy(p, "\"/>\n");
            });
        }
    }
    // A comment may not hold "--".
    void comment(std::u16string_view text) {
        std::string body;
        kelAppendXmlEntitiesUtf8(body, text);
        // The search resumes at the same spot, so longer runs are broken up too: "a---b" becomes
        // "a- -b". It works on the encoded text, as that is what ends up in the file.
        for (std::size_t at = body.find("--"); at != std::string::npos; at = body.find("--", at)) body.replace(at, 2, "- ");
        raw(body);
    }
    // Resizes rather than reserves, because put writes straight into the string's bytes. It does
    // not shrink the string.
    void reserve(std::size_t size) { out_.resize(std::max(out_.size(), size)); }
    std::string take() {
        // Cuts off the unused room behind the text.
        out_.resize(used_);
        used_ = 0;
        return std::move(out_);
    }

private:
    static constexpr std::string_view kOpenMarkup = "<mir:container id=\"";
    static constexpr std::string_view kCloseMarkup = "</mir:container>\n";
    static constexpr std::string_view kLabelMarkup = "<label caption=\"";

    // Room for at most room bytes, then fill(p) writes them at p and answers their end.
    template <class Fill>
    void put(std::size_t room, Fill&& fill) {
        // Doubling keeps regrowth rare, and the second value covers a single large piece: with
        // size 100, 90 used and room 300 the string grows to 390.
        if (out_.size() - used_ < room) out_.resize(std::max(2 * out_.size(), used_ + room));
        // The pointer is taken after the resize, which may move the text. The room is an upper
        // bound, so used_ advances to the end that fill reports.
        used_ = static_cast<std::size_t>(fill(out_.data() + used_) - out_.data());
    }

    std::string out_;  // the text is its first used_ bytes
    std::size_t used_ = 0;
};

void writeProfileElement(Writer& w, const kelPlayerProfile& profile) {
    w.raw("<mir:playerprofile");
    for (const kelProfileAttribute& a : kelPlayerProfile::savedAttributes()) {
        if (!a.written) continue;
        // A value that is absent leaves the attribute out instead of writing it empty.
        if (std::optional<std::u16string> text = profile.savedValue(a)) w.attribute(a.name, *text);
    }
    w.raw("/>\n");
}

// The flag serves as index into the id pairs, 0 for the normal and 1 for the unlimited game. The
// find log's container is written even when there is no log.
void writePickedLists(Writer& w, const kelPlayerProfile& profile, const kelTextList* findLog, bool unlimited) {
    w.openContainer("", u"", kelPlayerFile::kFindLogIds[unlimited]);
    if (findLog) w.labels("", *findLog);
    w.closeContainer("");
    const kelTextLists& lists = profile.pickedLists(unlimited);
    // The completed set decides what is written: a scene in it without a list gives an empty
    // container, and a list whose scene is not in it is left out.
    for (const std::u16string& scene : profile.completedSet(unlimited)) {
        w.openContainer("", u"", scene);
        auto it = lists.find(scene);
        if (it != lists.end()) w.labels("", it->second);
        w.closeContainer("");
    }
}

void writeStdLists(Writer& w, const kelPlayerProfile& profile, bool unlimited) {
    w.openContainer("", u"", kelPlayerFile::kStdListIds[unlimited]);
    for (const auto& [key, list] : profile.stdLists(unlimited)) {
        // A key "7" is stored as "std7"; readStdLists turns it back.
        w.openContainer("\t", kStdPrefix, key);
        w.labels("\t\t", list);
        w.closeContainer("\t");
    }
    w.closeContainer("");
}

xuiContainer* containerById(xuiNode* root, const char16_t* id) {
    return xuiContainer::fromNode(xuiNodeSearchTraversal::findByIdSafe(root, xuiNodeType::Container, id));
}

// Each child container of the side's list is one puzzle, keyed by its id
// without the leading "std".
void readStdLists(kelPlayerFileContents& file, bool unlimited) {
    const xuiContainer* list = containerById(file.document.get(), kelPlayerFile::kStdListIds[unlimited]);
    // A missing list leaves the profile's lists as they are, while an empty one replaces them with
    // nothing.
    if (!list) return;
    kelTextLists lists;
    for (std::int32_t i = 0; i < list->childCount(); ++i) {
        const xuiContainer* puzzle = xuiContainer::fromNode(list->childAt(i));
        if (!puzzle) continue;
        std::u16string key = puzzle->getId();
        // "std12" gives "12", and "12" stays as it is. A bare "std" leaves an empty key and is
        // skipped below. If two puzzles share a key, the later one wins.
        if (key.compare(0, kStdPrefix.size(), kStdPrefix) == 0) key.erase(0, kStdPrefix.size());
        if (!key.empty()) lists[key] = kelPlayerProfile::labelCaptions(puzzle);
    }
    file.profile->replaceStdLists(unlimited, lists);
}

// Accepts both kinds of slash: "saves/a.xml" gives "a.xml", and a path without one comes back
// whole.
std::u16string fileNameOf(const std::u16string& path) {
    const std::size_t cut = path.find_last_of(u"/\\");
    return cut == std::u16string::npos ? path : path.substr(cut + 1);
}

// Shared by both ways of loading; load supplies the document. A failed parse gives empty contents,
// and a document without a profile node gives the document and find logs with a null profile, so
// callers must test the profile.
template <class Load>
kelPlayerFileContents loadWith(Load&& load, const std::u16string& fileName) {
    // No string table: what the player typed comes back as typed.
    xuiXMLParser parser;
    // Both extensions are added before load runs, since the parsing happens inside it.
    parser.addExtension(std::make_unique<xuicmnXMLExtension>());
    parser.addExtension(std::make_unique<kelXMLExtension>());
    kelPlayerFileContents file;
    try {
        file.document = load(parser);
    } catch (const Exception&) {
        // An unknown encoding, say: a file that cannot be read is no error.
        return file;
    }
    if (!file.document) return file;
    // Points into the document's tree, so the profile is valid just as long as the document is
    // kept.
    file.profile = dynamic_cast<kelMirelunePlayerProfile*>(
        xuiNodeSearchTraversal::findFirstOfTypeSafe(file.document.get(), kelNodeType::MirelunePlayerProfile));
    for (bool unlimited : {false, true})
        if (const xuiContainer* log = containerById(file.document.get(), kelPlayerFile::kFindLogIds[unlimited]))
            file.findLogs[unlimited] = kelPlayerProfile::labelCaptions(log);
    if (!file.profile) return file;
    // The name comes from the caller, so a renamed file goes by its present name.
    file.profile->filename = fileName;
    readStdLists(file, false);
    readStdLists(file, true);
    return file;
}

// Room for the text, so that a large profile is written without regrowing it.
std::size_t estimatedSize(const kelPlayerProfile& profile, const kelFindLogs& findLogs) {
    constexpr std::size_t kPerLine = 24;  // the markup of a label line, about
    std::size_t size = 8192;
    auto add = [&](const kelTextList& list) {
        // Adds a quarter for characters that take more than one byte. 100 captions of 20
        // characters count 49 each, 4900 in all; with the fixed part and the final margin that
        // makes 16365. Too low an estimate costs a regrowth in put, not correctness.
        for (const std::u16string& text : list) size += kPerLine + text.size() + text.size() / 4;
    };
    for (bool unlimited : {false, true}) {
        if (findLogs[unlimited]) add(*findLogs[unlimited]);
        for (const auto& [key, list] : profile.pickedLists(unlimited)) add(list);
        for (const auto& [key, list] : profile.stdLists(unlimited)) add(list);
    }
    return size + size / 4;  // a margin, so that the text is not moved as it grows
}

}  // namespace

// Adds to and subtracts from the profile's counts, so folding the same game in twice would count
// its sets twice.
void kelPlayerFile::foldRunningGame(kelPlayerProfile& p, const kelRunningGame& game) {
    const bool unlimited = p.playingUnlimited;
    // While a player is being created the two scenes are left out, but the clock and the final
    // puzzle below are still handled.
    if (!game.creatingPlayer && game.search) {
        const kelRunningGame::SearchScene& s = *game.search;
        if (unlimited) {
            p.pickedobjectsunlimited -= s.completeSetsShowingAnimation;
        } else {
            // Sets whose animation is still running already count as done: with 2 objects left, 8
            // picked and 2 such sets, this gives 0 and 10.
            p.objects -= s.completeSetsShowingAnimation;
            p.pickedobjectslevels += s.completeSetsShowingAnimation;
            p.perfectsearch = s.perfectSearches;
            // Tested after the counts are updated, so a level whose last sets are still animating
            // is saved as having reached its mini game.
            if (p.objects == 0 && s.levelSceneCount * kelPlayerProfile::kWholeScene == p.pickedobjectslevels) {
                p.levelscore = s.levelScore;
                p.minigamescore = 0;
                p.isminigame = true;
            }
        }
        p.storePickedList(s.sceneKey, s.pickedList, unlimited);
    }
    if (!game.creatingPlayer && game.spotDifference) {
        const kelRunningGame::SpotDifference& d = *game.spotDifference;
        p.storeStdList(d.objects, d.levelKey, unlimited);
        p.setStdState(d.levelKey, d.layout, unlimited);
    }
    if (game.clock) {
        const kelRunningGame::Clock& c = *game.clock;
        if (unlimited) {
            p.unlimitedScore(p.unlimitedmode) = c.score;
            p.unlimitedTime(p.unlimitedmode) = c.time;
        } else {
            // Outside a mini game scene this replaces the level score set above. Inside one, the
            // level score stays and the time goes back to the mini game's start.
            if (!c.miniGameScene) p.levelscore = c.score;
            p.leveltime = c.miniGameScene ? p.mglevelstarttime : c.time;
        }
    }
    if (game.quitting && p.isfinalpuzzle) p.isfinaljigsaw = true;
}

std::string kelPlayerFile::format(const kelPlayerProfile& profile, const kelPlayerFileHeader& header,
                                  const kelFindLogs& findLogs) {
    Writer w;
    w.reserve(estimatedSize(profile, findLogs));
    w.raw("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- ");
    w.comment(header.programVersion + u", " + header.productVersion);
    w.raw(" -->\n<xui>\n");
    writeProfileElement(w, profile);
    // The normal game comes first, matching index 0 of findLogs.
    writePickedLists(w, profile, findLogs[0], false);
    writePickedLists(w, profile, findLogs[1], true);
    writeStdLists(w, profile, false);
    writeStdLists(w, profile, true);
    w.raw("</xui>\n");
    return w.take();
}

bool kelPlayerFile::save(kelPlayerProfile& profile, const std::u16string& path, const kelPlayerFileHeader& header,
                         const kelFindLogs& findLogs) {
    // Has to come before format, which takes the profile as const and writes it as it stands.
    profile.prepareForSaving();
    // The result is that of the file write, so the caller learns of a failed save here.
    return plat::saveFile(path, format(profile, header, findLogs));
}

kelPlayerFileContents kelPlayerFile::load(const std::u16string& path) {
    return loadWith([&](xuiXMLParser& parser) { return parser.loadDocument(path); }, fileNameOf(path));
}

kelPlayerFileContents kelPlayerFile::loadFromMemory(const void* data, std::size_t size,
                                                    const std::u16string& fileName) {
    // The name is used as given, with no path cut off.
    return loadWith([&](xuiXMLParser& parser) { return parser.loadDocumentFromMemory(data, size); }, fileName);
}

}  // namespace kel
