/*
 * Parses one small playeronlist element for each table row and checks what the node keeps of it:
 * name and file as text, gender as a number and the default flag.
 */
#include "src/kelPlayerOnList.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/GameDocument.h"

using namespace kel;

namespace {

TEST(kelPlayerOnList, ReadsTheSavedEntry) {
    struct Case {
        const char* attributes;
        const char16_t* name;
        const char16_t* file;
        std::int32_t gender;
        bool isDefault;
    };
    // Attribute values match by exact case: "female" gives 2 and "male" 1, but "Male" falls to 0,
    // and neither "True" nor "1" sets the flag. Absent attributes leave empty text, 0 and false.
    const Case cases[] = {
        {"name=\"Ada &amp; Bo\" file=\"save3.vke\" gender=\"female\" default=\"true\"", u"Ada & Bo", u"save3.vke", 2, true},
        {"name=\"Cy\" gender=\"male\" default=\"True\"", u"Cy", u"", 1, false},
        {"gender=\"Male\" default=\"1\"", u"", u"", 0, false},
        {"", u"", u"", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        std::unique_ptr<xuiDocument> doc =
            test::loadGameDocument(std::string("<mir:playeronlist id=\"p\" ") + c.attributes + "/>");
        ASSERT_NE(doc, nullptr);
        auto* p = test::findGameNode<kelPlayerOnList>(doc.get(), kelNodeType::PlayerOnList, u"p");
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->name, c.name);
        EXPECT_EQ(p->file, c.file);
        EXPECT_EQ(p->gender, c.gender);
        EXPECT_EQ(p->isDefault, c.isDefault);
    }
}

}  // namespace
