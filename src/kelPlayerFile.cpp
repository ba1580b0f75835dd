#include "src/kelPlayerFile.h"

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

constexpr std::u16string_view kStdPrefix = u"std";

// Writes the file's text piece by piece; every value goes through the encoder.
class Writer {
public:
    void raw(std::string_view text) { out_ += text; }
    void value(std::u16string_view text) { kelAppendXmlEntitiesUtf8(out_, text); }
    void attribute(const char16_t* name, std::u16string_view text) {
        out_ += ' ';
        for (const char16_t* c = name; *c; ++c) out_ += static_cast<char>(*c);  // names are ASCII
        out_ += "=\"";
        value(text);
        out_ += '"';
    }
    void openContainer(std::string_view indent, std::u16string_view idPrefix, std::u16string_view id) {
        raw(indent);
        raw("<mir:container id=\"");
        value(idPrefix);
        value(id);
        raw("\">\n");
    }
    void closeContainer(std::string_view indent) {
        raw(indent);
        raw("</mir:container>\n");
    }
    void labels(std::string_view indent, const kelTextList& captions) {
        for (const std::u16string& caption : captions) {
            raw(indent);
            raw("<label caption=\"");
            value(caption);
            raw("\"/>\n");
        }
    }
    // A comment may not hold "--".
    void comment(std::u16string_view text) {
        std::string body;
        kelAppendXmlEntitiesUtf8(body, text);
        for (std::size_t at = body.find("--"); at != std::string::npos; at = body.find("--", at)) body.replace(at, 2, "- ");
        out_ += body;
    }
    void reserve(std::size_t size) { out_.reserve(size); }
    std::string take() { return std::move(out_); }

private:
    std::string out_;
};

void writeProfileElement(Writer& w, const kelPlayerProfile& profile) {
    w.raw("<mir:playerprofile");
    for (const kelProfileAttribute& a : kelPlayerProfile::savedAttributes()) {
        if (!a.written) continue;
        if (std::optional<std::u16string> text = profile.savedValue(a)) w.attribute(a.name, *text);
    }
    w.raw("/>\n");
}

void writePickedLists(Writer& w, const kelPlayerProfile& profile, const kelTextList* findLog, bool unlimited) {
    w.openContainer("", u"", kelPlayerFile::kFindLogIds[unlimited]);
    if (findLog) w.labels("", *findLog);
    w.closeContainer("");
    const kelTextLists& lists = profile.pickedLists(unlimited);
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
    if (!list) return;
    kelTextLists lists;
    for (std::int32_t i = 0; i < list->childCount(); ++i) {
        const xuiContainer* puzzle = xuiContainer::fromNode(list->childAt(i));
        if (!puzzle) continue;
        std::u16string key = puzzle->getId();
        if (key.compare(0, kStdPrefix.size(), kStdPrefix) == 0) key.erase(0, kStdPrefix.size());
        if (!key.empty()) lists[key] = kelPlayerProfile::labelCaptions(puzzle);
    }
    file.profile->replaceStdLists(unlimited, lists);
}

std::u16string fileNameOf(const std::u16string& path) {
    const std::size_t cut = path.find_last_of(u"/\\");
    return cut == std::u16string::npos ? path : path.substr(cut + 1);
}

template <class Load>
kelPlayerFileContents loadWith(Load&& load, const std::u16string& fileName) {
    // No string table: what the player typed comes back as typed.
    xuiXMLParser parser;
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
    file.profile = dynamic_cast<kelMirelunePlayerProfile*>(
        xuiNodeSearchTraversal::findFirstOfTypeSafe(file.document.get(), kelNodeType::MirelunePlayerProfile));
    for (bool unlimited : {false, true})
        if (const xuiContainer* log = containerById(file.document.get(), kelPlayerFile::kFindLogIds[unlimited]))
            file.findLogs[unlimited] = kelPlayerProfile::labelCaptions(log);
    if (!file.profile) return file;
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
        for (const std::u16string& text : list) size += kPerLine + text.size() + text.size() / 4;
    };
    for (bool unlimited : {false, true}) {
        if (findLogs[unlimited]) add(*findLogs[unlimited]);
        for (const auto& [key, list] : profile.pickedLists(unlimited)) add(list);
        for (const auto& [key, list] : profile.stdLists(unlimited)) add(list);
    }
    return size;
}

}  // namespace

void kelPlayerFile::foldRunningGame(kelPlayerProfile& p, const kelRunningGame& game) {
    const bool unlimited = p.playingUnlimited;
    if (!game.creatingPlayer && game.search) {
        const kelRunningGame::SearchScene& s = *game.search;
        if (unlimited) {
            p.pickedobjectsunlimited -= s.completeSetsShowingAnimation;
        } else {
            p.objects -= s.completeSetsShowingAnimation;
            p.pickedobjectslevels += s.completeSetsShowingAnimation;
            p.perfectsearch = s.perfectSearches;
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
    writePickedLists(w, profile, findLogs[0], false);
    writePickedLists(w, profile, findLogs[1], true);
    writeStdLists(w, profile, false);
    writeStdLists(w, profile, true);
    w.raw("</xui>\n");
    return w.take();
}

bool kelPlayerFile::save(kelPlayerProfile& profile, const std::u16string& path, const kelPlayerFileHeader& header,
                         const kelFindLogs& findLogs) {
    profile.prepareForSaving();
    return plat::saveFile(path, format(profile, header, findLogs));
}

kelPlayerFileContents kelPlayerFile::load(const std::u16string& path) {
    return loadWith([&](xuiXMLParser& parser) { return parser.loadDocument(path); }, fileNameOf(path));
}

kelPlayerFileContents kelPlayerFile::loadFromMemory(const void* data, std::size_t size,
                                                    const std::u16string& fileName) {
    return loadWith([&](xuiXMLParser& parser) { return parser.loadDocumentFromMemory(data, size); }, fileName);
}

}  // namespace kel
