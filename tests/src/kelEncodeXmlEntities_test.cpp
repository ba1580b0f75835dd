/*
 * Checks the escaping of text for XML attributes in its two forms, one returning UTF-16 and one
 * appending UTF-8 to a string. A table fixes the expected UTF-16 result, and the UTF-8 form is
 * then held to the same text, converted.
 */
#include "src/kelEncodeXmlEntities.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Utf.h"

using namespace kel;

namespace {

TEST(kelEncodeXmlEntities, EncodesWhatAnAttributeCannotHold) {
    struct Case {
        std::u16string text, encoded;
    };
    // An entity already in the text is escaped again, so &amp; is not taken as finished. Tab, line
    // feed and carriage return become numeric references because an XML parser turns raw ones in
    // an attribute into spaces.
    const std::vector<Case> cases = {
        {u"plain text", u"plain text"},
        {u"a<b", u"a&lt;b"},
        {u"&<>'\"", u"&amp;&lt;&gt;&apos;&quot;"},
        {u"&amp;", u"&amp;amp;"},
        {u"tab\tline\ncr\r", u"tab&#9;line&#10;cr&#13;"},
        {u"bell\a nul" + std::u16string(1, u'\0') + u"\uFFFE\uFFFF!", u"bell nul!"},
        {u"Zo\u00eb \u2019 \U0001F600", u"Zo\u00eb \u2019 \U0001F600"},
        {u"", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kelEncodeXmlEntities(c.text), c.encoded);
        // The leading x shows that the function appends and keeps what the string held.
        std::string utf8 = "x";
        kelAppendXmlEntitiesUtf8(utf8, c.text);
        EXPECT_EQ(utf8, "x" + toUtf8(c.encoded));
    }
}

TEST(kelEncodeXmlEntities, LoneSurrogatesBecomeTheReplacementCharacter) {
    std::string utf8;
    kelAppendXmlEntitiesUtf8(utf8, std::u16string{u'a', char16_t(0xD800), u'b', char16_t(0xDC00)});
    // The literal is split because the b would otherwise be read as another hex digit of \xBD.
    EXPECT_EQ(utf8, "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}

// Long runs of plain letters are copied in blocks: whatever breaks a run
// is still found at every place of it.
TEST(kelEncodeXmlEntities, TheUtf8FormMatchesAtEveryPlaceOfALongText) {
    const std::u16string breakers[] = {u"&", u"<", u">", u"'", u"\"", u"\t", u"\x1f", u"\x7f", u"\x80", u"\u00eb", u"\U0001F600"};
    for (const std::u16string& odd : breakers) {
        // Position 20 lies after the last letter, so a breaker at the very end is covered too.
        for (std::size_t at = 0; at <= 20; ++at) {
            std::u16string text(20, u'a');
            text.insert(at, odd);
            std::string utf8;
            kelAppendXmlEntitiesUtf8(utf8, text);
            EXPECT_EQ(utf8, toUtf8(kelEncodeXmlEntities(text))) << toUtf8(odd) << " at " << at;
        }
    }
}

}  // namespace
