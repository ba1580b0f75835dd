#include "src/kelLeaveDialog.h"

#include <gtest/gtest.h>

#include "engine/xuiFrame.h"
#include "engine/xuiSFX.h"
#include "src/kelMissionDialog.h"
#include "tests/support/GameDocument.h"

using namespace kel;

namespace {

TEST(kelLeaveDialog, ReadsItsPartsAndStartsHidden) {
    std::unique_ptr<xuiDocument> doc = test::loadGameDocument(
        "<frame id=\"veil\"/><container id=\"panel\"/><image id=\"under\"/><sfx id=\"s\"/>"
        "<mir:leavedialog id=\"d\" frame=\"veil\" overlay=\"panel\" underlay=\"under\" opendialogsfx=\"s\""
        " closedialogsfx=\"panel\" specialsfx3=\"s\" time=\"2.5\" width=\"600\" centered=\"yes\"/>"
        "<mir:leavedialog id=\"plain\" frame=\"panel\"/>");
    ASSERT_NE(doc, nullptr);
    auto* d = test::findGameNode<kelLeaveDialog>(doc.get(), kelNodeType::LeaveDialog, u"d");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->frame, test::findGameNode<xuiFrame>(doc.get(), xuiNodeType::Frame, u"veil"));
    ASSERT_NE(d->fadeControl(), nullptr);
    EXPECT_EQ(d->fadeControl()->getId(), u"panel");
    ASSERT_NE(d->closedControl(), nullptr);
    EXPECT_EQ(d->closedControl()->getId(), u"under");
    EXPECT_NE(d->openSound, nullptr);
    EXPECT_EQ(d->closeSound, nullptr);  // not a sound
    EXPECT_EQ(d->specialSounds[2], d->openSound);
    EXPECT_EQ(d->specialSounds[0], nullptr);
    EXPECT_FLOAT_EQ(d->time, 2.5f);
    EXPECT_EQ(d->width, 600);
    EXPECT_EQ(d->height, 768);
    EXPECT_FALSE(d->centered);
    EXPECT_EQ(d->getFlags(), xuiNodeFlags::Traverse);

    auto* plain = test::findGameNode<kelLeaveDialog>(doc.get(), kelNodeType::LeaveDialog, u"plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->frame, nullptr);  // not a frame
    EXPECT_EQ(plain->fadeControl(), nullptr);
    EXPECT_EQ(plain->width, 1024);
    EXPECT_TRUE(plain->centered);
}

TEST(kelMissionDialog, NamesAnyNodes) {
    std::unique_ptr<xuiDocument> doc = test::loadGameDocument(
        "<mir:missiondialog id=\"m\" underlay=\"later\" overlay=\"nothere\"/><texture id=\"later\"/>");
    ASSERT_NE(doc, nullptr);
    auto* m = test::findGameNode<kelMissionDialog>(doc.get(), kelNodeType::MissionDialog, u"m");
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->underlay, nullptr);
    EXPECT_EQ(m->underlay->getId(), u"later");
    EXPECT_EQ(m->overlay, nullptr);
}

}  // namespace
