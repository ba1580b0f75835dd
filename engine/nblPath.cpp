/*
 * Splits and joins paths on both "\" and "/", cuts comma lists, draws pseudo-random numbers and
 * reads numbers the same way under any user locale. The number code is layered: crtWcstod does the
 * floating-point reading, crtWtof and splitCommaInts call it, and truncToInt32 brings a double
 * into int32 range. The random functions share one global state, so each draw depends on all the
 * draws and seeds before it.
 */
#include "engine/nblPath.h"

#include <locale.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/Exception.h"
#include "engine/Utf.h"
#include "platform/system/DiskFile.h"
#include "platform/system/System.h"

namespace kel {

namespace {

bool isSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// Blanks as the runtime's iswspace sees them in the "C" locale.
bool isBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

std::uint32_t crtState = 1;

// Built on first use and kept for the life of the process. With it strtod_l takes "." as the
// decimal point even where the user's locale has ",".
locale_t cLocale() {
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return loc;
}

}  // namespace

std::u16string nblGetExtension(std::u16string_view path) {
    std::size_t dot = path.rfind(u'.');
    if (dot == std::u16string_view::npos) return {};
    return std::u16string(path.substr(dot + 1));
}

std::u16string nblGetDirectory(std::u16string_view path) {
    std::size_t sep = path.find_last_of(u"\\/");
    if (sep == std::u16string_view::npos) return {};
    return std::u16string(path.substr(0, sep + 1));
}

std::u16string nblJoinPath(std::u16string_view folder, std::u16string_view name) {
    std::u16string out(folder);
    // The empty test also guards back(), which is undefined on an empty string.
    if (out.empty() || !isSeparator(out.back())) out += u'\\';
    out += name;
    return out;
}

void nblChangeDirectory(const std::u16string& folder) {
    if (::chdir(plat::findDiskPath(toUtf8(folder)).c_str()) != 0) throw IOException(site::PathChdir, errno);
}

// "a,,b," gives four pieces: "a", "", "b" and "". After a final comma start equals the text's
// length, where substr still validly returns an empty piece.
void splitOnComma(std::u16string_view text, std::vector<std::u16string>& list) {
    if (text.empty()) return;
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = text.find(u',', start);
        if (comma == std::u16string_view::npos) {
            list.emplace_back(text.substr(start));
            return;
        }
        list.emplace_back(text.substr(start, comma - start));
        start = comma + 1;
    }
}

// "12" adds nothing, while "12," adds 12 and then 0, since an empty piece reads as 0.
void splitCommaInts(std::vector<std::int32_t>& list, std::u16string_view text) {
    if (text.find(u',') == std::u16string_view::npos) return;
    // Read each piece where it lies; no copies of the texts are needed.
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(u',', start);
        const std::size_t length = comma == std::u16string_view::npos ? comma : comma - start;
        list.push_back(truncToInt32(crtWcstod(text.substr(start, length))));
        if (comma == std::u16string_view::npos) return;
        start = comma + 1;
    }
}

std::u16string removeInvalidFileNameChars(std::u16string_view text) {
    static constexpr std::u16string_view invalid = u"\\/<>:\"|?*";
    std::u16string out;
    out.reserve(text.size());
    for (char16_t c : text)
        if (invalid.find(c) == std::u16string_view::npos) out += c;
    return out;
}

void crtSrand(std::uint32_t seed) { crtState = seed; }

// Relies on unsigned arithmetic wrapping at 32 bits. From state 1 the new state is 2745024, and
// shifted right by 16 it gives 41.
int crtRand() {
    crtState = crtState * 214013u + 2531011u;
    return static_cast<int>((crtState >> 16) & 0x7fffu);
}

void crtSrandFromTime() { crtSrand(plat::timeGetTime()); }

// Since 1 is possible, rand01() * n can reach n itself; a caller using it as an index has to allow
// for that.
float rand01() { return static_cast<float>(crtRand()) * (1.0f / 32767.0f); }

double crtWcstod(std::u16string_view text, std::size_t* consumed) {
    // A number is plain ASCII: copy the text as far as it stays ASCII and let
    // the C library read it in the "C" locale, whatever the user's locale is.
    std::string ascii;
    ascii.reserve(text.size() < 512 ? text.size() : 512);
    for (char16_t c : text) {
        if (c == 0 || c >= 0x80) break;
        ascii.push_back(static_cast<char>(c));
    }
    char* end = nullptr;
    double value = strtod_l(ascii.c_str(), &end, cLocale());
    // Each copied character is one code unit, so the byte distance is also the count in text.
    // Without a number strtod_l leaves end at the start, giving 0.
    if (consumed) *consumed = static_cast<std::size_t>(end - ascii.c_str());
    return value;
}

std::int32_t crtWtoi(std::u16string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    std::int64_t value = 0;
    // One above the int32 maximum, so that "-2147483648" still reads exactly. Clamping to it after
    // each digit also keeps value * 10 far from overflowing 64 bits.
    constexpr std::int64_t limit = static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        if (value > limit) value = limit;
    }
    if (negative) return static_cast<std::int32_t>(-value);
    return value >= limit ? std::numeric_limits<std::int32_t>::max() : static_cast<std::int32_t>(value);
}

double crtWtof(std::u16string_view text) { return crtWcstod(text); }

std::int32_t truncToInt32(double value) {
    // Casting NaN or an out-of-range double to an integer is undefined, so these cases are settled
    // before the cast.
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

}  // namespace kel
