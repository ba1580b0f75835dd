/*
 * Checks the menu's own buttons on small documents and without a display: how they find the nodes
 * they are linked to, and what a click does to those nodes and to the application. A click changes
 * the node below and the panels above through their flags, then passes a value on or sets the
 * application's state. The tests read the flags back and compare them whole, so an extra flag
 * fails too. A button has to be given its application before it is clicked. Pausing and resuming
 * work on the same pair of nodes and undo each other.
 */
#include "src/kelAllButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/xuiContainer.h"
#include "src/kelApplication.h"
#include "src/kelPauseButton.h"
#include "src/kelQuitButton.h"
#include "src/kelUnpauseHotSpot.h"
#include "tests/support/GameDocument.h"
#include "tests/support/PointerEvents.h"

using namespace kel;

namespace {

TEST(kelAllButton, ReadsItsLinksValueAndCentring) {
    // The image "later" comes after the nodes that name it, so links can't be settled while the
    // nodes are being read. A link to an id that isn't in the document stays null.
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
    // Centring replaces x and keeps y: 150 - 20 gives 130 in the parent of width 301, with the odd
    // pixel cut off.
    EXPECT_EQ(b->getRect(false), xuiRect(301 / 2 - 40 / 2, 7, 40, 20));

    auto* c = test::findGameNode<kelAllButton>(doc.get(), kelNodeType::AllButton, u"c");
    ASSERT_NE(c, nullptr);
    // The value is compared with its case, so "TRUE" doesn't centre the button and it keeps its x
    // of 5.
    EXPECT_EQ(c->getRect(false), xuiRect(5, 7, 40, 20));
    EXPECT_EQ(c->value, u"");

    auto* u = test::findGameNode<kelUnpauseHotSpot>(doc.get(), kelNodeType::UnpauseHotSpot, u"u");
    ASSERT_NE(u, nullptr);
    ASSERT_NE(u->underlay, nullptr);
    EXPECT_EQ(u->underlay->getId(), u"later");
    ASSERT_NE(u->overlay, nullptr);
    EXPECT_EQ(u->overlay->getId(), u"box");
}

// Keeps what the buttons send.
struct ClickRecorder : kelApplication {
    // The base operation isn't called, so a click is recorded and has no further effect in the
    // application.
    void onButtonClicked(const std::u16string& value) override { clicks.push_back(value); }
    std::vector<std::u16string> clicks;
};

// A screen under a dialog panel with two buttons, the pointer (0, 0) on the
// first one's corner.
const char* const kScreen =
    "<container id=\"screen\" x=\"0\" y=\"0\" w=\"100\" h=\"100\"/>"
    "<container id=\"panel\" x=\"0\" y=\"0\" w=\"100\" h=\"100\" flags=\"traverse\">"
    "<button id=\"first\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/><button id=\"second\" x=\"5\" y=\"5\" w=\"10\" h=\"10\"/>"
    "</container><image id=\"extra\" flags=\"traverse\"/>";

TEST(kelAllButton, ClickHidesOrFreezesTheUnderlayShowsTheOverlaysAndSendsTheValue) {
    struct Case {
        const char* value;
        std::uint32_t underlayFlags;
        std::vector<std::u16string> sent;
    };
    // The first two values leave the screen drawn but frozen, as its Render flag stays. The other
    // two hide it. Without a value nothing is sent, yet the nodes are still switched.
    const Case cases[] = {
        {"optionsBtn", xuiNodeFlags::Traverse | xuiNodeFlags::Render, {u"optionsBtn"}},
        {"viewHighScoresBtn", xuiNodeFlags::Traverse | xuiNodeFlags::Render, {u"viewHighScoresBtn"}},
        {"newGameBtn", xuiNodeFlags::Traverse, {u"newGameBtn"}},
        {"", xuiNodeFlags::Traverse, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The document is built anew for each case, because a click changes the flags that the
        // next case starts from.
        std::unique_ptr<xuiDocument> doc = test::loadGameDocument(
            std::string(kScreen) + "<mir:allbutton id=\"b\" underlay=\"screen\" overlay=\"panel\" overlay2=\"extra\" value=\"" +
            c.value + "\"/>");
        ASSERT_NE(doc, nullptr);
        auto* b = test::findGameNode<kelAllButton>(doc.get(), kelNodeType::AllButton, u"b");
        ASSERT_NE(b, nullptr);
        ClickRecorder app;
        b->setApplication(&app);
        b->onClick();
        EXPECT_EQ(b->underlay->getFlags(), c.underlayFlags);
        EXPECT_EQ(b->overlay->getFlags(), xuiNodeFlags::Default);
        EXPECT_EQ(b->overlay2->getFlags(), xuiNodeFlags::Default);
        // The state is right as soon as the panel is shown, without waiting for the pointer to
        // move. The first button covers 0 to 9 and holds the pointer, while the second starts at
        // 5.
        EXPECT_EQ(test::findGameNode<xuiButton>(doc.get(), xuiNodeType::Button, u"first")->getState(),
                  xuiButtonState::Hover);
        EXPECT_EQ(test::findGameNode<xuiButton>(doc.get(), xuiNodeType::Button, u"second")->getState(),
                  xuiButtonState::Normal);
        EXPECT_EQ(app.clicks, c.sent);
    }
}

TEST(kelAllButton, FadeWaitsForItsDelay) {
    kelAllButton b;
    b.startAlpha = 1.0f;
    b.targetAlpha = 0.0f;
    b.fadeDelay = 1.0f;
    b.fadeDuration = 0.5f;
    // 0.6 and 0.3 make 0.9, which is still short of the delay of 1.0, so the alpha hasn't moved.
    b.update(0.6f);
    b.update(0.3f);
    EXPECT_FLOAT_EQ(b.getAlpha(), 1.0f);
    // The update that ends the delay counts towards the fade.
    b.update(0.2f);
    // The whole update of 0.2 counts, not just the 0.1 past the delay: 0.2 of 0.5 is 40 percent of
    // the way from 1 to 0, which leaves 0.6. The caption has to fade along with the button.
    EXPECT_NEAR(b.getAlpha(), 0.6f, 1e-4f);
    EXPECT_NEAR(b.captionAlpha, 0.6f, 1e-4f);
    b.update(0.3f);
    EXPECT_FLOAT_EQ(b.getAlpha(), 0.0f);
    // The duration is set back to zero at the end, which marks the fade as finished.
    EXPECT_FLOAT_EQ(b.fadeDuration, 0.0f);
}

TEST(kelGameButtons, CursorIsTheHandUnlessDisabled) {
    kelAllButton all;
    kelPauseButton pause;
    kelQuitButton quit;
    EXPECT_TRUE(all.updateCursor(nullptr));
    EXPECT_TRUE(pause.updateCursor(nullptr));
    all.setState(xuiButtonState::Disabled);
    pause.setState(xuiButtonState::Disabled);
    quit.setState(xuiButtonState::Disabled);
    EXPECT_FALSE(all.updateCursor(nullptr));
    EXPECT_FALSE(pause.updateCursor(nullptr));
    // The quit button is the exception: it keeps the hand even when it is disabled.
    EXPECT_TRUE(quit.updateCursor(nullptr));
}

TEST(kelGameButtons, PauseFreezesAndTheHotSpotResumes) {
    std::unique_ptr<xuiDocument> doc = test::loadGameDocument(
        std::string(kScreen) + "<mir:pausebutton id=\"p\" underlay=\"screen\" overlay=\"panel\"/>"
                               "<mir:unpausehotspot id=\"u\" x=\"10\" y=\"10\" w=\"20\" h=\"20\" underlay=\"screen\""
                               " overlay=\"panel\"/><mir:quitbutton id=\"q\"/>");
    ASSERT_NE(doc, nullptr);
    auto* pause = test::findGameNode<kelPauseButton>(doc.get(), kelNodeType::PauseButton, u"p");
    auto* spot = test::findGameNode<kelUnpauseHotSpot>(doc.get(), kelNodeType::UnpauseHotSpot, u"u");
    auto* quit = test::findGameNode<kelQuitButton>(doc.get(), kelNodeType::QuitButton, u"q");
    ASSERT_TRUE(pause && spot && quit);
    kelApplication app;
    app.activeScene = 1;
    // The three buttons have different types, so each is cast to the base they share before they
    // can stand in one list.
    for (kelApplicationLink* link : {static_cast<kelApplicationLink*>(pause), static_cast<kelApplicationLink*>(spot),
                                     static_cast<kelApplicationLink*>(quit)})
        link->setApplication(&app);
    pause->setState(xuiButtonState::Hover);
    pause->onClick();
    EXPECT_EQ(pause->underlay->getFlags(), xuiNodeFlags::Traverse | xuiNodeFlags::Render);
    EXPECT_EQ(pause->overlay->getFlags(), xuiNodeFlags::Default);
    // The button was hovered when it was clicked. It is set back to Normal, as the panel now lies
    // over it.
    EXPECT_EQ(pause->getState(), xuiButtonState::Normal);
    EXPECT_TRUE(app.gamePaused);

    // Only a left press inside (right and bottom edges outside) resumes.
    EXPECT_FALSE(spot->handleEvent(test::down(15, 15, 3)));
    EXPECT_FALSE(spot->handleEvent(test::down(30, 15)));
    EXPECT_FALSE(spot->handleEvent(test::up(15, 15)));
    EXPECT_TRUE(app.gamePaused);
    // This point takes the first column and the last row, both of which still belong to the spot.
    EXPECT_TRUE(spot->handleEvent(test::down(10, 29)));
    EXPECT_FALSE(app.gamePaused);
    // The flags are the reverse of those after the pause: the screen runs again and the panel is
    // no longer drawn.
    EXPECT_EQ(spot->underlay->getFlags(), xuiNodeFlags::Default);
    EXPECT_EQ(spot->overlay->getFlags(), xuiNodeFlags::Traverse);

    quit->onClick();
    EXPECT_TRUE(app.quit);
}

}  // namespace
