/*
 * Fills a format in one left-to-right pass: plain characters are copied, and each directive is
 * parsed into flags, width, precision and conversion, then matched with the next argument. The
 * format given to snprintf is rebuilt from those parsed pieces, never passed through from the
 * data, so the data cannot choose how an argument is read. The argument cursor moves only when a
 * value is substituted.
 */
#include "src/kelFormat.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace kel {

namespace {

bool isFlag(char16_t c) { return c == u'-' || c == u'+' || c == u' ' || c == u'#' || c == u'0'; }
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Digits read from text at i, saturating at the cap.
int readNumber(std::u16string_view text, std::size_t& i) {
    // Capping at every step keeps the product small, so a long run of digits cannot overflow:
    // "999" goes 9, 64, 64. The whole run is still consumed.
    int value = 0;
    while (i < text.size() && isDigit(text[i])) {
        value = std::min(value * 10 + (text[i] - u'0'), kelFormatMaxField);
        ++i;
    }
    return value;
}

// A width or precision of -1 means absent. A precision of 0 is different: "%.s" has a point
// without digits, reads as 0 and shows no text.
struct Directive {
    std::string flags;
    int width = -1;
    int precision = -1;
    char16_t conversion = 0;
};

// The kind returned for an unknown conversion is only a filler; callers must test known first.
kelFormatArg::Kind kindOf(char16_t conversion, bool& known) {
    known = true;
    switch (conversion) {
    case u'd': case u'i': case u'u': return kelFormatArg::Kind::Integer;
    case u'f': case u'F': case u'e': case u'E': case u'g': case u'G': return kelFormatArg::Kind::Real;
    case u's': return kelFormatArg::Kind::Text;
    default: known = false; return kelFormatArg::Kind::Text;
    }
}

void appendNumber(std::u16string& out, const Directive& directive, const kelFormatArg& arg) {
    std::string format = "%" + directive.flags;
    if (directive.width >= 0) format += std::to_string(directive.width);
    if (directive.precision >= 0) format += "." + std::to_string(directive.precision);
    // The longest real fits: a sign, 309 digits, the point and 64 decimals make 375 characters.
    char buffer[512];
    int n = 0;
    if (arg.kind() == kelFormatArg::Kind::Integer) {
        if (directive.conversion == u'u') {
            // The stored value is signed, so -1 under %u shows as 18446744073709551615.
            format += "llu";
            n = std::snprintf(buffer, sizeof buffer, format.c_str(), static_cast<unsigned long long>(arg.integer()));
        } else {
            format += "lld";
            n = std::snprintf(buffer, sizeof buffer, format.c_str(), arg.integer());
        }
    } else {
        format += static_cast<char>(directive.conversion);
        n = std::snprintf(buffer, sizeof buffer, format.c_str(), arg.real());
    }
    if (n <= 0) return;
    std::size_t length = std::min(static_cast<std::size_t>(n), sizeof buffer - 1);
    for (std::size_t i = 0; i < length; ++i) out.push_back(static_cast<unsigned char>(buffer[i]));
}

void appendText(std::u16string& out, const Directive& directive, std::u16string_view text) {
    // The cut comes before the padding is measured: "%5.2s" with "abc" gives three spaces and
    // "ab".
    if (directive.precision >= 0) text = text.substr(0, static_cast<std::size_t>(directive.precision));
    std::size_t pad = directive.width > 0 && text.size() < static_cast<std::size_t>(directive.width)
                          ? static_cast<std::size_t>(directive.width) - text.size()
                          : 0;
    bool left = directive.flags.find('-') != std::string::npos;
    if (!left) out.append(pad, u' ');
    out.append(text);
    if (left) out.append(pad, u' ');
}

}  // namespace

std::u16string kelFormat(std::u16string_view format, std::initializer_list<kelFormatArg> args) {
    std::u16string out;
    const kelFormatArg* next = args.begin();
    std::size_t i = 0;
    // The length is tested only between steps, so the last substitution may overshoot; the resize
    // after the loop trims it.
    while (i < format.size() && out.size() < kelFormatMaxLength) {
        char16_t c = format[i];
        if (c != u'%') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == u'%') {
            out.push_back(u'%');
            i += 2;
            continue;
        }
        // The start is kept so that a directive that is not filled can be copied whole, flags and
        // modifiers included.
        std::size_t start = i++;
        Directive directive;
        while (i < format.size() && isFlag(format[i]) && directive.flags.size() < 5)
            directive.flags.push_back(static_cast<char>(format[i++]));
        if (i < format.size() && isDigit(format[i])) directive.width = readNumber(format, i);
        if (i < format.size() && format[i] == u'.') {
            ++i;
            directive.precision = readNumber(format, i);
        }
        // Length modifiers change nothing: every value is passed at full width.
        while (i < format.size() && (format[i] == u'h' || format[i] == u'l' || format[i] == u'L')) ++i;
        bool known = false;
        kelFormatArg::Kind kind = kelFormatArg::Kind::Text;
        if (i < format.size()) {
            directive.conversion = format[i];
            kind = kindOf(directive.conversion, known);
            ++i;
        }
        // A mismatch leaves the argument for a later directive: "%s %d" with the single value 5
        // gives "%s 5". A lone % at the end also lands here, since no conversion was read.
        if (!known || next == args.end() || next->kind() != kind) {
            out.append(format.substr(start, i - start));  // not ours to fill: shown as written
            continue;
        }
        if (kind == kelFormatArg::Kind::Text) appendText(out, directive, next->text());
        else appendNumber(out, directive, *next);
        ++next;
    }
    if (out.size() > kelFormatMaxLength) out.resize(kelFormatMaxLength);
    return out;
}

}  // namespace kel
