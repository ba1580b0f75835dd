/*
 * Runs the real application on an archive put together for one test and plays it through its event
 * path. The sample archive is read once into a shared map; each kit copies that map, edits the
 * copy, and mounts the result from its scratch folder. The application reads time from `ticks_`,
 * which moves only in `advance`, so nothing timed by that clock progresses between calls. Lookups
 * walk the live node tree, and presses by id or by value end in `pressNode`, which sends pointer
 * events and runs one frame.
 */
#include "tests/support/GameKit.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/Utf.h"
#include "engine/gfvfs.h"
#include "engine/xuiButton.h"
#include "engine/xuiContainer.h"
#include "engine/xuiGroup.h"
#include "engine/xuiLabel.h"
#include "src/kelAllButton.h"
#include "src/kelLeaveDialog.h"
#include "tests/support/PointerEvents.h"

namespace fs = std::filesystem;

namespace kel::test {

namespace {

fs::path sampleArchivePath() { return fs::path(binDir()) / "data" / "Mirelune.z"; }

// The sample archive's entries, read once per test program.
const std::map<std::u16string, Bytes>& sampleEntries() {
    // The result is kept for the whole process, an empty one too: an archive built after the first
    // call is not seen.
    static const std::map<std::u16string, Bytes> entries = [] {
        std::map<std::u16string, Bytes> out;
        if (!fs::exists(sampleArchivePath())) return out;
        gfvfsMountArchive(u"sample", sampleArchivePath().u16string());
        for (const auto& [name, entry] : gfvfsMountTable.mounts.at(u"sample")->entryIndex) {
            // The handle closes at the end of each pass, before the unmount below, and the bytes
            // are copied out, so the map does not depend on the mount.
            gfvfsHandlePtr h(gfvfsOpen((u"sample:" + name).c_str(), u"rb"));
            auto* p = static_cast<const unsigned char*>(gfvfsGetData(h.get()));
            out[name] = p ? Bytes(p, p + gfvfsGetSize(h.get())) : Bytes();
        }
        gfvfsUnmount(u"sample");
        return out;
    }();
    return entries;
}

// Folds A to Z only; other letters keep their case. Lookups by this key rely on the archive index
// holding lower-case names.
std::u16string lower(std::u16string_view name) {
    std::u16string out(name);
    for (char16_t& c : out)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return out;
}

// Depth first, a node before its children and children in index order, so the first match in that
// order wins.
template <class Match>
xuiNode* findWhere(xuiNode* node, const Match& match) {
    if (!node) return nullptr;
    if (match(node)) return node;
    if (xuiGroup* group = xuiGroup::fromNode(node)) {
        for (std::int32_t i = 0; i < group->childCount(); ++i)
            if (xuiNode* found = findWhere(group->childAt(i), match)) return found;
    } else if (xuiContainer* container = xuiContainer::fromNode(node)) {
        for (std::int32_t i = 0; i < container->childCount(); ++i)
            if (xuiNode* found = findWhere(container->childAt(i), match)) return found;
    }
    return nullptr;
}

xuiNode* findIn(xuiNode* node, std::u16string_view id) {
    return findWhere(node, [&](xuiNode* n) { return n->getId() == id; });
}

// Whether the node and every group above it draws.
bool drawn(const xuiNode* node) {
    // A node whose own flag is set still counts as hidden when a parent's is not.
    for (; node; node = node->getParent())
        if (!node->hasFlags(xuiNodeFlags::Render)) return false;
    return true;
}

}  // namespace

bool GameKit::sampleDataBuilt() { return !sampleEntries().empty(); }

std::string GameKit::sampleEntry(std::u16string_view name) {
    auto it = sampleEntries().find(lower(name));
    return it == sampleEntries().end() ? std::string() : std::string(it->second.begin(), it->second.end());
}

GameKit::GameKit(Setup setup) {
    clearMounts();
    std::map<std::u16string, mirpack::Entry> chosen;
    if (setup.sampleData) {
        for (const auto& [name, bytes] : sampleEntries()) chosen[name] = mirpack::Entry{name, bytes, false};
    }
    // Removals come before additions, so a name in both lists ends up in the archive. Among added
    // entries whose names differ only in case, the last wins.
    for (const std::u16string& name : setup.removed) chosen.erase(lower(name));
    // `std::move` is only a cast here; the key is computed before the assignment empties the
    // entry's name.
    for (mirpack::Entry& entry : setup.entries) chosen[lower(entry.name)] = std::move(entry);
    std::vector<mirpack::Entry> entries;
    for (auto& [name, entry] : chosen) entries.push_back(std::move(entry));
    mountTestArchive(entries, dir_.path() / "Mirelune.z");

    home_ = setup.dataHome.empty() ? dir_.path() / "share" : setup.dataHome;
    dataHome_.emplace("XDG_DATA_HOME", home_.string().c_str());
    app.options.gameFolder = u"Mirelune";
    app.fixedSeed = setup.seed;
    ticks_ = setup.startTicks;
    // The callback holds this kit's address, which stays valid because kits cannot be copied or
    // moved.
    app.tickSource = [this] { return ticks_; };
}

GameKit::~GameKit() {
    // Must run in the body: members are destroyed in reverse order, so `app` would outlive the
    // clock, the data home setting and the scratch folder.
    app.shutdown();
    clearMounts();
}

void GameKit::advance(int frames, std::uint32_t ms) {
    for (int i = 0; i < frames; ++i) {
        // The clock moves before the tick: from 1000 with the defaults, the first frame reads
        // 1033.
        ticks_ += ms;
        app.tick();
    }
}

xuiNode* GameKit::find(std::u16string_view id) const { return findIn(const_cast<xuiDocument*>(&app.root), id); }

bool GameKit::press(std::u16string_view id) { return pressNode(find(id)); }

// Visibility is part of the match, so a hidden button with the same value does not end the search.
// `press` makes no such check.
bool GameKit::pressButton(std::u16string_view value) {
    return pressNode(findWhere(&app.root, [&](xuiNode* n) {
        auto* button = dynamic_cast<kelAllButton*>(n);
        return button && button->value == value && drawn(button);
    }));
}

void GameKit::type(std::string_view text) {
    for (char c : text) {
        // One key-down per byte with no key-up; all are sent before the single frame.
        xuiEvent e;
        e.type = xuiEventType::KeyDown;
        e.key.state = 1;
        e.key.sym = static_cast<unsigned char>(c);
        e.key.character = static_cast<std::uint8_t>(c);
        app.dispatchEvent(e);
    }
    advance();
}

bool GameKit::pressNode(xuiNode* node) {
    // This check is what makes the cast to a control below valid.
    if (!node || !node->builtAs(xuiNode::BuiltControl)) return false;
    xuiRect r = static_cast<xuiControl*>(node)->getRect(true);
    const int x = r.x + r.w / 2, y = r.y + r.h / 2;
    // The pointer comes over it first, as a player's would: a button is
    // pushed from its hover. The first move may only be taken by the button
    // the pointer left.
    app.dispatchEvent(motion(x, y));
    app.dispatchEvent(motion(x, y));
    app.dispatchEvent(down(x, y));
    app.dispatchEvent(up(x, y));
    advance();
    // True means the events were sent, not that the control reacted.
    return true;
}

std::u16string GameKit::caption(std::u16string_view id) const {
    xuiNode* node = find(id);
    if (auto* label = dynamic_cast<xuiLabel*>(node)) return label->getText();
    if (auto* button = dynamic_cast<xuiButton*>(node)) return button->getCaption();
    return {};
}

std::int32_t GameKit::dialogState(const kelLeaveDialog* dialog) { return dialog ? dialog->state : -1; }

std::string GameKit::savedFile(const std::string& name) const {
    // A missing file reads as an empty string, just like an empty one.
    std::ifstream in(saveFolder() / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

fs::path GameKit::saveFolder() const {
    return home_ / toUtf8(kelOptions::safeFolderName(app.options.company)) / toUtf8(app.options.gameFolder);
}

}  // namespace kel::test
