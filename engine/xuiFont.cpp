/*
 * Answers measuring, kerning and glyph placement from a font's glyph and pair tables, and fills
 * those tables from font documents. Lookups go through flat copies of the two maps, which are
 * rebuilt on the first lookup after addCharInfo, addKerning or takeTables has marked them stale. A
 * document passes through an xmlParser handler that collects fonts and records and joins them by
 * id when the root element closes. readDocument then merges a chain of such documents into a
 * separate font, and takeTables moves that into the live one. The reading may run on another
 * thread, while the live font changes only in the thread that calls finishLoading.
 */
#include "engine/xuiFont.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/nblPath.h"
#include "engine/xmlParser.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiRenderContext.h"
#include "engine/xuiTexture.h"

namespace kel {

xuiCharInfo::xuiCharInfo() : xuiNode(xuiNodeType::CharInfo) {}

xuiKern::xuiKern() : xuiNode(xuiNodeType::Kern) {}

xuiFont::xuiFont() : xuiResource(xuiNodeType::Font) {}

xuiFont::~xuiFont() { texture_ = nullptr; }

std::int32_t xuiFont::textureHeight() const { return texture_ ? texture_->height() : 0; }

namespace {

constexpr std::size_t kFirstGlyphs = 256;
constexpr std::size_t kFirstPairs = 128;

// Both UTF-16 units fit side by side, so two different pairs cannot share a key: 0x0416 with
// 0x0041 gives 0x04160041.
std::uint32_t pairKey(char16_t first, char16_t second) { return std::uint32_t(first) << 16 | second; }

}  // namespace

// Const for its callers, yet it writes the mutable tables, so the first lookup after a change must
// not run beside another lookup on the same font. firstGlyphs_ holds pointers into the nodes of
// glyphs_; these stay good while records are added, but not when the map is replaced.
void xuiFont::buildIndex() const {
    firstGlyphs_.assign(kFirstGlyphs, nullptr);
    for (const auto& [c, info] : glyphs_)
        if (c < kFirstGlyphs) firstGlyphs_[c] = &info;
    firstPairs_.clear();
    pairSpacing_.clear();
    for (const auto& [pair, kern] : kerns_) {
        if (pair.size() != 2) continue;
        if (pair[0] < kFirstPairs && pair[1] < kFirstPairs) {
            if (firstPairs_.empty()) firstPairs_.assign(kFirstPairs * kFirstPairs, 0.0f);
            // One row of 128 floats per first character: 'A' (65) with 'V' (86) lands at 65 * 128
            // + 86 = 8406. A pair without a record keeps the 0 from the assign, which reads as no
            // kerning.
            firstPairs_[pair[0] * kFirstPairs + pair[1]] = kern.spacing;
        } else {
            pairSpacing_.emplace(pairKey(pair[0], pair[1]), kern.spacing);
        }
    }
    indexed_ = true;
}

const xuiCharInfo* xuiFont::findCharInfo(char16_t c) const {
    if (!indexed_) buildIndex();
    // A null entry here already means the font lacks the character, so the map is searched only
    // from 256 up.
    if (c < kFirstGlyphs) return firstGlyphs_[c];
    auto it = glyphs_.find(static_cast<std::uint16_t>(c));
    return it == glyphs_.end() ? nullptr : &it->second;
}

bool xuiFont::glyphPlace(char16_t c, std::int32_t y, std::int32_t vmode, xuiRect& source, std::int32_t& top) const {
    // The blank is refused before the lookup, so a record entered for it is not drawn, though
    // charXAdjust still uses its xadj.
    if (!texture_ || c == u' ') return false;
    const xuiCharInfo* info = findCharInfo(c);
    if (!info) return false;
    const std::int32_t h = texture_->height();
    switch (vmode) {
    case 0: top = y - h; break;
    // The baseline counts up from the bottom of the texture: with y 100, baseline 4 and height 16
    // the top is 88, the bottom 104, and the baseline falls on 100.
    case 1: top = y + baseline_ - h; break;
    // The cast cuts toward zero, so an odd height rounds differently on either side of 0: height
    // 15 gives top 92 for y 100 (from 92.5), but -7 for y 0 (from -7.5).
    case 2: top = static_cast<std::int32_t>(static_cast<double>(y) - static_cast<double>(h) / 2.0); break;
    default: top = y; break;
    }
    source = xuiRect(info->offset, 0, info->width, h);
    return true;
}

void xuiFont::drawChar(xuiRenderContext& context, char16_t c, std::int32_t x, std::int32_t y, std::int32_t vmode) {
    xuiRect source;
    std::int32_t top = 0;
    if (glyphPlace(c, y, vmode, source, top)) context.blit(source, texture_, x, top);
}

std::int32_t xuiFont::charXAdjust(char16_t c) const {
    const xuiCharInfo* info = findCharInfo(c);
    return info ? info->xadj : 0;
}

void xuiFont::measureChar(char16_t c, std::int32_t& width, std::int32_t& height, bool applySpacing) const {
    if (!texture_) return;
    const float factor = applySpacing ? spacing_ : 1.0f;
    // Space width comes from the font's own metric, not from a glyph record. The height is left
    // alone, so a caller must set it beforehand if a text may hold blanks alone.
    if (c == u' ') {
        width = static_cast<std::int32_t>(static_cast<float>(spaceWidth_) * factor);
        return;
    }
    if (const xuiCharInfo* info = findCharInfo(c)) {
        // The scaled width loses its fraction for every character separately: width 7 at spacing
        // 1.5 gives 10, so two of them advance 20 and not 21.
        width = static_cast<std::int32_t>(static_cast<float>(info->width) * factor);
        height = texture_->height();
    }
}

// Gives the same width as measureChar, but answers 0 for an unknown character where measureChar
// leaves the caller's value standing.
std::int32_t xuiFont::charAdvance(char16_t c, bool applySpacing) const {
    if (!texture_) return 0;
    const float factor = applySpacing ? spacing_ : 1.0f;
    if (c == u' ') return static_cast<std::int32_t>(static_cast<float>(spaceWidth_) * factor);
    const xuiCharInfo* info = findCharInfo(c);
    return info ? static_cast<std::int32_t>(static_cast<float>(info->width) * factor) : 0;
}

std::int32_t xuiFont::charWidth(char16_t c) const {
    if (!texture_) return 0;
    const xuiCharInfo* info = findCharInfo(c);
    return info ? info->offset : 0;
}

float xuiFont::kerning(char16_t first, char16_t second) const {
    if (!texture_) return 0.0f;
    if (!indexed_) buildIndex();
    // Must split the pairs exactly as buildIndex does. One character of 128 or more is enough to
    // send a pair to the hash table, and a pair looked up on the wrong side would seem to have no
    // kerning.
    if (first < kFirstPairs && second < kFirstPairs)
        return firstPairs_.empty() ? 0.0f : firstPairs_[first * kFirstPairs + second];
    if (pairSpacing_.empty()) return 0.0f;
    auto it = pairSpacing_.find(pairKey(first, second));
    return it == pairSpacing_.end() ? 0.0f : it->second;
}

void xuiFont::addCharInfo(const xuiCharInfo& info) {
    // emplace leaves an existing record in place. The index goes stale and the revision moves on
    // even then, which costs a rebuild but changes no result.
    glyphs_.emplace(info.character, info);
    indexed_ = false;
    ++revision_;
}

void xuiFont::addKerning(const xuiKern& kern) {
    // The key is exactly two units long, the length buildIndex requires before it reads pair[0]
    // and pair[1].
    kerns_.emplace(std::u16string{static_cast<char16_t>(kern.first), static_cast<char16_t>(kern.second)}, kern);
    indexed_ = false;
    ++revision_;
}

namespace {

// Reads a font document with the toolkit's rules for the elements a font
// document holds: only nodes that the toolkit's loader would place in the
// tree count, references by id resolve after the whole file is read, and the
// first font in document order is the one taken.
class FontDocumentReader : public xmlParser {
public:
    struct FontData {
        std::int32_t spaceWidth = 0;
        std::int32_t baseline = 0;
        float spacing = 1.0f;
        std::unique_ptr<xuiFont> tables;  // glyph and kerning records
        bool reachable = false;
        bool chained = false;  // it names another font document by "uri"
        std::u16string uri;
    };

    // ids_ and resolveRecords refer to these by position, so entries may be appended during the
    // parse but not removed or reordered.
    std::vector<FontData> fonts;
    bool rootSeen = false;
    bool rootClosed = false;

    // Pushes exactly one frame on every path, because endElement pops one without looking at the
    // name.
    void startElement(std::u16string_view name, const xmlAttributeList& attributes) override {
        Frame frame;
        const bool atRoot = frames_.empty();
        if (atRoot) {
            // Only a document element "xui" gives a tree.
            rootSeen = name == u"xui";
            frame.kind = rootSeen ? Kind::Group : Kind::None;
            frame.reachable = rootSeen;
            frames_.push_back(frame);
            return;
        }
        const Kind kind = kindOf(name);
        if (kind == Kind::None) {
            // The frame keeps kind None, which enclosingParent steps over, so a font inside an
            // unknown element under "xui" still counts as the root's child.
            frames_.push_back(frame);  // no node: its children go to the enclosing parent
            return;
        }
        const Frame* parent = enclosingParent();
        bool reachable = parent && parent->reachable;
        // A container takes controls and containers only. A font directly inside one is therefore
        // unreachable, and so is a group there together with whatever the group holds.
        if (reachable && parent->kind == Kind::Container) reachable = kind == Kind::Control || kind == Kind::Container;
        frame.kind = kind;
        frame.reachable = reachable;
        frames_.push_back(frame);

        // Stays -1 for an element that is not a font. Its id is entered all the same, so a later
        // button with a font's id takes the id over and the records naming it are dropped.
        std::int32_t fontIndex = -1;
        if (name == u"font") {
            fontIndex = static_cast<std::int32_t>(fonts.size());
            FontData data;
            data.reachable = reachable;
            data.baseline = crtWtoi(xmlGetAttributeView(u"", attributes, u"baseline"));
            data.spacing = static_cast<float>(crtWtof(xmlGetAttributeView(u"1", attributes, u"spacing")));
            data.spaceWidth = crtWtoi(xmlGetAttributeView(u"0", attributes, u"spacewidth"));
            data.tables = std::make_unique<xuiFont>();
            data.chained = attributes.hasAttribute(u"uri");
            data.uri = xmlGetAttribute(u"", attributes, u"uri");
            fonts.push_back(std::move(data));
        } else if (reachable && (name == u"charinfo" || name == u"kerninfo")) {
            // Records are kept for later because a glyph may come before the font it names.
            // Records outside the reachable tree are left out here, whereas fonts are stored
            // either way and firstFont skips the unreachable ones.
            records_.push_back(readRecord(name == u"kerninfo", attributes));
        }
        const std::u16string_view id = xmlGetAttributeView(u"", attributes, u"id");
        if (!id.empty()) {
            auto it = ids_.find(id);
            if (it == ids_.end()) ids_.emplace(std::u16string(id), fontIndex);
            else it->second = fontIndex;
        }
    }

    void endElement(std::u16string_view) override {
        if (frames_.empty()) return;
        frames_.pop_back();
        if (frames_.empty() && rootSeen) {
            rootClosed = true;
            // By now every id in the document has been seen, so the last element to claim an id
            // decides which font its records join.
            resolveRecords();
        }
    }

    // The first font that the tree holds, or null.
    FontData* firstFont() {
        // A root that did not close left its records unresolved, so no font is offered from such a
        // document.
        if (!rootClosed) return nullptr;
        for (FontData& f : fonts)
            if (f.reachable) return &f;
        return nullptr;
    }

private:
    enum class Kind { None, Group, Container, Control, Other };
    struct Frame {
        Kind kind = Kind::None;
        bool reachable = false;
    };
    // A glyph or kerning record, read at once; the font it names is looked
    // up by id once the whole file is in.
    struct Record {
        bool kern;
        std::uint32_t fontName;   // into fontNames_
        std::uint16_t first = 0;  // the glyph's character, or the pair's first
        std::uint16_t second = 0;
        std::int32_t offset = 0;
        std::int32_t width = 0;
        std::int32_t xadj = 0;
        float spacing = 0.0f;
    };

    static Kind kindOf(std::u16string_view name) {
        // The toolkit's elements; a prefixed name has no factory here.
        static const std::u16string_view controls[] = {u"button", u"checkbox", u"frame", u"image",
                                                       u"label",  u"slider",   u"use",   u"cursor"};
        static const std::u16string_view others[] = {u"cursorshape", u"kerninfo",    u"charinfo", u"audiostream",
                                                     u"font",        u"musicplayer", u"musictrack", u"sfx",
                                                     u"texture"};
        if (name == u"group" || name == u"xui") return Kind::Group;
        if (name == u"container") return Kind::Container;
        for (auto c : controls)
            if (name == c) return Kind::Control;
        for (auto o : others)
            if (name == o) return Kind::Other;
        return Kind::None;
    }

    // Searches from the innermost open element outwards and passes over controls and other
    // elements. A charinfo nested in a font thus takes its reachability from the group around that
    // font.
    const Frame* enclosingParent() const {
        for (auto it = frames_.rbegin(); it != frames_.rend(); ++it)
            if (it->kind == Kind::Group || it->kind == Kind::Container) return &*it;
        return nullptr;
    }

    static std::uint16_t firstChar(std::u16string_view value) {
        // Takes the first UTF-16 unit alone; a character outside the 16-bit range would give its
        // leading surrogate. An empty value gives 0, not the 32 a new record starts with.
        return value.empty() ? 0 : static_cast<std::uint16_t>(value[0]);
    }

    Record readRecord(bool kern, const xmlAttributeList& a) {
        Record r{kern, nameIndex(xmlGetAttributeView(u"", a, u"font"))};
        if (kern) {
            r.first = firstChar(xmlGetAttributeView(u"", a, u"char1"));
            r.second = firstChar(xmlGetAttributeView(u"", a, u"char2"));
            r.spacing = static_cast<float>(crtWtof(xmlGetAttributeView(u"", a, u"spacing")));
        } else {
            r.first = firstChar(xmlGetAttributeView(u"", a, u"char"));
            r.offset = crtWtoi(xmlGetAttributeView(u"", a, u"offset"));
            r.width = crtWtoi(xmlGetAttributeView(u"", a, u"width"));
            r.xadj = crtWtoi(xmlGetAttributeView(u"", a, u"xadj"));
        }
        return r;
    }

    // Records name their font by a handful of ids: each kept once.
    std::uint32_t nameIndex(std::u16string_view id) {
        for (std::uint32_t i = 0; i < fontNames_.size(); ++i)
            if (fontNames_[i] == id) return i;
        fontNames_.emplace_back(id);
        return static_cast<std::uint32_t>(fontNames_.size() - 1);
    }

    void resolveRecords() {
        // Ids are looked up once per distinct name, not once per record. -1 covers both an unknown
        // id and an id held by something other than a font.
        std::vector<std::int32_t> fontOf(fontNames_.size(), -1);
        for (std::size_t i = 0; i < fontNames_.size(); ++i) {
            auto it = ids_.find(fontNames_[i]);
            if (it != ids_.end()) fontOf[i] = it->second;
        }
        // Document order matters: addCharInfo and addKerning keep the first record for a key, so
        // the earlier of two duplicates wins.
        for (const Record& r : records_) {
            const std::int32_t font = fontOf[r.fontName];
            if (font < 0) continue;
            xuiFont& target = *fonts[static_cast<std::size_t>(font)].tables;
            if (r.kern) {
                xuiKern k;
                k.first = r.first;
                k.second = r.second;
                k.spacing = r.spacing;
                target.addKerning(k);
            } else {
                xuiCharInfo c;
                c.character = r.first;
                c.offset = r.offset;
                c.width = r.width;
                c.xadj = r.xadj;
                target.addCharInfo(c);
            }
        }
    }

    std::vector<Frame> frames_;
    std::vector<Record> records_;
    std::vector<std::u16string> fontNames_;
    // std::less<> lets find take a string view, so a lookup builds no string.
    std::map<std::u16string, std::int32_t, std::less<>> ids_;  // later ids replace earlier; -1: not a font
};

// Font documents may name further ones; a chain longer than this, or one
// that comes back to a document it has read, ends there.
constexpr std::size_t kMaxFontChain = 16;

// Documents named in different letter case or with either separator are the same.
std::u16string chainKey(std::u16string_view path) {
    // The key serves for comparison alone; the file is opened under the path as written. Only A to
    // Z are folded, so UI\Main.xml and ui/main.xml match, but accented letters in different case
    // do not.
    std::u16string key(path);
    for (char16_t& c : key) {
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + (u'a' - u'A'));
        else if (c == u'\\') c = u'/';
    }
    return key;
}

}  // namespace

bool xuiFont::loadFromDocument(const std::u16string& path) {
    std::unique_ptr<xuiFont> loaded = readDocument(path);
    if (!loaded) return false;
    takeTables(*loaded);
    return true;
}

void xuiFont::startLoadingFromDocument(const std::u16string& path) {
    // Takes over the result of an earlier reading before a new one starts, so two never overlap on
    // one font. An exception from the earlier reading leaves through here, and the new one is then
    // not started.
    finishLoading();
    // The reading touches nothing but its own font and the archive's positioned reads.
    loading_ = std::async(std::launch::async, [path] { return readDocument(path); });
}

bool xuiFont::finishLoading() {
    if (!loading_.valid()) return false;
    // Blocks until the reading ends and leaves loading_ invalid, so a second call returns false at
    // once.
    std::unique_ptr<xuiFont> loaded = loading_.get();  // what the reading raised is raised here
    if (!loaded) return false;
    takeTables(*loaded);
    return true;
}

// Static, and builds its result in a font of its own, which is what lets startLoadingFromDocument
// run it on another thread while the live font is in use.
std::unique_ptr<xuiFont> xuiFont::readDocument(const std::u16string& path) {
    if (path.empty()) return nullptr;
    // The first font of each document in the chain, read in turn while it
    // names the next document by "uri".
    std::vector<FontDocumentReader::FontData> chain;
    std::vector<std::u16string> visited;
    for (std::u16string next = path; chain.size() < kMaxFontChain;) {
        const std::u16string key = chainKey(next);
        if (std::find(visited.begin(), visited.end(), key) != visited.end()) break;
        visited.push_back(key);
        FontDocumentReader reader;
        // A failure further down the chain only ends it: the documents read so far are kept, and
        // the last good one supplies the metrics.
        if (!xmlParseFile(next, &reader, 0)) break;
        FontDocumentReader::FontData* loaded = reader.firstFont();
        if (!loaded) break;
        // Moved out because the reader, and the fonts it holds, end with this round of the loop.
        chain.push_back(std::move(*loaded));
        if (!chain.back().chained) break;
        next = chain.back().uri;
    }
    if (chain.empty()) return nullptr;
    // As a font element that names a document: the named font's metrics
    // and tables replace its own, then its own records join where that left
    // a character or pair free. The deepest font that loaded gives the metrics.
    FontDocumentReader::FontData& deepest = chain.back();
    std::unique_ptr<xuiFont> font = std::move(deepest.tables);
    font->spaceWidth_ = deepest.spaceWidth;
    font->baseline_ = deepest.baseline;
    font->spacing_ = deepest.spacing;
    // Starts at the entry before the deepest, whose tables were moved away above. With documents
    // A, B, C, where A names B and B names C, i runs 1, 0; insert keeps existing keys, so C wins
    // over B and B over A.
    for (std::size_t i = chain.size() - 1; i-- > 0;) {
        font->glyphs_.insert(chain[i].tables->glyphs_.begin(), chain[i].tables->glyphs_.end());
        font->kerns_.insert(chain[i].tables->kerns_.begin(), chain[i].tables->kerns_.end());
    }
    return font;
}

void xuiFont::takeTables(xuiFont& loaded) {
    spaceWidth_ = loaded.spaceWidth_;
    baseline_ = loaded.baseline_;
    spacing_ = loaded.spacing_;
    glyphs_ = std::move(loaded.glyphs_);
    kerns_ = std::move(loaded.kerns_);
    // Required for more than freshness: firstGlyphs_ still points at records that the move
    // assignment has just destroyed.
    indexed_ = false;
    ++revision_;
}

xuiFont* xuiFindFirstFont(xuiNode* root) {
    // The cast gives null when the search finds nothing, and also when the node found has the font
    // type but is not an xuiFont.
    return dynamic_cast<xuiFont*>(xuiNodeSearchTraversal::findFirstOfType(root, xuiNodeType::Font));
}

}  // namespace kel
