// Reading XML: one wrapper over Expat that hands element starts, ends and
// (on request) character data to a handler object, plus two small handlers
// for string files and flat configuration files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kel {

// The texts behind "@key" attribute values.
class xmlStringTable {
public:
    // True and out = the key's text when present; out untouched otherwise.
    bool lookup(std::u16string_view key, std::u16string& out) const;
    // The key's text, or null.
    const std::u16string* find(std::u16string_view key) const;
    // Replaces any earlier text of the key.
    void set(std::u16string_view key, std::u16string_view text);
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }
    const std::map<std::u16string, std::u16string, std::less<>>& entries() const { return entries_; }

private:
    std::map<std::u16string, std::u16string, std::less<>> entries_;
};

// The attributes of one element, in document order, with the string table
// that "@" values are resolved against (not owned, may be null). While a
// handler reads an element, the list refers to the parser's own text; a copy
// keeps its text in one buffer of its own.
class xmlAttributeList {
public:
    xmlAttributeList() = default;
    explicit xmlAttributeList(const xmlStringTable* table) : table_(table) {}
    xmlAttributeList(const xmlAttributeList& other);
    xmlAttributeList& operator=(const xmlAttributeList& other);
    xmlAttributeList(xmlAttributeList&& other) noexcept;
    xmlAttributeList& operator=(xmlAttributeList&& other) noexcept;

    // Copies both texts into the list.
    void add(std::u16string_view name, std::u16string_view value);
    // Refers to texts that outlive the list; nothing is copied.
    void addView(std::u16string_view name, std::u16string_view value) {
        pairs_.push_back({name, value, false});
        names_ |= nameBit(name);
    }
    void reserve(std::size_t pairs) { pairs_.reserve(pairs); }
    // Empties the list, keeping its room.
    void clear() {
        pairs_.clear();
        text_.clear();
        names_ = 0;
    }
    std::size_t size() const { return pairs_.size(); }  // number of name/value pairs
    bool empty() const { return pairs_.empty(); }
    std::u16string_view name(std::size_t i) const { return pairs_[i].name; }
    std::u16string_view value(std::size_t i) const { return pairs_[i].value; }  // as written, "@" unresolved

    // Names compare exactly, code unit by code unit.
    bool hasAttribute(std::u16string_view name) const { return find(name) != nullptr; }
    // The first value of that name as written, or null.
    const std::u16string_view* find(std::u16string_view name) const;

    const xmlStringTable* stringTable() const { return table_; }
    void setStringTable(const xmlStringTable* table) { table_ = table; }

private:
    struct Pair {
        std::u16string_view name;
        std::u16string_view value;
        bool owned;  // it points into text_
    };
    // One bit of a 64-bit set per name, from its length and first letter:
    // most names asked for and absent are answered by it without a search.
    static std::uint64_t nameBit(std::u16string_view name) {
        const unsigned first = name.empty() ? 0u : static_cast<unsigned>(name[0]);
        return std::uint64_t(1) << ((name.size() * 5 + first) & 63);
    }
    void copyFrom(const xmlAttributeList& other);
    // Points the owned pairs at text_ again after its buffer moved from old.
    void rebase(const char16_t* old);

    std::vector<Pair> pairs_;
    std::u16string text_;
    std::uint64_t names_ = 0;  // the nameBit of every name in the list
    const xmlStringTable* table_ = nullptr;
};

// The named attribute's value, or defaultText when absent. A value "@key"
// becomes the string table's text of key when the list has a table holding
// it; otherwise the value comes back as written, "@" included.
std::u16string xmlGetAttribute(std::u16string_view defaultText, const xmlAttributeList& attributes,
                               std::u16string_view name);
// The same without a copy: the text stays valid while the list, its table
// and defaultText do.
std::u16string_view xmlGetAttributeView(std::u16string_view defaultText, const xmlAttributeList& attributes,
                                        std::u16string_view name);

// The base of every handler. Element names reach it as written, prefix and
// colon included (no namespace processing).
class xmlParser {
public:
    xmlParser() = default;
    xmlParser(const xmlParser&) = delete;
    xmlParser& operator=(const xmlParser&) = delete;
    virtual ~xmlParser() = default;

    virtual void startElement(std::u16string_view name, const xmlAttributeList& attributes) {}
    virtual void endElement(std::u16string_view name) {}
    // One run of character data; an element's text may come in several runs.
    virtual void characterData(std::u16string_view text) {}

    void setStringTable(const xmlStringTable* table) { stringTable_ = table; }
    const xmlStringTable* stringTable() const { return stringTable_; }
    // The last run of character data.
    const std::u16string& textBuffer() const { return text_; }

private:
    friend struct xmlParseContext;
    std::u16string text_;
    const xmlStringTable* stringTable_ = nullptr;  // not owned
};

// Flag bit 0 of xmlParseFile: deliver character data.
inline constexpr int xmlParseCharacterData = 1;

// Limits no real document comes near. A document nested deeper than
// xmlMaxDepth elements, or larger than xmlMaxDocumentSize bytes, is refused
// like malformed XML, so no reader and no walk of a loaded tree ever goes
// deeper than this.
inline constexpr int xmlMaxDepth = 1000;
inline constexpr std::size_t xmlMaxDocumentSize = std::size_t(32) << 20;

// Reads the whole file and parses it in one go. A path holding ":" or
// beginning with "/" is read straight from disk (regular files only, both
// separators, letter case as on disk or not); any other through the archive
// file system. False for an empty path, a missing, empty, oversized or
// unreadable file, or malformed XML. External entities read as empty. A
// handler's exception leaves the parse and reaches the caller.
bool xmlParseFile(const std::u16string& path, xmlParser* handler, int flags);
// The same over bytes already in memory (an empty buffer gives false).
bool xmlParseBuffer(const void* data, std::size_t size, xmlParser* handler, int flags);

// Reads one section of a string file ("section" elements with a "name",
// "text" elements with an "id" and the text as content) into a table.
class xmlStringParser : public xmlParser {
public:
    struct xmlStringElement {
        std::u16string name;
        std::u16string text;
        xmlAttributeList attributes;
    };

    explicit xmlStringParser(xmlStringTable* target) : table_(target) {}
    // Reads the section of that name from the file; the result of xmlParseFile.
    bool load(const std::u16string& section, const std::u16string& path);
    // The same over bytes in memory.
    bool loadBuffer(const std::u16string& section, const void* data, std::size_t size);

    void startElement(std::u16string_view name, const xmlAttributeList& attributes) override;
    void endElement(std::u16string_view name) override;
    void characterData(std::u16string_view text) override;

private:
    xmlStringElement element_;
    std::u16string section_;
    bool inSection_ = false;
    xmlStringTable* table_;  // not owned
};

// A flat configuration file: root "xui", one element per key whose text is the value.
class xmlConfigParser : public xmlParser {
public:
    struct xmlConfigElement {
        std::u16string name;
        std::u16string text;
        xmlAttributeList attributes;
    };

    bool load(const std::u16string& path);
    bool loadBuffer(const void* data, std::size_t size);

    // Each returns true when the key is present; a missing key leaves out untouched.
    // Bool: true for a text starting with a digit whose integer value is 1, or exactly "true".
    bool getBool(std::u16string_view key, bool& out) const;
    bool getInt(std::u16string_view key, std::int32_t& out) const;    // leading integer, 0 when none
    bool getFloat(std::u16string_view key, float& out) const;         // decimal number, 0 when none
    bool getString(std::u16string_view key, std::u16string& out) const;

    const std::map<std::u16string, std::u16string, std::less<>>& values() const { return values_; }

    void startElement(std::u16string_view name, const xmlAttributeList& attributes) override;
    void endElement(std::u16string_view name) override;
    void characterData(std::u16string_view text) override;

private:
    const std::u16string* value(std::u16string_view key) const;

    std::map<std::u16string, std::u16string, std::less<>> values_;
    xmlConfigElement element_;
};

}  // namespace kel
