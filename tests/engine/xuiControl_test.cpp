/*
 * Checks how changes to a control become dirty rectangles in its document, and how paint regions
 * turn into render calls. A change is converted to screen coordinates by adding the position of
 * each ancestor container, and lands in the dirty list only if the top of the tree is a document.
 * Most tree tests therefore clear that list, make one change and compare the exact rectangles and
 * their order. The document's own tests cover clipping to the screen, the quick overlap question
 * and the recording of its input.
 */
#include "engine/xuiControl.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "NodeProbe.h"
#include "engine/xuiContainer.h"
#include "engine/xuiDocument.h"
#include "engine/xuiGroup.h"
#include "engine/xuiRenderContext.h"

namespace kel {

namespace {

using Rects = std::vector<xuiRect>;

// document > group > container at 100,100 > control at 5,10 (20 by 20)
struct Tree : ::testing::Test {
    Tree() {
        auto g = std::make_unique<xuiGroup>();
        group = g.get();
        doc.addChild(std::move(g));
        container = test::addTo<xuiContainer>(*group);
        // Only the position is taken off automatic; it has to stay at 100,100 because the expected
        // screen coordinates add it to the control's.
        container->setAutoSize(0, 0);
        container->setAutoSize(1, 0);
        container->setRect(100, 100, 300, 300, false);
        control = test::addTo<xuiControl>(*container);
        control->setRect(5, 10, 20, 20, false);
        doc.clearDirtyRects();
    }
    const Rects& dirty() const { return doc.getDirtyRects().rects(); }

    xuiDocument doc;
    xuiGroup* group;
    xuiContainer* container;
    xuiControl* control;
};

TEST_F(Tree, InvalidateGoesToScreenCoordinates) {
    control->invalidate();
    EXPECT_EQ(dirty(), (Rects{{105, 110, 20, 20}}));
    EXPECT_EQ(control->findDocument(), &doc);
    EXPECT_EQ(control->getRect(true), xuiRect(105, 110, 20, 20));
    EXPECT_EQ(control->getRect(false), xuiRect(5, 10, 20, 20));
}

TEST_F(Tree, InvalidateRectAddsOnlyTheOverlap) {
    // The rectangle is in the parent's coordinates, like the control's own. The control covers x 5
    // to 25 and y 10 to 30, so the overlap starts at 15,15 and is 10 by 15; the container's
    // 100,100 is then added.
    control->invalidateRect({15, 15, 20, 20});
    EXPECT_EQ(dirty(), (Rects{{115, 115, 10, 15}}));
    control->invalidateRect({0, 0, 5, 5});  // misses
    EXPECT_EQ(dirty().size(), 1u);
}

TEST_F(Tree, NoDocumentOrEmptyControlDirtiesNothing) {
    xuiControl loose;
    loose.setRect(0, 0, 10, 10, false);
    loose.invalidate();
    EXPECT_EQ(loose.findDocument(), nullptr);

    xuiGroup top;  // a tree whose top is not a document
    auto* c = test::addTo<xuiControl>(top);
    c->setRect(0, 0, 10, 10, true);
    c->invalidate();
    EXPECT_EQ(c->findDocument(), nullptr);

    control->setSize({0, 20});
    doc.clearDirtyRects();
    control->invalidate();
    EXPECT_TRUE(dirty().empty());
}

TEST_F(Tree, FlagChangesDirtyTheWholeControl) {
    // Switching rendering off has to mark the area too, or the old picture would stay on the
    // screen.
    control->setFlags(xuiNodeFlags::Render, false);
    EXPECT_EQ(dirty(), (Rects{{105, 110, 20, 20}}));
    doc.clearDirtyRects();
    control->setFlags(xuiNodeFlags::Render, true);
    EXPECT_EQ(dirty(), (Rects{{105, 110, 20, 20}}));
}

TEST_F(Tree, MovingDirtiesOldAndNewForControlsButOnlyNewForContainers) {
    control->setRect(50, 10, 20, 20, true);
    EXPECT_EQ(dirty(), (Rects{{105, 110, 20, 20}, {150, 110, 20, 20}}));

    doc.clearDirtyRects();
    container->setRect(100, 100, 400, 400, true);  // size only
    EXPECT_TRUE(dirty().empty());
    // The new rectangle alone is marked, in contrast to the plain control above; nothing is
    // recorded for the old place at 100,100.
    container->setRect(0, 0, 10, 10, true);
    EXPECT_EQ(dirty(), (Rects{{0, 0, 10, 10}}));

    // setPosition does not go through the container's setRect: old and new.
    doc.clearDirtyRects();
    container->setPosition(20, 0);
    EXPECT_EQ(dirty(), (Rects{{0, 0, 10, 10}, {20, 0, 10, 10}}));
}

TEST_F(Tree, MovingASubtreeSendsLaterChangesToTheNewDocument) {
    xuiDocument other;
    std::unique_ptr<xuiNode> taken = group->removeChild(container);
    ASSERT_TRUE(taken);
    // The container keeps its 100,100, so the rectangle is the same and only the receiving
    // document differs. The old list stays empty because xuiGroup::removeChild, unlike the
    // container's, marks nothing.
    other.addChild(std::move(taken));
    control->invalidate();
    EXPECT_TRUE(dirty().empty());
    EXPECT_EQ(other.getDirtyRects().rects(), (Rects{{105, 110, 20, 20}}));
}

TEST_F(Tree, RegionsConvertThroughEveryAncestorContainer) {
    auto* inner = test::addTo<xuiContainer>(*container);
    for (int i = 0; i < 4; ++i) inner->setAutoSize(i, 0);
    inner->setRect(7, 3, 50, 50, false);
    auto* leaf = test::addTo<xuiControl>(*inner);
    leaf->setRect(1, 1, 5, 5, false);

    // The ancestors' positions are added but not the leaf's own: 100 + 7 + 1 = 108 and 100 + 3 + 1
    // = 104. In the region below, 0,0 therefore becomes 107,103.
    EXPECT_EQ(leaf->toAbsoluteRect({1, 1, 5, 5}), xuiRect(108, 104, 5, 5));
    xuiRectList local;
    local.add({0, 0, 2, 2});
    local.add({10, 0, 2, 2});
    EXPECT_EQ(leaf->toAbsoluteRegion(local).rects(), (Rects{{107, 103, 2, 2}, {117, 103, 2, 2}}));
    EXPECT_EQ(leaf->toLocalRegion(leaf->toAbsoluteRegion(local)), local);
}

TEST(xuiControl, AddPaintRegionKeepsOnlyTheOverlapAndMerges) {
    xuiControl c;
    c.setRect(10, 10, 20, 20, false);
    xuiRectList list;
    list.add({0, 0, 15, 15});
    list.add({100, 100, 5, 5});
    // The control spans 10 to 30 both ways, so this adds a 5 by 5 piece at 10,10 and drops the far
    // rectangle. The next region, 10 by 5 at 15,10, touches its right side and the two become one
    // of 15 by 5.
    c.addPaintRegion(list);
    c.addPaintRegion(xuiRectList::fromRect({15, 10, 10, 5}));
    EXPECT_EQ(c.paintRegion().rects(), (Rects{{10, 10, 15, 5}}));
}

TEST(xuiControl, PaintRendersOncePerRectangleClippedToIt) {
    test::CallLog log;
    test::ProbeControl c("c", &log, {0, 0, 100, 100});
    xuiRenderContext ctx(nullptr);
    ctx.setClipRect({0, 0, 1024, 768});
    c.addPaintRegion(xuiRectList::fromRect({0, 0, 10, 10}));
    c.addPaintRegion(xuiRectList::fromRect({50, 50, 10, 10}));
    c.paint(ctx);
    EXPECT_EQ(log, (test::CallLog{"c.render@0,0 clip(0,0,10,10)", "c.render@0,0 clip(50,50,10,10)"}));
    // Painting uses up the region; otherwise the next paint would render the same rectangles
    // again.
    EXPECT_TRUE(c.paintRegion().isEmpty());
    EXPECT_EQ(ctx.clip, xuiRect(0, 0, 1024, 768));

    log.clear();
    // Without clipping, render sees the context's own clip instead of the rectangle being painted.
    c.setClip(false);
    c.addPaintRegion(xuiRectList::fromRect({0, 0, 10, 10}));
    c.paint(ctx);
    EXPECT_EQ(log, (test::CallLog{"c.render@0,0 clip(0,0,1024,768)"}));
}

TEST(xuiControl, CopyTakesGeometryButNotThePaintRegion) {
    xuiControl c;
    c.setRect(1, 2, 3, 4, false);
    c.setClip(false);
    c.addPaintRegion(xuiRectList::fromRect({1, 2, 3, 4}));
    const xuiControl copy(c);
    EXPECT_EQ(const_cast<xuiControl&>(copy).getRect(false), xuiRect(1, 2, 3, 4));
    EXPECT_FALSE(copy.getClip());
    EXPECT_TRUE(copy.paintRegion().isEmpty());
}

// Widgets may invalidate themselves from their destructors.
class InvalidatesOnDestruction : public xuiControl {
public:
    ~InvalidatesOnDestruction() override { invalidate(); }
};

// Nothing is compared: the test passes when reset returns. Each dying widget looks for its
// document through its parents, so no parent link may lead to a node already destroyed. One widget
// sits in a container and one directly in the document, which covers both depths.
TEST(xuiDocument, DestroyingTheTreeWhileNodesInvalidateIsSafe) {
    auto doc = std::make_unique<xuiDocument>();
    auto* k = test::addTo<xuiContainer>(*doc);
    test::addTo<InvalidatesOnDestruction>(*k)->setRect(0, 0, 10, 10, true);
    test::addTo<InvalidatesOnDestruction>(*doc)->setRect(0, 0, 10, 10, true);
    doc.reset();
}

TEST(xuiDocument, DirtyListIsClippedToTheScreen) {
    xuiDocument doc;
    doc.addDirtyRect({-10, -10, 30, 30});
    doc.addDirtyRect({2000, 0, 10, 10});
    EXPECT_EQ(doc.getDirtyRects().rects(), (Rects{{0, 0, 20, 20}}));
    xuiRectList more;
    more.add({1020, 760, 10, 10});
    doc.addDirtyRects(more);
    EXPECT_EQ(doc.getDirtyRects().rects(), (Rects{{0, 0, 20, 20}, {1020, 760, 4, 8}}));
    // The area ends at 1024,765, which cuts the second rectangle's height from 8 to 5.
    EXPECT_EQ(doc.dirtyRectsWithin({10, 10, 1014, 755}).rects(), (Rects{{10, 10, 10, 10}, {1020, 760, 4, 5}}));

    doc.invalidateAll();
    EXPECT_EQ(doc.getDirtyRects().rects(), (Rects{{0, 0, 1024, 768}}));
    EXPECT_TRUE(doc.hasDirtyRects());
    doc.clearDirtyRects();
    EXPECT_FALSE(doc.hasDirtyRects());
}

// The quick answer the drawing walk asks first agrees with the full one, as
// the list grows, clears and fills again: two rectangles far apart leave a
// hole inside their bounds that misses both.
TEST(xuiDocument, DirtyRectsMissAgreesWithDirtyRectsWithin) {
    // Among the edge cases, 10,10 only touches the corner of the first dirty rectangle, one probe
    // has no width, one would overflow 32 bits at its right edge, and the last ends at y -1. The
    // probe at 500,300 falls in the hole between the dirty rectangles.
    const xuiRect probes[] = {{0, 0, 10, 10},      {5, 5, 10, 10},     {10, 10, 1, 1},      {9, 9, 1, 1},
                              {20, 0, 10, 10},     {500, 300, 20, 20}, {400, 400, 100, 50}, {0, 0, 1024, 768},
                              {-50, -50, 60, 60},  {-50, -50, 50, 50}, {600, 500, 0, 40},   {1000, 700, 100, 100},
                              {INT32_MAX - 5, 0, 10, 10}, {0, INT32_MIN, 10, INT32_MAX}};
    xuiDocument doc;
    auto agree = [&](const char* step) {
        for (const xuiRect& p : probes)
            EXPECT_EQ(doc.dirtyRectsMiss(p), doc.dirtyRectsWithin(p).isEmpty())
                << step << ": " << p.x << "," << p.y << " " << p.w << "x" << p.h;
    };
    agree("empty");
    doc.addDirtyRect({0, 0, 10, 10});
    agree("one");
    doc.addDirtyRect({900, 600, 50, 50});
    agree("two apart");
    xuiRectList more;
    more.add({490, 290, 5, 5});
    doc.addDirtyRects(more);
    agree("three");
    doc.clearDirtyRects();
    agree("cleared");
    doc.addDirtyRect({1000, 700, 10, 10});  // outside the bounds the list had before
    agree("again");
    doc.invalidateAll();
    agree("whole screen");
}

// What the benchmark's frame recorder reads: each rectangle given, clipped,
// in order, before any merge.
TEST(xuiDocument, RecordsWhatItsDirtyListIsGiven) {
    xuiDocument doc;
    std::vector<xuiRect> log;
    doc.recordDirtyInput(&log);
    doc.addDirtyRect({-10, 0, 30, 10});
    // This touches the first rectangle, so the dirty list merges them into 30 by 10 while the log
    // keeps both.
    doc.addDirtyRect({20, 0, 10, 10});
    xuiRectList more;
    more.add({1020, 760, 10, 10});
    doc.addDirtyRects(more);
    // The document writes through the pointer it was given, so log must outlive the recording.
    // nullptr ends it, and the next rectangle reaches only the dirty list.
    doc.recordDirtyInput(nullptr);
    doc.addDirtyRect({100, 100, 5, 5});
    EXPECT_EQ(log, (Rects{{0, 0, 20, 10}, {20, 0, 10, 10}, {1020, 760, 4, 8}}));
    EXPECT_EQ(doc.getDirtyRects().rects(), (Rects{{0, 0, 30, 10}, {1020, 760, 4, 8}, {100, 100, 5, 5}}));
}

}  // namespace
}  // namespace kel
