/*
 * Runs XML documents through Expat, hands the elements and text to an xmlParser handler, and
 * builds the string table and configuration readers on that. xmlParseFile chooses the source: a
 * disk file, a packed entry parsed while it is decoded, an entry already in memory, or a file read
 * whole through a handle. Each way ends in an xmlParseRun, which owns the Expat parser and the
 * context its callbacks share. What handlers receive are views that end with the callback, so the
 * two readers copy an element at its start, gather its text, and store it at its end.
 */
#include "engine/xmlParser.h"

#include <expat.h>
#include <sys/stat.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

#include "engine/Exception.h"
#include "engine/Utf.h"
#include "engine/gfvfs.h"
#include "engine/nblPath.h"
#include "platform/system/DiskFile.h"

// xmlView reinterprets Expat's strings as char16_t without converting them, which only works when
// both units have the same width.
static_assert(sizeof(XML_Char) == sizeof(char16_t), "Expat must be the UTF-16 build");

namespace kel {

namespace {

// Takes a length because Expat's character data is not null-terminated.
std::u16string fromXml(const XML_Char* s, std::size_t n) {
    std::u16string out(n, u'\0');
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<char16_t>(s[i]);
    return out;
}

std::size_t xmlLength(const XML_Char* s) {
    std::size_t n = 0;
    while (s[n]) ++n;
    return n;
}

// Copies nothing: the view is good only while Expat keeps the string, which means during the
// current callback.
std::u16string_view xmlView(const XML_Char* s) {
    return std::u16string_view(reinterpret_cast<const char16_t*>(s), xmlLength(s));
}

using Bytes = std::vector<unsigned char>;

// Whole-file reads: an empty result means the file could not be read whole.
Bytes readDiskFile(const std::u16string& path) {
    Bytes data;
    gfvfsFilePtr f(plat::openRegularFile(toUtf8(path), "rb"));
    struct stat info {};
    if (!f || fstat(fileno(f.get()), &info) != 0) return data;
    // The size is checked before anything is allocated. An empty or oversized file leaves data
    // empty, which xmlParseFile reports as false.
    if (info.st_size > 0 && static_cast<std::uint64_t>(info.st_size) <= xmlMaxDocumentSize) {
        data.resize(static_cast<std::size_t>(info.st_size));
        if (std::fread(data.data(), 1, data.size(), f.get()) != data.size()) data.clear();
    }
    return data;
}

// Finds the size by seeking to the end, then rewinds to read. size starts at -1, so a failed seek
// or tell ends in an empty result, and a short read is thrown away as well.
Bytes readWhole(gfvfsHandle* h) {
    Bytes data;
    std::int32_t size = -1;
    if (gfvfsSeek(h, 0, 2) == 0) size = gfvfsTell(h);
    if (size > 0 && static_cast<std::size_t>(size) <= xmlMaxDocumentSize && gfvfsSeek(h, 0, 0) == 0) {
        data.resize(static_cast<std::size_t>(size));
        if (gfvfsRead(data.data(), 1, data.size(), h) != data.size()) data.clear();
    }
    return data;
}

}  // namespace

// The state of one parse, handed to Expat as its user data. A handler's
// exception is kept here and rethrown once Expat has returned: it must not
// unwind through Expat's C frames.
struct xmlParseContext {
    XML_Parser parser = nullptr;
    xmlParser* handler = nullptr;
    std::exception_ptr error;
    // One list is refilled for each element, so a handler that wants to keep attributes must copy
    // them.
    xmlAttributeList attributes;  // the current element's
    int depth = 0;
    // Expat may still deliver some callbacks after XML_StopParser, so the element and text
    // callbacks check this before they reach the handler.
    bool stopped = false;

    void stop() {
        stopped = true;
        // XML_FALSE makes the stop final rather than a pause, so XML_Parse returns an error and
        // feed gives false.
        XML_StopParser(parser, XML_FALSE);
    }

    // To be called from inside a catch block, where std::current_exception has something to
    // return. The first exception is kept, as later ones could only be consequences of it.
    void fail() {
        if (!error) error = std::current_exception();
        stop();
    }

    // Going past xmlMaxDepth stops the parse without storing an exception, so the caller gets
    // false instead of a throw.
    static void XMLCALL onStart(void* user, const XML_Char* name, const XML_Char** atts) {
        auto* self = static_cast<xmlParseContext*>(user);
        if (self->stopped) return;
        // Counted for every element, whoever handles it.
        if (++self->depth > xmlMaxDepth) return self->stop();
        // Without a handler the document is still parsed, which checks that it is well formed and
        // not too deep.
        if (!self->handler) return;
        try {
            // Expat's own text, already UTF-16, is read in place for the call;
            // one list serves every element of the parse.
            xmlAttributeList& list = self->attributes;
            list.clear();
            list.setStringTable(self->handler->stringTable());
            // Expat's array alternates names and values and ends with a null: "id", "5", null
            // makes one pair.
            for (std::size_t i = 0; atts[i] && atts[i + 1]; i += 2) list.addView(xmlView(atts[i]), xmlView(atts[i + 1]));
            self->handler->startElement(xmlView(name), list);
        } catch (...) {
            self->fail();
        }
    }

    static void XMLCALL onEnd(void* user, const XML_Char* name) {
        auto* self = static_cast<xmlParseContext*>(user);
        if (self->stopped) return;
        --self->depth;
        if (!self->handler) return;
        try {
            self->handler->endElement(xmlView(name));
        } catch (...) {
            self->fail();
        }
    }

    // Expat may deliver one run of text in several calls, for instance around entities or line
    // breaks. text_ holds just the latest part, so a handler has to append the parts itself.
    static void XMLCALL onText(void* user, const XML_Char* s, int len) {
        auto* self = static_cast<xmlParseContext*>(user);
        if (!self->handler || self->stopped || len < 1) return;
        try {
            self->handler->text_ = fromXml(s, static_cast<std::size_t>(len));
            self->handler->characterData(self->handler->text_);
        } catch (...) {
            self->fail();
        }
    }

    // Documents may not pull in other files: an external entity is never
    // read and stands for nothing, and the rest of the document loads.
    static int XMLCALL onExternalEntity(XML_Parser, const XML_Char*, const XML_Char*, const XML_Char*,
                                        const XML_Char*) {
        // A non-zero result tells Expat that the entity was dealt with; zero would fail the whole
        // document.
        return XML_STATUS_OK;
    }

    static int XMLCALL onUnknownEncoding(void* user, const XML_Char*, XML_Encoding*) {
        auto* self = static_cast<xmlParseContext*>(user);
        if (!self->error) self->error = std::make_exception_ptr(Exception(site::XmlUnknownEncoding));
        self->stopped = true;
        return XML_STATUS_ERROR;
    }
};

// The pointer refers to the table's own text, so setting the same key later changes what it shows.
const std::u16string* xmlStringTable::find(std::u16string_view key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

// Leaves out untouched when the key is missing, so a caller can fill in a default beforehand.
bool xmlStringTable::lookup(std::u16string_view key, std::u16string& out) const {
    const std::u16string* text = find(key);
    if (!text) return false;
    out = *text;
    return true;
}

// The last text set for a key wins.
void xmlStringTable::set(std::u16string_view key, std::u16string_view text) {
    auto it = entries_.find(key);
    if (it == entries_.end()) entries_.emplace(std::u16string(key), std::u16string(text));
    else it->second.assign(text);
}

// Copying makes the new list own all its text, even where the source only viewed Expat's. That is
// how a handler keeps attributes beyond the callback.
xmlAttributeList::xmlAttributeList(const xmlAttributeList& other) : table_(other.table_) { copyFrom(other); }

xmlAttributeList& xmlAttributeList::operator=(const xmlAttributeList& other) {
    if (this != &other) {
        table_ = other.table_;
        copyFrom(other);
    }
    return *this;
}

xmlAttributeList::xmlAttributeList(xmlAttributeList&& other) noexcept { *this = std::move(other); }

xmlAttributeList& xmlAttributeList::operator=(xmlAttributeList&& other) noexcept {
    if (this != &other) {
        pairs_ = std::move(other.pairs_);
        names_ = other.names_;
        table_ = other.table_;
        // A short text lives inside the string object and moves to a new address.
        const char16_t* old = other.text_.data();
        text_ = std::move(other.text_);
        rebase(old);
        // The source is emptied because its pairs would otherwise still view text that now belongs
        // to this list.
        other.pairs_.clear();
        other.text_.clear();
        other.names_ = 0;
    }
    return *this;
}

// Packs names and values one after another into text_: name "id" with value "5" is stored as "id5"
// and viewed as units 0 to 1 and unit 2. Borrowed and owned pairs alike come out owned.
void xmlAttributeList::copyFrom(const xmlAttributeList& other) {
    std::size_t length = 0;
    for (const Pair& p : other.pairs_) length += p.name.size() + p.value.size();
    pairs_.clear();
    pairs_.reserve(other.pairs_.size());
    names_ = other.names_;
    text_.clear();
    text_.reserve(length);  // one buffer, never regrown below: the views stay put
    for (const Pair& p : other.pairs_) {
        const std::size_t at = text_.size();
        text_.append(p.name).append(p.value);
        const std::u16string_view all(text_.data() + at, p.name.size() + p.value.size());
        pairs_.push_back({all.substr(0, p.name.size()), all.substr(p.name.size()), true});
    }
}

// Shifts the owned views after text_ has moved: one that began 3 units after old now begins 3
// units after text_.data(). Borrowed views point into other memory and stay as they are. old
// serves only for address arithmetic and is not read through.
void xmlAttributeList::rebase(const char16_t* old) {
    if (old == text_.data()) return;
    for (Pair& p : pairs_) {
        if (!p.owned) continue;
        p.name = std::u16string_view(text_.data() + (p.name.data() - old), p.name.size());
        p.value = std::u16string_view(text_.data() + (p.value.data() - old), p.value.size());
    }
}

void xmlAttributeList::add(std::u16string_view name, std::u16string_view value) {
    const char16_t* old = text_.data();
    const std::size_t at = text_.size();
    text_.append(name).append(value);
    // Must come before the new pair is pushed: append may have moved the buffer under the older
    // pairs, while the new pair is built on the current address and would be shifted wrongly.
    rebase(old);
    const std::u16string_view all(text_.data() + at, name.size() + value.size());
    pairs_.push_back({all.substr(0, name.size()), all.substr(name.size()), true});
    names_ |= nameBit(name);
}

// With duplicate names the first pair wins. The pointer leads into pairs_, so adding another
// attribute may invalidate it.
const std::u16string_view* xmlAttributeList::find(std::u16string_view name) const {
    // A clear bit proves the name absent without a scan; a set bit may come from another name, so
    // the scan below decides.
    if (!(names_ & nameBit(name))) return nullptr;
    // Names are short and mostly differ in length or first letter: those are
    // looked at first, the rest unit by unit (shorter than a call to compare).
    const std::size_t n = name.size();
    for (const Pair& pair : pairs_) {
        if (pair.name.size() != n) continue;
        std::size_t i = 0;
        while (i < n && pair.name[i] == name[i]) ++i;
        if (i == n) return &pair.value;
    }
    return nullptr;
}

// A value such as "@title" is replaced by the table's text for "title"; with no table or no such
// key it is returned as written, "@" included. An attribute that is present but empty gives the
// empty text, not the default. The result views the default, the attribute or the table, and must
// not outlive whichever it came from.
std::u16string_view xmlGetAttributeView(std::u16string_view defaultText, const xmlAttributeList& attributes,
                                        std::u16string_view name) {
    const std::u16string_view* value = attributes.find(name);
    if (!value) return defaultText;
    if (!value->empty() && (*value)[0] == u'@' && attributes.stringTable()) {
        if (const std::u16string* text = attributes.stringTable()->find(value->substr(1))) return *text;
    }
    return *value;
}

std::u16string xmlGetAttribute(std::u16string_view defaultText, const xmlAttributeList& attributes,
                               std::u16string_view name) {
    return std::u16string(xmlGetAttributeView(defaultText, attributes, name));
}

namespace {

// One Expat parser set up for a handler; bytes are fed to it in one go or in parts.
class xmlParseRun {
public:
    xmlParseRun(xmlParser* handler, int flags) {
        // Every document is read as UTF-8, whatever it declares.
        static const XML_Char utf8[] = {'U', 'T', 'F', '-', '8', 0};
        parser_ = XML_ParserCreate(utf8);
        // The run stays without a parser here, so callers must check started() before they feed
        // it.
        if (!parser_) return;
        ctx_.parser = parser_;
        ctx_.handler = handler;
        XML_SetUserData(parser_, &ctx_);
        XML_SetElementHandler(parser_, &xmlParseContext::onStart, &xmlParseContext::onEnd);
        XML_SetExternalEntityRefHandler(parser_, &xmlParseContext::onExternalEntity);
        XML_SetUnknownEncodingHandler(parser_, &xmlParseContext::onUnknownEncoding, &ctx_);
        // Without this flag the handler's characterData is not called at all.
        if (flags & xmlParseCharacterData) XML_SetCharacterDataHandler(parser_, &xmlParseContext::onText);
    }
    // Expat holds the address of ctx_, and the destructor frees the parser. A copy would share
    // both, leading to callbacks into the wrong context and a double free.
    xmlParseRun(const xmlParseRun&) = delete;
    xmlParseRun& operator=(const xmlParseRun&) = delete;
    ~xmlParseRun() { release(); }

    bool started() const { return parser_ != nullptr; }
    // False once the document has failed (or a handler stopped it): nothing more is to be fed.
    bool feed(const void* data, std::size_t size, bool last) {
        const XML_Bool final = last ? XML_TRUE : XML_FALSE;
        // The final flag makes Expat check that the document is complete, so an element left open
        // fails only with the last part.
        status_ = XML_Parse(parser_, static_cast<const char*>(data), static_cast<int>(size), final);
        return status_ == XML_STATUS_OK;
    }
    // Frees the parser first, then raises what a handler raised.
    bool end() {
        release();
        if (ctx_.error) std::rethrow_exception(ctx_.error);
        return status_ == XML_STATUS_OK;
    }

private:
    void release() {
        if (parser_) XML_ParserFree(parser_);
        // Cleared so that the destructor does not free the parser again after end().
        parser_ = nullptr;
    }

    XML_Parser parser_ = nullptr;
    xmlParseContext ctx_;
    // Starts as an error so that a run ended before any feed reports failure.
    XML_Status status_ = XML_STATUS_ERROR;
};

// Large packed entries are parsed while they are decoded; below this, a
// thread of their own would cost more than it saves.
constexpr std::int64_t kUnpackWhileParsing = std::int64_t(64) << 10;

// The entry as it is decoded, in the parts ready each time. What the
// decoding raises for a damaged entry comes first, as it would have before
// any parsing.
bool parseWhileUnpacking(gfvfsUnpacking& entry, xmlParser* handler, int flags) {
    xmlParseRun run(handler, flags);
    if (!run.started()) {
        // Even with no parser the decoding is waited for, so a damaged entry still throws rather
        // than returning false.
        entry.finish();
        return false;
    }
    std::size_t parsed = 0;
    for (;;) {
        // Blocks until there are bytes beyond those already parsed. If an entry of 200 KB is ready
        // at 64, 150 and 200 KB, the parts fed are 64, 86 and 50 KB, and the third is marked as
        // last.
        const std::size_t ready = entry.waitBeyond(parsed);
        if (ready <= parsed) break;  // the decoding ended short
        const bool last = ready == entry.size();
        const bool going = run.feed(entry.data() + parsed, ready - parsed, last);
        parsed = ready;
        if (!going || last) break;
    }
    // When the decoding stops short, the status of the last part fed may still be OK although the
    // document was never closed, so the byte count is checked too.
    const bool whole = parsed == entry.size();
    entry.finish();
    const bool ok = run.end();
    return whole && ok;
}

}  // namespace

bool xmlParseBuffer(const void* data, std::size_t size, xmlParser* handler, int flags) {
    if (!data || size == 0 || size > xmlMaxDocumentSize) return false;
    xmlParseRun run(handler, flags);
    if (!run.started()) return false;
    // The result can be ignored here: end() returns the same status, after raising any exception a
    // handler left behind.
    run.feed(data, size, true);
    return run.end();
}

bool xmlParseFile(const std::u16string& path, xmlParser* handler, int flags) {
    if (path.empty()) return false;
    // A leading "/" or a ":" anywhere selects the disk, so "ui/main.xml" goes to the selected
    // mount and "/tmp/a.xml" does not.
    bool fromDisk = path[0] == u'/' || path.find(u':') != std::u16string::npos;
    Bytes data;
    if (fromDisk) {
        data = readDiskFile(path);
    } else {
        if (std::unique_ptr<gfvfsUnpacking> entry =
                gfvfsStartUnpacking(path.c_str(), xmlMaxDocumentSize, kUnpackWhileParsing))
            return parseWhileUnpacking(*entry, handler, flags);
        gfvfsHandlePtr h(gfvfsOpen(path.c_str(), u"rb", xmlMaxDocumentSize));
        if (!h) return false;
        // An archive entry is whole in memory already: it is parsed where it lies.
        if (const void* entry = gfvfsGetData(h.get())) {
            // h owns the buffer and stays alive until the parse has returned.
            const std::int32_t size = gfvfsGetSize(h.get());
            return size > 0 && xmlParseBuffer(entry, static_cast<std::size_t>(size), handler, flags);
        }
        // Reached for disk handles, which have no buffer to parse in place.
        data = readWhole(h.get());
    }
    if (data.empty()) return false;
    return xmlParseBuffer(data.data(), data.size(), handler, flags);
}

// String files.

bool xmlStringParser::load(const std::u16string& section, const std::u16string& path) {
    section_ = section;
    // Reset because an earlier parse may have broken off inside the section. The table is not
    // cleared, so several loads add up, and a repeated id takes the later text.
    inSection_ = false;
    return xmlParseFile(path, this, xmlParseCharacterData);
}

bool xmlStringParser::loadBuffer(const std::u16string& section, const void* data, std::size_t size) {
    section_ = section;
    inSection_ = false;
    return xmlParseBuffer(data, size, this, xmlParseCharacterData);
}

// Keeps just the element opened last, with its attributes copied because the id is needed again at
// the end tag. This suits text elements that have no children.
void xmlStringParser::startElement(std::u16string_view name, const xmlAttributeList& attributes) {
    if (name == u"section" && xmlGetAttribute(u"", attributes, u"name") == section_) inSection_ = true;
    element_.name.assign(name);
    element_.text.clear();
    element_.attributes = attributes;
}

void xmlStringParser::characterData(std::u16string_view text) { element_.text += text; }

// Entries outside the wanted section are skipped. Several sections of the same name all count,
// since each one sets inSection_ again.
void xmlStringParser::endElement(std::u16string_view name) {
    if (!inSection_) return;
    if (name == u"text") {
        if (table_) table_->set(xmlGetAttribute(u"", element_.attributes, u"id"), element_.text);
    } else if (name == u"section") {
        inSection_ = false;
    }
}

// Configuration files.

bool xmlConfigParser::load(const std::u16string& path) { return xmlParseFile(path, this, xmlParseCharacterData); }

bool xmlConfigParser::loadBuffer(const void* data, std::size_t size) {
    return xmlParseBuffer(data, size, this, xmlParseCharacterData);
}

void xmlConfigParser::startElement(std::u16string_view name, const xmlAttributeList& attributes) {
    element_.name.assign(name);
    element_.text.clear();
    element_.attributes = attributes;
}

void xmlConfigParser::characterData(std::u16string_view text) { element_.text += text; }

// Values are filed by element name alone, whatever the nesting, so a name used twice keeps the
// later text. The outer "xui" element is not a setting and is left out.
void xmlConfigParser::endElement(std::u16string_view name) {
    if (name == u"xui") return;
    auto it = values_.find(name);
    if (it == values_.end()) values_.emplace(std::u16string(name), element_.text);
    else it->second = element_.text;
}

// Null means that the element was absent; an element without text gives an empty string instead.
const std::u16string* xmlConfigParser::value(std::u16string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

// Text starting with a digit is true only if it reads as 1: "1" and "01" are, "0" and "2" are not.
// Anything else must be exactly "true", so "True" and "-1" give false. The return value says only
// whether the key exists, and out keeps its old value when it does not.
bool xmlConfigParser::getBool(std::u16string_view key, bool& out) const {
    const std::u16string* text = value(key);
    if (!text) return false;
    if (!text->empty() && (*text)[0] >= u'0' && (*text)[0] <= u'9') out = crtWtoi(*text) == 1;
    else out = *text == u"true";
    return true;
}

// A key whose text is no number still returns true, with out set to 0; only a missing key leaves
// out alone.
bool xmlConfigParser::getInt(std::u16string_view key, std::int32_t& out) const {
    const std::u16string* text = value(key);
    if (!text) return false;
    out = crtWtoi(*text);
    return true;
}

// The decimal point is "." in any locale: "0.5" gives 0.5, while "0,5" stops at the comma and
// gives 0.
bool xmlConfigParser::getFloat(std::u16string_view key, float& out) const {
    const std::u16string* text = value(key);
    if (!text) return false;
    out = static_cast<float>(crtWtof(*text));
    return true;
}

bool xmlConfigParser::getString(std::u16string_view key, std::u16string& out) const {
    const std::u16string* text = value(key);
    if (!text) return false;
    out = *text;
    return true;
}

}  // namespace kel
