/*
 * Loads small XML documents and writes the head of new ones. kelLoadSavedDocument() gets the bytes
 * from the folder, passes them to kelReadSavedDocument(), and has the folder keep a copy when
 * either step fails. Every load goes through parseWith(), where a thrown Exception and a null
 * document end up as the same null result.
 */
#include "src/kelSavedDocument.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/Exception.h"
#include "engine/Utf.h"
#include "engine/xuiXMLParser.h"
#include "engine/xuicmnXMLExtension.h"
#include "platform/system/DiskFile.h"
#include "src/kelEncodeXmlEntities.h"
#include "src/kelSaveFolder.h"
#include "src/kelXMLExtension.h"

namespace kel {

namespace {

// Load is called with a parser made for this one document, with both extensions already added.
template <class Load>
std::unique_ptr<xuiDocument> parseWith(Load&& load) {
    xuiXMLParser parser;
    parser.addExtension(std::make_unique<xuicmnXMLExtension>());
    parser.addExtension(std::make_unique<kelXMLExtension>());
    try {
        return load(parser);
    } catch (const Exception&) {
        return nullptr;  // an unknown encoding, say: as unreadable as malformed XML
    }
}

}  // namespace

std::u16string kelSavePath(std::u16string_view folder, std::u16string_view name) {
    std::u16string path(folder);
    // Either slash counts as a separator, so a folder ending in a backslash gets no second one.
    if (!path.empty() && path.back() != u'/' && path.back() != u'\\') path += u'/';
    return path.append(name);
}

kelSavedDocument kelLoadSavedDocument(kelSaveFolder& folder, std::u16string_view name) {
    kelSavedDocument saved;
    std::string bytes;
    const kelSaveFolder::Read read = folder.read(name, bytes);
    if (read == kelSaveFolder::Read::Missing) return saved;
    if (read == kelSaveFolder::Read::Read) saved = kelReadSavedDocument(bytes.data(), bytes.size());
    else saved.damaged = true;
    // Both flags matter to the caller: damaged without keptAside means that no copy could be made.
    if (saved.damaged) saved.keptAside = folder.keepDamaged(name);
    return saved;
}

std::unique_ptr<xuiDocument> kelLoadDataDocument(const std::u16string& path) {
    return parseWith([&](xuiXMLParser& parser) { return parser.loadDocument(path); });
}

kelSavedDocument kelReadSavedDocument(const void* data, std::size_t size) {
    kelSavedDocument saved;
    saved.document = parseWith([&](xuiXMLParser& parser) { return parser.loadDocumentFromMemory(data, size); });
    saved.damaged = !saved.document;
    return saved;
}

void kelAppendSavedHead(std::string& out, std::u16string_view comment) {
    out += "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- ";
    std::string body;
    kelAppendXmlEntitiesUtf8(body, comment);
    // XML allows no "--" inside a comment. The search resumes at the same place, so "----" becomes
    // "- --" and then "- - ".
    for (std::size_t at = body.find("--"); at != std::string::npos; at = body.find("--", at)) body[at + 1] = ' ';
    out += body;
    out += " -->\n<xui>\n";
}

}  // namespace kel
