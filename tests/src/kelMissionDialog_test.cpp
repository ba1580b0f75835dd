/*
 * Exercises a dialog that closes on a left press inside its rectangle. Such a press is consumed,
 * wakes the underlay, hides the overlay and tells the application. Presses outside, presses of
 * another button and releases pass through unchanged.
 */
#include "src/kelMissionDialog.h"

#include <gtest/gtest.h>

#include "engine/xuiNodeSearchTraversal.h"
#include "src/kelMirelune.h"
#include "tests/support/GameDocument.h"
#include "tests/support/PointerEvents.h"

using namespace kel;

namespace {

// Counts the calls in place of the game's own closing, so a test can tell one call from none or
// several.
class RecordingApplication : public kelMirelune {
public:
    void closeMissionDialog() override { ++closed; }
    int closed = 0;
};

TEST(kelMissionDialog, ALeftPressInsideSwapsTheLooksAndTellsTheApplication) {
    const struct {
        int x, y, button;
        bool consumed;
    } cases[] = {
        {100, 50, 1, true},   // the left and top edges are inside
        {398, 248, 1, true},  // the last pixel
        {399, 100, 1, false},  // the right edge is outside
        {100, 249, 1, false},  // and so is the bottom
        {99, 100, 1, false},
        {200, 100, 3, false},  // a right press
    };
    // The underlay is loaded without Update and Events, so gaining them is visible. With x 100 and
    // width 299, the last column inside is 398.
    const char* const kDocument =
        "<image id=\"under\" flags=\"traverse|render\"/><container id=\"panel\"/>"
        "<mir:missiondialog id=\"m\" x=\"100\" y=\"50\" w=\"299\" h=\"199\" underlay=\"under\" overlay=\"panel\"/>";
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " button " << c.button);
        std::unique_ptr<xuiDocument> doc = test::loadGameDocument(kDocument);
        ASSERT_NE(doc, nullptr);
        auto* m = test::findGameNode<kelMissionDialog>(doc.get(), kelNodeType::MissionDialog, u"m");
        ASSERT_NE(m, nullptr);
        RecordingApplication app;
        m->setApplication(&app);
        EXPECT_EQ(m->handleEvent(test::down(c.x, c.y, c.button)), c.consumed);
        EXPECT_EQ(app.closed, c.consumed ? 1 : 0);
        EXPECT_EQ(m->underlay->hasFlags(xuiNodeFlags::Update | xuiNodeFlags::Events), c.consumed);
        // The two values are opposites: the overlay loses Render exactly when the press was
        // consumed.
        EXPECT_NE(m->overlay->hasFlags(xuiNodeFlags::Render), c.consumed);
    }
}

// Neither underlay, overlay nor application is set here. The press must still be consumed without
// following a null link, while the release is left to others.
TEST(kelMissionDialog, WithoutLinksItStillTakesThePress) {
    std::unique_ptr<xuiDocument> doc = test::loadGameDocument("<mir:missiondialog id=\"m\" w=\"10\" h=\"10\"/>");
    ASSERT_NE(doc, nullptr);
    auto* m = test::findGameNode<kelMissionDialog>(doc.get(), kelNodeType::MissionDialog, u"m");
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->handleEvent(test::down(0, 0)));
    EXPECT_FALSE(m->handleEvent(test::up(0, 0)));
}

}  // namespace
