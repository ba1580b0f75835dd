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

static_assert(sizeof(XML_Char) == sizeof(char16_t), "Expat must be the UTF-16 build");

namespace kel {

namespace {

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

std::u16string fromXml(const XML_Char* s) { return fromXml(s, xmlLength(s)); }

using Bytes = std::vector<unsigned char>;

// Whole-file reads: an empty result means the file could not be read whole.
Bytes readDiskFile(const std::u16string& path) {
    Bytes data;
    gfvfsFilePtr f(plat::openRegularFile(toUtf8(path), "rb"));
    struct stat info {};
    if (!f || fstat(fileno(f.get()), &info) != 0) return data;
    if (info.st_size > 0 && static_cast<std::uint64_t>(info.st_size) <= xmlMaxDocumentSize) {
        data.resize(static_cast<std::size_t>(info.st_size));
        if (std::fread(data.data(), 1, data.size(), f.get()) != data.size()) data.clear();
    }
    return data;
}

Bytes readArchiveFile(const std::u16string& path) {
    Bytes data;
    gfvfsHandlePtr h(gfvfsOpen(path.c_str(), u"rb", xmlMaxDocumentSize));
    if (!h) return data;
    std::int32_t size = -1;
    if (gfvfsSeek(h.get(), 0, 2) == 0) size = gfvfsTell(h.get());
    if (size > 0 && static_cast<std::size_t>(size) <= xmlMaxDocumentSize && gfvfsSeek(h.get(), 0, 0) == 0) {
        data.resize(static_cast<std::size_t>(size));
        if (gfvfsRead(data.data(), 1, data.size(), h.get()) != data.size()) data.clear();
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
    int depth = 0;
    bool stopped = false;

    void stop() {
        stopped = true;
        XML_StopParser(parser, XML_FALSE);
    }

    void fail() {
        if (!error) error = std::current_exception();
        stop();
    }

    static void XMLCALL onStart(void* user, const XML_Char* name, const XML_Char** atts) {
        auto* self = static_cast<xmlParseContext*>(user);
        if (self->stopped) return;
        // Counted for every element, whoever handles it.
        if (++self->depth > xmlMaxDepth) return self->stop();
        if (!self->handler) return;
        try {
            xmlAttributeList list(self->handler->stringTable());
            for (std::size_t i = 0; atts[i] && atts[i + 1]; i += 2) list.add(fromXml(atts[i]), fromXml(atts[i + 1]));
            std::u16string element = fromXml(name);
            self->handler->startElement(element, list);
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
            std::u16string element = fromXml(name);
            self->handler->endElement(element);
        } catch (...) {
            self->fail();
        }
    }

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
        return XML_STATUS_OK;
    }

    static int XMLCALL onUnknownEncoding(void* user, const XML_Char*, XML_Encoding*) {
        auto* self = static_cast<xmlParseContext*>(user);
        if (!self->error) self->error = std::make_exception_ptr(Exception(site::XmlUnknownEncoding));
        self->stopped = true;
        return XML_STATUS_ERROR;
    }
};

const std::u16string* xmlStringTable::find(std::u16string_view key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

bool xmlStringTable::lookup(std::u16string_view key, std::u16string& out) const {
    const std::u16string* text = find(key);
    if (!text) return false;
    out = *text;
    return true;
}

void xmlStringTable::set(std::u16string_view key, std::u16string_view text) {
    auto it = entries_.find(key);
    if (it == entries_.end()) entries_.emplace(std::u16string(key), std::u16string(text));
    else it->second.assign(text);
}

const std::u16string* xmlAttributeList::find(std::u16string_view name) const {
    for (const auto& pair : pairs_)
        if (pair.first == name) return &pair.second;
    return nullptr;
}

std::u16string xmlGetAttribute(std::u16string_view defaultText, const xmlAttributeList& attributes,
                               std::u16string_view name) {
    const std::u16string* value = attributes.find(name);
    if (!value) return std::u16string(defaultText);
    if (!value->empty() && (*value)[0] == u'@' && attributes.stringTable()) {
        if (const std::u16string* text = attributes.stringTable()->find(std::u16string_view(*value).substr(1)))
            return *text;
    }
    return *value;
}

bool xmlParseBuffer(const void* data, std::size_t size, xmlParser* handler, int flags) {
    if (!data || size == 0 || size > xmlMaxDocumentSize) return false;
    // Every document is read as UTF-8, whatever it declares.
    static const XML_Char utf8[] = {'U', 'T', 'F', '-', '8', 0};
    XML_Parser parser = XML_ParserCreate(utf8);
    if (!parser) return false;
    std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> guard(parser, &XML_ParserFree);

    xmlParseContext ctx;
    ctx.parser = parser;
    ctx.handler = handler;
    XML_SetUserData(parser, &ctx);
    XML_SetElementHandler(parser, &xmlParseContext::onStart, &xmlParseContext::onEnd);
    XML_SetExternalEntityRefHandler(parser, &xmlParseContext::onExternalEntity);
    XML_SetUnknownEncodingHandler(parser, &xmlParseContext::onUnknownEncoding, &ctx);
    if (flags & xmlParseCharacterData) XML_SetCharacterDataHandler(parser, &xmlParseContext::onText);

    XML_Status status = XML_Parse(parser, static_cast<const char*>(data), static_cast<int>(size), XML_TRUE);
    guard.reset();
    if (ctx.error) std::rethrow_exception(ctx.error);
    return status == XML_STATUS_OK;
}

bool xmlParseFile(const std::u16string& path, xmlParser* handler, int flags) {
    if (path.empty()) return false;
    bool fromDisk = path[0] == u'/' || path.find(u':') != std::u16string::npos;
    Bytes data = fromDisk ? readDiskFile(path) : readArchiveFile(path);
    if (data.empty()) return false;
    return xmlParseBuffer(data.data(), data.size(), handler, flags);
}

// String files.

bool xmlStringParser::load(const std::u16string& section, const std::u16string& path) {
    section_ = section;
    inSection_ = false;
    return xmlParseFile(path, this, xmlParseCharacterData);
}

bool xmlStringParser::loadBuffer(const std::u16string& section, const void* data, std::size_t size) {
    section_ = section;
    inSection_ = false;
    return xmlParseBuffer(data, size, this, xmlParseCharacterData);
}

void xmlStringParser::startElement(std::u16string_view name, const xmlAttributeList& attributes) {
    if (name == u"section" && xmlGetAttribute(u"", attributes, u"name") == section_) inSection_ = true;
    element_.name.assign(name);
    element_.text.clear();
    element_.attributes = attributes;
}

void xmlStringParser::characterData(std::u16string_view text) { element_.text += text; }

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

void xmlConfigParser::endElement(std::u16string_view name) {
    if (name == u"xui") return;
    auto it = values_.find(name);
    if (it == values_.end()) values_.emplace(std::u16string(name), element_.text);
    else it->second = element_.text;
}

const std::u16string* xmlConfigParser::value(std::u16string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

bool xmlConfigParser::getBool(std::u16string_view key, bool& out) const {
    const std::u16string* text = value(key);
    if (!text) return false;
    if (!text->empty() && (*text)[0] >= u'0' && (*text)[0] <= u'9') out = crtWtoi(*text) == 1;
    else out = *text == u"true";
    return true;
}

bool xmlConfigParser::getInt(std::u16string_view key, std::int32_t& out) const {
    const std::u16string* text = value(key);
    if (!text) return false;
    out = crtWtoi(*text);
    return true;
}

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
