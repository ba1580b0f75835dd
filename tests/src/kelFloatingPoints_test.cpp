/*
 * Follows floating score texts from the template they are copied from to their removal. A copy is
 * spawned into the template's parent, is shifted onto the screen at its first drawing, then drifts
 * up and fades with each update until its time is over. The tests call drawing and updating
 * separately because the order matters: an update before the first drawing must not move the text.
 * The number of live copies is shared by all templates, so it is compared with its value at the
 * start of a test.
 */
#include "src/kelFloatingPoints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/xuiDocument.h"
#include "engine/xuiGroup.h"
#include "engine/xuiRenderContext.h"
#include "engine/xuiUpdateTraversal.h"
#include "tests/engine/NodeProbe.h"
#include "tests/support/FakePicture.h"

using namespace kel;

namespace {

// A template on a screen, its lines in a font 10 pixels a character, 20 tall.
struct Floating : ::testing::Test {
    // With this font a text's width is ten times its length, which makes the expected positions
    // easy to work out. The screen owns the template after the move, so tmpl is taken first.
    Floating() : font(10, 20) {
        screen = test::addTo<test::ProbeContainer>(doc, "screen", &log, xuiRect(0, 0, 1024, 768));
        auto t = std::make_unique<kelFloatingPoints>();
        t->setFont(&font.font);
        t->setId(u"template");
        tmpl = t.get();
        screen->addChild(std::move(t));
    }
    // Writes into the template and then spawns, so each copy takes the text and place the template
    // has at that moment. The copy lasts 3 seconds and belongs to the screen.
    kelFloatingPoints* say(const char16_t* text, std::int32_t x, std::int32_t y, std::int32_t lines = 1) {
        tmpl->line(0).setText(text);
        tmpl->placeLine(0, x, y, 200);
        return tmpl->spawn(3.0f, lines);
    }
    // Draws only this copy, onto a target that is thrown away; what counts is the shift made by
    // the first drawing.
    void draw(kelFloatingPoints* f) {
        xuiTexture target;
        xuiRenderContext context(&target);
        f->render(context);
    }
    void frame(float dt) { xuiUpdateTraversal(dt).traverse(&doc); }

    // The log and the font come before the document and so outlive the nodes that use them.
    test::CallLog log;
    test::FakeFont font;
    xuiDocument doc;
    test::ProbeContainer* screen = nullptr;
    kelFloatingPoints* tmpl = nullptr;
};

TEST_F(Floating, SpawnCopiesTheTemplateIntoItsParentWithAtMostThreeLines) {
    const std::int32_t live = kelFloatingPoints::liveClones;
    // Five lines are asked for and three are given: the number is cut, not refused.
    kelFloatingPoints* copy = say(u"+ 100", 50, 60, 5);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getParent(), screen);
    EXPECT_EQ(copy->lineCount, 3);
    EXPECT_TRUE(copy->active);
    EXPECT_FALSE(tmpl->active) << "the template is never shown";
    EXPECT_EQ(copy->getId(), u"");
    EXPECT_EQ(copy->getFlags(), xuiNodeFlags::Default);
    EXPECT_EQ(copy->getRect(false), xuiRect(0, 0, 1024, 768));
    EXPECT_EQ(copy->lines[0].getText(), u"+ 100");
    EXPECT_EQ(copy->lines[0].getRect(false), xuiRect(50, 60, 200, 20));
    EXPECT_EQ(kelFloatingPoints::liveClones, live + 1);

    kelFloatingPoints loose;
    EXPECT_EQ(loose.spawn(3.0f, 1), nullptr) << "a template without a parent spawns nothing";
    EXPECT_EQ(kelFloatingPoints::liveClones, live + 1);
}

// Only the text's own place is redrawn, never the whole screen the copy spans.
TEST_F(Floating, OnlyTheLinesAreInvalidated) {
    // Clears what the fixture's own set-up marked, so the rectangles that follow come from the
    // copy. The spawn itself marks nothing; the first update does.
    doc.clearDirtyRects();
    kelFloatingPoints* copy = say(u"+ 100", 50, 60);
    EXPECT_FALSE(doc.hasDirtyRects());
    frame(0.033f);
    ASSERT_EQ(doc.getDirtyRects().size(), 1u);
    EXPECT_EQ(doc.getDirtyRects()[0], xuiRect(50, 60, 200, 30));
    doc.clearDirtyRects();
    // Five seconds are more than the copy's three, so this frame removes it. From here on the
    // pointer is only compared, never followed.
    frame(5.0f);  // ends
    EXPECT_EQ(screen->indexOfChild(copy), -1);
    for (const xuiRect& r : doc.getDirtyRects()) EXPECT_LT(r.w, 1024);
}

TEST_F(Floating, FirstDrawingKeepsTheTextOnScreenThenItDrifts) {
    struct Case {
        std::int32_t x, y;
        xuiPoint placed;
    } cases[] = {
        {1000, 10, {1024 - 50, 10}},  // "+ 200" is 50 wide: ends at the right edge
        {-30, 100, {0, 100}},
        {400, -8, {400, 0}},
        {400, 760, {400, 768 - 20}},
        {500, 300, {500, 300}},
    };
    for (const Case& c : cases) {
        kelFloatingPoints* copy = say(u"+ 200", c.x, c.y);
        frame(0.01f);  // not yet drawn: stays
        EXPECT_EQ(copy->lines[0].getRect(false).y, c.y);
        draw(copy);
        EXPECT_EQ(copy->lines[0].getRect(false).x, c.placed.x) << c.x << "," << c.y;
        EXPECT_EQ(copy->lines[0].getRect(false).y, c.placed.y) << c.x << "," << c.y;
        draw(copy);  // once only
        EXPECT_EQ(copy->lines[0].getRect(false).x, c.placed.x);
    }
    // The text would end at 1050, 26 pixels too far, so the first drawing moves it to 974. Each
    // update then lifts it by 2 pixels, from 10 to 8, 6 and 4, while x stays.
    kelFloatingPoints* copy = say(u"+ 200", 1000, 10);
    draw(copy);
    for (int i = 1; i <= 3; ++i) {
        copy->update(0.033f);
        EXPECT_EQ(copy->lines[0].getRect(false), xuiRect(974, 10 - 2 * i, 200, 20));
    }
}

// The widest line, measured from line 0, decides how far the block moves.
TEST_F(Floating, AllLinesMoveTogether) {
    tmpl->line(1).setText(u"Speed bonus");  // 110 wide
    tmpl->placeLine(1, 1010, 35, 200);
    kelFloatingPoints* copy = say(u"+ 1", 1000, 10, 2);
    draw(copy);
    EXPECT_EQ(copy->lines[0].getRect(false).x, 1000 - 96);
    EXPECT_EQ(copy->lines[1].getRect(false).x, 1010 - 96);
}

TEST_F(Floating, ACopyFadesAndLeavesAtTheFirstUpdatePastItsTimeWithoutUpsettingTheWalk) {
    const std::int32_t live = kelFloatingPoints::liveClones;
    kelFloatingPoints* copy = say(u"+ 5", 10, 10);
    // Added behind the copy, so it moves up one place when the copy is removed in the middle of a
    // walk.
    auto* after = test::addTo<test::ProbeControl>(*screen, "after", &log, xuiRect(0, 0, 1, 1));
    xuiNodeGuard watch(copy);
    frame(1.0f);
    EXPECT_FLOAT_EQ(copy->lines[0].getAlpha(), 0.5f);  // 1 x (1 - 1 / 2)
    frame(1.0f);
    frame(1.0f);
    // The time is used up exactly, yet the copy is still there, fully faded. Only the next update
    // takes it out.
    EXPECT_FLOAT_EQ(copy->remaining, 0.0f);
    EXPECT_EQ(copy->lines[0].getAlpha(), 0.0f);
    ASSERT_TRUE(watch.alive());
    log.clear();
    frame(1.0f);  // past its time
    EXPECT_EQ(screen->indexOfChild(copy), -1);
    EXPECT_EQ(kelFloatingPoints::liveClones, live);
    frame(1.0f);
    EXPECT_FALSE(watch.alive()) << "freed once the walk that ended it is over";
    EXPECT_EQ(screen->childAt(screen->childCount() - 1), after);
    // Moved into the freed place while the walk was past it: updated from the next frame on.
    EXPECT_EQ(std::count(log.begin(), log.end(), "after.update"), 1);
}

TEST_F(Floating, CopiesLiveInAGroupParentToo) {
    xuiGroup group;
    auto t = std::make_unique<kelFloatingPoints>();
    kelFloatingPoints* groupTemplate = t.get();
    group.addChild(std::move(t));
    kelFloatingPoints* copy = groupTemplate->spawn(0.5f, 1);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(group.childCount(), 2);
    // One second is more than the half second given, so a single walk is enough. The group has no
    // document above it, and the removal works all the same.
    xuiUpdateTraversal(1.0f).traverse(&group);
    EXPECT_EQ(group.childCount(), 1);
}

TEST_F(Floating, SuspendingStopsTheDriftOrHidesTheText) {
    kelFloatingPoints* copy = say(u"+ 5", 10, 10);
    // The second argument picks what is suspended: true stops the updates and leaves the text
    // drawn, false hides the lines. Each has to be ended with the same argument, as the two calls
    // further down do.
    copy->setSuspended(true, true);
    EXPECT_FALSE(copy->hasFlags(xuiNodeFlags::Update));
    EXPECT_TRUE(copy->hasFlags(xuiNodeFlags::Render));
    copy->setSuspended(true, false);
    EXPECT_FALSE(copy->lines[0].hasFlags(xuiNodeFlags::Render));
    copy->setSuspended(false, true);
    copy->setSuspended(false, false);
    EXPECT_TRUE(copy->hasFlags(xuiNodeFlags::Update | xuiNodeFlags::Render));
    // The flag is cleared by hand first, so that ending a suspension would visibly set it again if
    // the template were not skipped.
    tmpl->setFlags(xuiNodeFlags::Update, false);
    tmpl->setSuspended(false, true);
    EXPECT_FALSE(tmpl->hasFlags(xuiNodeFlags::Update)) << "an inactive template is left alone";
}

}  // namespace
