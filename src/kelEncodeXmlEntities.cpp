#include "src/kelEncodeXmlEntities.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kel {

namespace {

// What stands for c in the file: null when c is written as itself, "" when
// it is left out.
constexpr const char* replacementOf(char16_t c) {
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

// The ASCII characters written as themselves.
constexpr auto kPlainAscii = [] {
    std::array<bool, 0x80> plain{};
    for (char16_t c = 0x20; c < 0x80; ++c) plain[c] = replacementOf(c) == nullptr;
    return plain;
}();

// Eight code units, and their eight low bytes.
constexpr std::ptrdiff_t kBlock = 8;
using Units = std::uint16_t __attribute__((vector_size(16)));
using Bytes = std::uint8_t __attribute__((vector_size(8)));

// Whether every lane of a comparison holds (all its bits set).
bool allLanes(Units holds) {
    std::uint64_t low, high;
    std::memcpy(&low, &holds, sizeof low);
    std::memcpy(&high, reinterpret_cast<const char*>(&holds) + sizeof low, sizeof high);
    return (low & high) == ~std::uint64_t{0};
}

// plainLanes below spells out the plain ASCII of the table by hand.
constexpr bool handRuleMatchesTable() {
    for (char16_t c = 0; c < 0x80; ++c) {
        const bool byHand = c >= 0x20 && c != u'&' && c != u'<' && c != u'>' && c != u'\'' && c != u'"';
        if (byHand != kPlainAscii[c]) return false;
    }
    return true;
}
static_assert(handRuleMatchesTable(), "the vector copy's rule and the table disagree");

// The lanes written as themselves; the characters are splatted as unit
// vectors, since some compilers fail on a vector compared with a char16_t.
Units plainLanes(Units v) {
    const auto all = [](std::uint16_t c) { return Units{} + c; };
    return (v >= all(0x20)) & (v < all(0x80)) & (v != all(u'&')) & (v != all(u'<')) & (v != all(u'>')) &
           (v != all(u'\'')) & (v != all(u'"'));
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

char* kelPutXmlEntitiesUtf8(char* p, std::u16string_view text) {
    const char16_t* c = text.data();
    const char16_t* const end = c + text.size();
    while (c < end) {
        // Most of a saved file is plain ASCII: copied eight units at a time
        // while all eight are, then one by one.
        while (end - c >= kBlock) {
            Units v;
            std::memcpy(&v, c, sizeof v);
            if (!allLanes(plainLanes(v))) break;
            const Bytes narrow = __builtin_convertvector(v, Bytes);
            std::memcpy(p, &narrow, sizeof narrow);
            p += kBlock;
            c += kBlock;
        }
        while (c < end && *c < 0x80 && kPlainAscii[*c]) *p++ = static_cast<char>(*c++);
        if (c == end) break;
        const char16_t u = *c++;
        if (const char* replacement = replacementOf(u)) {
            while (*replacement) *p++ = *replacement++;
        } else if (isHigh(u) && c < end && isLow(*c)) {
            p = putUtf8(p, 0x10000 + ((static_cast<std::uint32_t>(u) - 0xD800) << 10) + (*c++ - 0xDC00));
        } else {
            p = putUtf8(p, isHigh(u) || isLow(u) ? 0xFFFD : u);
        }
    }
    return p;
}

void kelAppendXmlEntitiesUtf8(std::string& out, std::u16string_view text) {
    // Fill the room for the longest result and cut it back once.
    const std::size_t start = out.size();
    out.resize(start + kelXmlEntitiesUtf8Room(text.size()));
    out.resize(static_cast<std::size_t>(kelPutXmlEntitiesUtf8(out.data() + start, text) - out.data()));
}

}  // namespace kel
