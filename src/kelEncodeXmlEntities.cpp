#include "src/kelEncodeXmlEntities.h"

#include <cstdint>

namespace kel {

namespace {

// What stands for c in the file: null when c is written as itself, "" when
// it is left out.
const char* replacementOf(char16_t c) {
    switch (c) {
        case u'&': return "&amp;";
        case u'<': return "&lt;";
        case u'>': return "&gt;";
        case u'\'': return "&apos;";
        case u'"': return "&quot;";
        case u'\t': return "&#9;";
        case u'\n': return "&#10;";
        case u'\r': return "&#13;";
        default: return c < 0x20 || c == 0xFFFE || c == 0xFFFF ? "" : nullptr;
    }
}

bool isHigh(char16_t c) { return c >= 0xD800 && c < 0xDC00; }
bool isLow(char16_t c) { return c >= 0xDC00 && c < 0xE000; }

// Writes code as UTF-8 at p; answers the end.
char* putUtf8(char* p, std::uint32_t code) {
    if (code < 0x80) {
        *p++ = static_cast<char>(code);
    } else if (code < 0x800) {
        *p++ = static_cast<char>(0xC0 | (code >> 6));
        *p++ = static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *p++ = static_cast<char>(0xE0 | (code >> 12));
        *p++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *p++ = static_cast<char>(0x80 | (code & 0x3F));
    } else {
        *p++ = static_cast<char>(0xF0 | (code >> 18));
        *p++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        *p++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *p++ = static_cast<char>(0x80 | (code & 0x3F));
    }
    return p;
}

}  // namespace

std::u16string kelEncodeXmlEntities(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (char16_t c : text) {
        if (const char* replacement = replacementOf(c))
            out.append(replacement, replacement + std::char_traits<char>::length(replacement));
        else
            out += c;
    }
    return out;
}

void kelAppendXmlEntitiesUtf8(std::string& out, std::u16string_view text) {
    // Saves write thousands of short values: fill the room for the longest
    // result (six bytes a code unit) and cut it back once.
    const std::size_t start = out.size();
    out.resize(start + 6 * text.size());
    char* p = out.data() + start;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c < 0x80 && c >= 0x20 && c != u'&' && c != u'<' && c != u'>' && c != u'\'' && c != u'"') {
            *p++ = static_cast<char>(c);
        } else if (const char* replacement = replacementOf(c)) {
            while (*replacement) *p++ = *replacement++;
        } else if (isHigh(c) && i + 1 < text.size() && isLow(text[i + 1])) {
            p = putUtf8(p, 0x10000 + ((static_cast<std::uint32_t>(c) - 0xD800) << 10) + (text[++i] - 0xDC00));
        } else {
            p = putUtf8(p, isHigh(c) || isLow(c) ? 0xFFFD : c);
        }
    }
    out.resize(static_cast<std::size_t>(p - out.data()));
}

}  // namespace kel
