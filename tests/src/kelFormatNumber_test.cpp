/*
 * Checks that whole numbers are shown in groups of three digits, split by the text in the global
 * kelNumberSeparator, from zero down to the lowest 32-bit value.
 */
#include "src/kelFormatNumber.h"

#include <gtest/gtest.h>

#include "src/kelApplication.h"

using namespace kel;

namespace {

TEST(kelFormatNumber, GroupsThousandsWithTheConfiguredSeparator) {
    const std::u16string saved = kelNumberSeparator;
    struct Case {
        const char16_t* separator;
        std::int32_t value;
        const char16_t* shown;
    } cases[] = {
        {u",", 0, u"0"},          {u",", 999, u"999"},         {u",", 1000, u"1,000"},
        {u",", -1234, u"-1,234"}, {u",", 1234567, u"1,234,567"}, {u",", -2147483647 - 1, u"-2,147,483,648"},
        {u".", 65536, u"65.536"}, {u"", 1234567, u"1234567"},
    };
    for (const Case& c : cases) {
        kelNumberSeparator = c.separator;
        EXPECT_EQ(kelFormatNumber(c.value), c.shown) << c.value;
    }
    // The separator is shared by the whole program, so later tests need it put back.
    kelNumberSeparator = saved;
}

}  // namespace
