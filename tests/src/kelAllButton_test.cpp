#include "src/kelAllButton.h"

#include <gtest/gtest.h>

#include "src/kelUnpauseHotSpot.h"
#include "tests/support/GameDocument.h"

using namespace kel;

namespace {

TEST(kelAllButton, ReadsItsLinksValueAndCentring) {
    std::unique_ptr<xuiDocument> doc = test::loadGameDocument(
        "<container id=\"box\" x=\"0\" y=\"0\" w=\"301\" h=\"100\">"
        "<mir:allbutton id=\"b\" x=\"5\" y=\"7\" w=\"40\" h=\"20\" value=\"optionsBtn\" center=\"true\""
        " underlay=\"box\" overlay=\"later\" overlay2=\"missing\"/>"
        "<mir:allbutton id=\"c\" x=\"5\" y=\"7\" w=\"40\" h=\"20\" center=\"TRUE\"/></container>"
        "<mir:unpausehotspot id=\"u\" underlay=\"later\" overlay=\"box\"/><image id=\"later\"/>");
    ASSERT_NE(doc, nullptr);
    auto* b = test::findGameNode<kelAllButton>(doc.get(), kelNodeType::AllButton, u"b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->value, u"optionsBtn");
    ASSERT_NE(b->underlay, nullptr);
    EXPECT_EQ(b->underlay->getId(), u"box");
    ASSERT_NE(b->overlay, nullptr);
    EXPECT_EQ(b->overlay->getId(), u"later");
    EXPECT_EQ(b->overlay2, nullptr);
    EXPECT_EQ(b->getRect(false), xuiRect(301 / 2 - 40 / 2, 7, 40, 20));

    auto* c = test::findGameNode<kelAllButton>(doc.get(), kelNodeType::AllButton, u"c");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getRect(false), xuiRect(5, 7, 40, 20));
    EXPECT_EQ(c->value, u"");

    auto* u = test::findGameNode<kelUnpauseHotSpot>(doc.get(), kelNodeType::UnpauseHotSpot, u"u");
    ASSERT_NE(u, nullptr);
    ASSERT_NE(u->underlay, nullptr);
    EXPECT_EQ(u->underlay->getId(), u"later");
    ASSERT_NE(u->overlay, nullptr);
    EXPECT_EQ(u->overlay->getId(), u"box");
}

}  // namespace
