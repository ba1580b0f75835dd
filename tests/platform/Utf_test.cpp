/*
 * Checks the conversions between UTF-8 and UTF-16, where bad input is replaced by U+FFFD and not
 * refused. The malformed cases also fix how many replacements come out.
 */
#include "platform/system/Utf.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf, RoundTripsAllPlanes) {
    // Covers UTF-8 lengths of one to four bytes; the last but one character is a surrogate pair in
    // UTF-16.
    const std::u16string text = u"a\u00e9\u20ac\U0001F600z";
    const std::string utf8 = plat::toUtf8(text);
    EXPECT_EQ(utf8, "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80z");
    EXPECT_EQ(plat::fromUtf8(utf8), text);
}

TEST(Utf, MalformedInputBecomesReplacementCharacters) {
    struct Case {
        const char* name;
        std::string in;
        std::u16string out;
    };
    // Each unusable byte gives its own replacement, and reading resumes right after it, so the
    // "(z" behind a broken lead byte survives.
    const Case cases[] = {
        {"stray continuation", "a\x80z", u"a\ufffdz"},
        {"truncated at end", "a\xe2\x82", u"a\ufffd\ufffd"},
        {"broken sequence", "\xe2(z", u"\ufffd(z"},
        {"overlong slash", "\xc0\xaf", u"\ufffd\ufffd"},
        {"overlong three-byte NUL", "\xe0\x80\x80", u"\ufffd\ufffd\ufffd"},
        {"encoded surrogate", "\xed\xa0\x80", u"\ufffd\ufffd\ufffd"},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", u"\ufffd\ufffd\ufffd\ufffd"},
        {"invalid lead byte", "\xff", u"\ufffd"},
    };
    for (const Case& c : cases) EXPECT_EQ(plat::fromUtf8(c.in), c.out) << c.name;
}

TEST(Utf, LoneSurrogatesEncodeAsReplacement) {
    // The literal is split because the hex escape would otherwise take in the letter b.
    EXPECT_EQ(plat::toUtf8(std::u16string{u'a', char16_t(0xD800), u'b'}), "a\xef\xbf\xbd" "b");
    EXPECT_EQ(plat::toUtf8(std::u16string{char16_t(0xDC00)}), "\xef\xbf\xbd");
}

TEST(Utf, AsciiWidensBytesAsLatin1) {
    EXPECT_EQ(plat::fromAscii("A\xe9"), (std::u16string{u'A', char16_t(0xE9)}));
}

}  // namespace
