// The formatter that fills data and player texts: only the expected
// conversions, of the right kind, are filled.
#include "src/kelFormat.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Utf.h"

using namespace kel;

namespace {

std::string u8(const std::u16string& s) { return toUtf8(s); }

TEST(kelFormat, FillsOnlyMatchingConversions) {
    struct Case {
        std::u16string format;
        std::string expected;
    };
    // Each with the values (42, u"Ann", 2.5).
    const Case cases[] = {
        {u"Score: %d", "Score: 42"},
        {u"%5d|%-4d|%03d", "   42|%-4d|%03d"},  // one integer: the later ones stay text
        {u"%s", "%s"},                         // the next value is an integer, not a text
        {u"%d %s %.1f", "42 Ann 2.5"},
        {u"%d %n %s", "42 %n Ann"},            // %n is never a conversion
        {u"%d%% done", "42% done"},
        {u"%ld and %lld", "42 and %lld"},
        {u"%d %s %f %d", "42 Ann 2.500000 %d"},  // no value left
        {u"%-6s|", "%-6s|"},                   // kinds are taken in order
        {u"trailing %", "trailing %"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(u8(kelFormat(c.format, {42, u"Ann", 2.5})), c.expected) << u8(c.format);
    }
}

TEST(kelFormat, TextsTakeWidthAndPrecision) {
    EXPECT_EQ(u8(kelFormat(u"[%5s][%-5s][%.2s]", {u"ab", u"cd", u"efgh"})), "[   ab][cd   ][ef]");
    // A text value holding conversions is copied, never read as a format.
    EXPECT_EQ(u8(kelFormat(u"Hello %s!", {u"%s%n%d"})), "Hello %s%n%d!");
}

TEST(kelFormat, HugeFieldsAndLongResultsAreBounded) {
    std::u16string wide = kelFormat(u"%9999999999d", {7});
    EXPECT_EQ(wide.size(), static_cast<std::size_t>(kelFormatMaxField));
    EXPECT_EQ(wide.back(), u'7');
    std::u16string big = kelFormat(u"%.99999f", {1e300});
    EXPECT_LT(big.size(), 512u);
    std::u16string many(10000, u'x');
    EXPECT_EQ(kelFormat(many, {}).size(), kelFormatMaxLength);
    EXPECT_EQ(u8(kelFormat(u"%u", {-1})), "18446744073709551615");
}

}  // namespace
