/*
 * Sends pointer events to buttons and checks their states, what they consume and when a click
 * runs. A click takes three steps: the release over a pushed button is noted, the next drawing
 * makes it ready, and the update after that calls onClick. The order of update and drawing within
 * a frame therefore decides when a click arrives, and the helpers here keep it as update first.
 * Some tests drive a single button directly, and one sends everything through a document and its
 * traversals.
 */
#include "engine/xuiButton.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/xuiContainer.h"
#include "engine/xuiDocument.h"
#include "engine/xuiEvent.h"
#include "engine/xuiEventTraversal.h"
#include "engine/xuiInvalidateTraversal.h"
#include "engine/xuiRenderContext.h"
#include "engine/xuiRenderingTraversal.h"
#include "engine/xuiUpdateTraversal.h"
#include "tests/support/PointerEvents.h"

using namespace kel;

namespace {

using test::down;
using test::motion;
using test::up;

class Clicks : public xuiButton {
public:
    // Covers x from 10 up to but not including 60, so the point (20, 20) used throughout is inside
    // and (60, 20) is just outside.
    Clicks() { setRect(10, 10, 50, 20, false); }
    void onClick() override { ++clicks; }
    int clicks = 0;
};

// One frame as the main loop runs it: update first, then drawing.
void frame(xuiButton& b, xuiRenderContext& context) {
    b.update(0.033f);
    b.render(context);
}

TEST(xuiButton, ClickRunsInTheUpdateAfterTheReleasedButtonWasDrawn) {
    Clicks b;
    xuiRenderContext context(nullptr);
    EXPECT_TRUE(b.handleEvent(motion(20, 20)));
    EXPECT_EQ(b.getState(), xuiButtonState::Hover);
    EXPECT_TRUE(b.handleEvent(down(20, 20)));
    EXPECT_EQ(b.getState(), xuiButtonState::Pushed);
    EXPECT_TRUE(b.handleEvent(up(20, 20)));
    EXPECT_EQ(b.getState(), xuiButtonState::Hover);
    EXPECT_EQ(b.clicks, 0);
    // The update comes before the drawing, finds nothing ready and does nothing; the drawing then
    // readies the click. The next frame's update runs it, and the third frame shows that it is
    // used up.
    frame(b, context);  // the frame of the release: drawn, now ready
    EXPECT_EQ(b.clicks, 0);
    frame(b, context);
    EXPECT_EQ(b.clicks, 1);
    frame(b, context);
    EXPECT_EQ(b.clicks, 1);
}

TEST(xuiButton, NotDrawnMeansNotFired) {
    Clicks b;
    b.handleEvent(motion(20, 20));
    b.handleEvent(down(20, 20));
    b.handleEvent(up(20, 20));
    // Updates alone cannot bring the click forward, because the step that readies it happens in
    // the drawing.
    for (int i = 0; i < 5; ++i) b.update(0.033f);
    EXPECT_EQ(b.clicks, 0);
}

// A button disabled between its release and its click (a pause, a dialog
// coming up) no longer acts; enabled again, it waits for a new press.
TEST(xuiButton, DisabledBeforeItsClickRunsItDoesNotFire) {
    // Covers both stages of a waiting click: released but not yet drawn, and drawn but not yet
    // run. Disabling has to cancel either one.
    for (const bool drawnFirst : {false, true}) {
        Clicks b;
        xuiRenderContext context(nullptr);
        b.handleEvent(motion(20, 20));
        b.handleEvent(down(20, 20));
        b.handleEvent(up(20, 20));
        if (drawnFirst) frame(b, context);
        b.setState(xuiButtonState::Disabled);
        for (int i = 0; i < 3; ++i) frame(b, context);
        b.setState(xuiButtonState::Normal);
        for (int i = 0; i < 3; ++i) frame(b, context);
        EXPECT_EQ(b.clicks, 0) << drawnFirst;
    }
}

TEST(xuiButton, PressOutAndBackInDoesNotClick) {
    Clicks b;
    xuiRenderContext context(nullptr);
    b.handleEvent(motion(20, 20));
    b.handleEvent(down(20, 20));
    EXPECT_EQ(b.getState(), xuiButtonState::Pushed);
    // The third argument marks the button as held during the motion. Leaving drops the state to
    // Normal, so coming back with the button still held is ignored, and the release merely makes
    // it Hover without noting a click.
    EXPECT_TRUE(b.handleEvent(motion(100, 100, 1)));
    EXPECT_EQ(b.getState(), xuiButtonState::Normal);
    EXPECT_FALSE(b.handleEvent(motion(20, 20, 1)));
    EXPECT_EQ(b.getState(), xuiButtonState::Normal);
    EXPECT_TRUE(b.handleEvent(up(20, 20)));
    EXPECT_EQ(b.getState(), xuiButtonState::Hover);
    frame(b, context);
    frame(b, context);
    EXPECT_EQ(b.clicks, 0);
}

// The main loop's frame over a whole document: update, collect, redraw the
// dirty parts, clear.
void runFrame(xuiDocument& doc, xuiRenderContext& context) {
    xuiUpdateTraversal(0.033f).traverse(&doc);
    xuiInvalidateTraversal().traverse(&doc);
    // Nothing is drawn when nothing is dirty. A click waits for a drawing, so the release must
    // leave a dirty part behind or the click would not become ready.
    if (doc.hasDirtyRects()) xuiRenderingTraversal(context).traverse(&doc);
    doc.clearDirtyRects();
}

TEST(xuiButton, DeferredClickThroughTheFrameLoop) {
    xuiDocument doc;
    auto box = std::make_unique<xuiContainer>();
    for (std::int32_t i = 0; i < 4; ++i) box->setAutoSize(i, 0);
    box->setRect(100, 100, 200, 200, false);
    auto button = std::make_unique<Clicks>();
    // Taken before ownership passes to the container and from there to the document, which keeps
    // the button alive for the rest of the test.
    Clicks* b = button.get();
    box->addChild(std::move(button));
    doc.addChild(std::move(box));
    xuiRenderContext context(nullptr);
    runFrame(doc, context);
    // Events arrive in screen space; the walk moves them into the container's.
    xuiEventTraversal(motion(120, 120)).traverse(&doc);
    // With the container at (100, 100), the point (120, 120) becomes (20, 20) for the button,
    // which lies inside it.
    xuiEventTraversal(down(120, 120)).traverse(&doc);
    xuiEventTraversal(up(120, 120)).traverse(&doc);
    ASSERT_TRUE(b->releaseSeen);
    runFrame(doc, context);  // drawn after the release: ready
    EXPECT_EQ(b->clicks, 0);
    EXPECT_TRUE(b->clickReady);
    runFrame(doc, context);
    EXPECT_EQ(b->clicks, 1);
}

TEST(xuiButton, EventTable) {
    // One row of the table: a starting state set directly, a single event, and the state and
    // return value that must follow.
    struct Case {
        const char* name;
        std::int32_t from;
        xuiEvent event;
        std::int32_t to;
        bool consumed;
    };
    const Case cases[] = {
        {"press without hover", xuiButtonState::Normal, down(20, 20), xuiButtonState::Normal, false},
        {"right press", xuiButtonState::Hover, down(20, 20, 3), xuiButtonState::Hover, false},
        {"held back inside", xuiButtonState::PushedOutside, motion(20, 20, 1), xuiButtonState::Pushed, true},
        {"hover leaves", xuiButtonState::Hover, motion(0, 0), xuiButtonState::Normal, true},
        {"pushed released outside", xuiButtonState::Pushed, up(0, 0), xuiButtonState::Normal, true},
        {"normal released inside", xuiButtonState::Normal, up(20, 20), xuiButtonState::Hover, true},
        {"outside released outside", xuiButtonState::PushedOutside, up(0, 0), xuiButtonState::Normal, true},
        {"normal released outside", xuiButtonState::Normal, up(0, 0), xuiButtonState::Normal, false},
        {"right edge is outside", xuiButtonState::Normal, motion(60, 20), xuiButtonState::Normal, false},
        {"disabled ignores", xuiButtonState::Disabled, motion(20, 20), xuiButtonState::Disabled, false},
    };
    for (const Case& c : cases) {
        Clicks b;
        b.setState(c.from);
        EXPECT_EQ(b.handleEvent(c.event), c.consumed) << c.name;
        EXPECT_EQ(b.getState(), c.to) << c.name;
        // None of the rows completes a click: the release from Pushed lies outside the button, and
        // the one inside comes from Normal.
        EXPECT_FALSE(b.releaseSeen) << c.name;
    }
}

TEST(xuiButton, DisabledStateSetsCaptionAlpha) {
    xuiButton b;
    b.captionAlpha = 0.3f;  // as "alphatext" 0.7 gives
    b.setState(xuiButtonState::Disabled);
    EXPECT_FLOAT_EQ(b.captionAlpha, 0.6f);
    b.setState(xuiButtonState::Normal);
    // Leaving the disabled state sets full alpha and does not bring back the 0.3 from before.
    EXPECT_FLOAT_EQ(b.captionAlpha, 1.0f);
}

TEST(xuiButton, StateIndexedSettersIgnoreBadIndices) {
    xuiButton b;
    b.setCaptionOffset(5, 1, 1);
    b.setCaptionOffset(-1, 1, 1);
    b.setCaptionOffset(2, 3, 4);
    EXPECT_EQ(b.getCaptionOffset(2), xuiPoint(3, 4));
    // Reading with a bad index gives a default point, or null for a texture, so callers need not
    // check the index first.
    EXPECT_EQ(b.getCaptionOffset(5), xuiPoint());
    EXPECT_EQ(b.getTexture(9), nullptr);
    b.setState(42);  // any state may be set; drawing must cope
    xuiRenderContext context(nullptr);
    b.render(context);
}

}  // namespace
