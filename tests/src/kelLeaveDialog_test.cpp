/*
 * Checks how a dialog gets its parts from markup and how showing and hiding it changes them. Each
 * test loads a small document, looks nodes up by id and type, and reads flags, states and fields
 * from the live tree. Timed closing runs only through update traversals, so those tests drive the
 * document by hand and count the updates. The last test repeats the timing inside the whole game,
 * with the sample data.
 */
#include "src/kelLeaveDialog.h"

#include <gtest/gtest.h>

#include "engine/xuiButton.h"
#include "engine/xuiFrame.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiSFX.h"
#include "engine/xuiUpdateTraversal.h"
#include "src/kelMissionDialog.h"
#include "tests/support/GameDocument.h"
#include "tests/support/GameKit.h"
#include "tests/support/TestSupport.h"

using namespace kel;

namespace {

// Parts are matched by type as well as by id: an id that names a node of the wrong kind leaves the
// pointer null instead of failing the load. Missing attributes fall back to 1024 by 768 and
// centered.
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
    // The attribute counts from 1 and the array from 0, so specialsfx3 fills index 2.
    EXPECT_EQ(d->specialSounds[2], d->openSound);
    EXPECT_EQ(d->specialSounds[0], nullptr);
    EXPECT_FLOAT_EQ(d->time, 2.5f);
    EXPECT_EQ(d->width, 600);
    EXPECT_EQ(d->height, 768);
    // "yes" does not read as true, and since the attribute is present the default of true doesn't
    // apply either.
    EXPECT_FALSE(d->centered);
    EXPECT_EQ(d->getFlags(), xuiNodeFlags::Traverse);

    auto* plain = test::findGameNode<kelLeaveDialog>(doc.get(), kelNodeType::LeaveDialog, u"plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->frame, nullptr);  // not a frame
    EXPECT_EQ(plain->fadeControl(), nullptr);
    EXPECT_EQ(plain->width, 1024);
    EXPECT_TRUE(plain->centered);
}

// Unlike the leave dialog's parts, these accept any kind of node, here a texture. The texture
// stands after the dialog in the document, so references have to be resolved once later nodes
// exist. An unknown id gives null.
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

namespace {

// The pointer of the dummy display rests at (0, 0): over the underlay's
// button, away from the panel's.
class LeaveDialogLooks : public ::testing::Test {
protected:
    // Runs once before the fixture's first test, while SetUp builds a fresh document for each.
    static void SetUpTestSuite() { test::startDisplayLibrary(); }
    void SetUp() override {
        doc = test::loadGameDocument(
            "<frame id=\"veil\" flags=\"traverse\"/>"
            "<container id=\"under\" x=\"0\" y=\"0\" w=\"50\" h=\"50\">"
            "<button id=\"ub\" x=\"0\" y=\"0\" w=\"20\" h=\"20\"/></container>"
            "<container id=\"panel\" x=\"100\" y=\"100\" w=\"50\" h=\"50\" flags=\"traverse\">"
            "<button id=\"pb\" x=\"0\" y=\"0\" w=\"20\" h=\"20\"/>"
            "<button id=\"off\" x=\"0\" y=\"0\" w=\"20\" h=\"20\" disabled=\"true\"/></container>"
            "<mir:leavedialog id=\"d\" frame=\"veil\" overlay=\"panel\" underlay=\"under\" time=\"2.5\"/>"
            "<mir:leavedialog id=\"now\"/>");
        ASSERT_NE(doc, nullptr);
        d = test::findGameNode<kelLeaveDialog>(doc.get(), kelNodeType::LeaveDialog, u"d");
        ASSERT_NE(d, nullptr);
    }
    xuiNode* node(std::u16string_view id) {
        return xuiNodeSearchTraversal::findById(doc.get(), xuiNodeType::Control, id);
    }
    // The cast is unchecked and a failed lookup is not caught, so the id must name a button in
    // this document.
    std::int32_t buttonState(std::u16string_view id) { return static_cast<xuiButton*>(node(id))->getState(); }
    // Updates of dt until the dialog closes; -1 when it is still open after 100.
    int updatesToClose(float dt) {
        // The count starts at 1, so the result is the number of updates run, including the one
        // that closed the dialog.
        for (int n = 1; n <= 100; ++n) {
            xuiUpdateTraversal(dt).traverse(doc.get());
            if (d->state == kelDialogOpenState::Closed) return n;
        }
        return -1;
    }

    // Owns the tree that d points into, so d is valid only as long as this document is.
    std::unique_ptr<xuiDocument> doc;
    kelLeaveDialog* d = nullptr;
};

TEST_F(LeaveDialogLooks, OpeningAndClosingSwapTheLooks) {
    // These two flags are what the underlay loses while the dialog is open and regains when it
    // closes. It stays drawn but takes no input.
    const std::uint32_t inert = xuiNodeFlags::Update | xuiNodeFlags::Events;
    d->show();
    EXPECT_EQ(d->state, kelDialogOpenState::Open);
    EXPECT_TRUE(node(u"veil")->hasFlags(xuiNodeFlags::Visible));
    EXPECT_TRUE(node(u"panel")->hasFlags(xuiNodeFlags::Visible));
    EXPECT_TRUE(node(u"under")->hasFlags(xuiNodeFlags::Render));  // still drawn
    EXPECT_FALSE(node(u"under")->hasFlags(xuiNodeFlags::Update) || node(u"under")->hasFlags(xuiNodeFlags::Events));
    EXPECT_EQ(buttonState(u"pb"), xuiButtonState::Normal);
    // Opening resets the panel's buttons to Normal but must not enable a disabled one.
    EXPECT_EQ(buttonState(u"off"), xuiButtonState::Disabled);

    d->hide();
    EXPECT_EQ(d->state, kelDialogOpenState::Closed);
    EXPECT_FALSE(node(u"veil")->hasFlags(xuiNodeFlags::Render));
    EXPECT_FALSE(node(u"panel")->hasFlags(xuiNodeFlags::Render));
    EXPECT_TRUE(node(u"under")->hasFlags(inert | xuiNodeFlags::Render));
    EXPECT_EQ(buttonState(u"ub"), xuiButtonState::Hover);  // the pointer is on its corner
    // Without the Update flag a closed dialog drops out of later update passes, so its timer can't
    // run on.
    EXPECT_FALSE(d->hasFlags(xuiNodeFlags::Update));
}

TEST_F(LeaveDialogLooks, ATimedShowingClosesAtTheFirstUpdatePastItsTime) {
    for (const float dt : {0.5f, 0.1f, 0.033f}) {
        SCOPED_TRACE(dt);
        int expected = 0;
        // Repeats the same float additions, so rounding falls the same way as in the dialog;
        // dividing the time by dt could be off by one. With dt 0.5 the sum reaches 2.5 after 5
        // additions, and reaching it is enough to close.
        for (float t = 0.0f; t < d->time; t += dt) ++expected;  // the dialog's own sum
        d->showTimed();
        EXPECT_TRUE(d->hasFlags(xuiNodeFlags::Update));
        EXPECT_EQ(updatesToClose(dt), expected);
        EXPECT_FALSE(d->running);
    }
    // Showing it again while it is open starts the count again.
    d->showTimed();
    updatesToClose(0.5f);
    d->showTimed();
    // Four updates bring the count to 2.0 of 2.5. Had the next showTimed kept that sum, one more
    // update would close the dialog instead of five.
    for (int i = 0; i < 4; ++i) xuiUpdateTraversal(0.5f).traverse(doc.get());
    d->showTimed();
    EXPECT_EQ(updatesToClose(0.5f), 5);

    // This dialog names no frame, overlay or underlay, so showing and closing must also work with
    // none of its parts present.
    auto* now = test::findGameNode<kelLeaveDialog>(doc.get(), kelNodeType::LeaveDialog, u"now");
    ASSERT_NE(now, nullptr);
    now->showTimed();  // time 0: the first update closes it
    xuiUpdateTraversal(0.0f).traverse(doc.get());
    EXPECT_EQ(now->state, kelDialogOpenState::Closed);
}

TEST(kelLeaveDialogGame, ASampleNoticeClosesByItself) {
    if (!test::GameKit::sampleDataBuilt()) GTEST_SKIP() << "sample data not built";
    test::startDisplayLibrary();
    test::GameKit kit;
    kit.loadMainDocument();
    kit.advance();  // the clock's first reading
    kelLeaveDialog* notice = kit.app.findDialog(u"perfectSearchBonusDlg");
    ASSERT_NE(notice, nullptr);
    // A time of 0 would make the frame count 0 and the advance below negative.
    ASSERT_GT(notice->time, 0.0f);
    int frames = 0;
    // The step of 0.1 has to match the 100 milliseconds given to kit.advance, or the count would
    // not meet the closing frame.
    for (float t = 0.0f; t < notice->time; t += 0.1f) ++frames;
    notice->showTimed();
    // Stops one frame short to show that the dialog is still open; the single frame after it must
    // be the one that closes it.
    kit.advance(frames - 1, 100);
    EXPECT_EQ(notice->state, kelDialogOpenState::Open);
    ASSERT_NE(notice->fadeControl(), nullptr);
    EXPECT_TRUE(notice->fadeControl()->hasFlags(xuiNodeFlags::Visible));
    kit.advance(1, 100);
    EXPECT_EQ(notice->state, kelDialogOpenState::Closed);
    EXPECT_FALSE(notice->fadeControl()->hasFlags(xuiNodeFlags::Render));
}

}  // namespace
