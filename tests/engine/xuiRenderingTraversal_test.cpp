/*
 * Runs the rendering walk over small node trees and compares a text log of what was drawn, in what
 * order, at which origin and under which clip. The probe nodes write the log lines; their clips
 * are in document coordinates, while the origin is that of the containing node. A test marks parts
 * of the document dirty, or gives a control its own paint region, then renders and checks the log.
 * Several tests also check that the walk used up the dirty list and left the context's stacks
 * empty.
 */
#include "engine/xuiRenderingTraversal.h"

#include <gtest/gtest.h>

#include "NodeProbe.h"
#include "engine/xuiDocument.h"
#include "engine/xuiGroup.h"
#include "engine/xuiRenderContext.h"
#include "engine/xuiUse.h"

namespace kel {
namespace {

using test::CallLog;
using test::ProbeContainer;
using test::ProbeControl;

struct Render : ::testing::Test {
    // There is no target texture, since the log is the result. The clip still has to be set,
    // because a new context starts with nothing applied.
    Render() : ctx(nullptr) { ctx.setClipRect({0, 0, 1024, 768}); }
    // Each call builds a new traversal, so state passes between two renders only through the
    // document, its nodes and the context.
    void render() { xuiRenderingTraversal(ctx).traverse(&doc); }

    // Declared before the document so that it outlives the nodes, which keep a pointer to it.
    CallLog log;
    xuiDocument doc;
    xuiRenderContext ctx;
};

TEST_F(Render, DrawsOnlyDirtyPartsInTreeOrder) {
    auto* k = test::addTo<ProbeContainer>(doc, "k", &log, xuiRect(100, 100, 200, 200));
    test::addTo<ProbeControl>(*k, "a", &log, xuiRect(0, 0, 50, 50));
    test::addTo<ProbeControl>(*k, "b", &log, xuiRect(40, 0, 50, 50));
    test::addTo<ProbeControl>(*k, "c", &log, xuiRect(95, 95, 50, 50));
    // In document coordinates a covers 100 to 149 and meets only the first part, c starts at 195
    // and meets only the second, and b covers columns 140 to 189, between the two, so it is not
    // drawn.
    doc.addDirtyRect({100, 100, 20, 20});
    doc.addDirtyRect({200, 200, 10, 10});
    render();
    // A node is drawn once per dirty part it meets. The container comes before its children and
    // its overlay after them.
    EXPECT_EQ(log, (CallLog{
                       "k.render@0,0 clip(100,100,20,20)",
                       "k.render@0,0 clip(200,200,10,10)",
                       "a.render@100,100 clip(100,100,20,20)",
                       "c.render@100,100 clip(200,200,10,10)",
                       "k.overlay clip(100,100,20,20)",
                       "k.overlay clip(200,200,10,10)",
                   }));
    EXPECT_FALSE(doc.hasDirtyRects());
    // The origin and both stacks must be back where they began, or the next render would start
    // displaced.
    EXPECT_EQ(ctx.originX, 0);
    EXPECT_TRUE(ctx.originStack.empty());
    EXPECT_TRUE(ctx.clipStack.empty());
}

// The walk asks for an overlay only of a class that says it draws one.
TEST_F(Render, AnOverlayNotAnnouncedIsNotDrawn) {
    struct Unannounced : xuiContainer {
        explicit Unannounced(CallLog* l) : log(l) {}
        void renderOverlay(xuiRenderContext&) override { log->push_back("unannounced.overlay"); }
        CallLog* log;
    };
    auto* k = test::addTo<Unannounced>(doc, &log);
    k->setRect(0, 0, 100, 100, false);
    test::addTo<ProbeControl>(*k, "a", &log, xuiRect(0, 0, 50, 50));
    doc.invalidateAll();
    render();
    // The container overrides nothing but the overlay, so a line from it could only mean that the
    // overlay was called.
    EXPECT_EQ(log, (CallLog{"a.render@0,0 clip(0,0,50,50)"}));
}

TEST_F(Render, TouchingPartsMergeAndSeparatePartsDrawTwice) {
    test::addTo<ProbeControl>(doc, "joined", &log, xuiRect(50, 0, 20, 10));
    test::addTo<ProbeControl>(doc, "split", &log, xuiRect(0, 100, 30, 10));
    // For "joined" the first two parts leave columns 50 to 59 and 60 to 69 over the same 10 rows;
    // they touch and become one 20-wide clip. For "split" columns 10 to 19 stay clean between the
    // parts, so it is drawn twice.
    doc.addDirtyRect({0, 0, 60, 10});
    doc.addDirtyRect({60, 0, 10, 20});
    doc.addDirtyRect({0, 100, 10, 10});
    doc.addDirtyRect({20, 100, 10, 10});
    render();
    EXPECT_EQ(log, (CallLog{
                       "joined.render@0,0 clip(50,0,20,10)",
                       "split.render@0,0 clip(0,100,10,10)",
                       "split.render@0,0 clip(20,100,10,10)",
                   }));
}

TEST_F(Render, ContainerWithoutRenderHidesItsSubtree) {
    auto* k = test::addTo<ProbeContainer>(doc, "k", &log, xuiRect(0, 0, 100, 100));
    test::addTo<ProbeControl>(*k, "a", &log, xuiRect(0, 0, 50, 50));
    test::addTo<ProbeControl>(doc, "b", &log, xuiRect(0, 0, 10, 10));
    k->setFlags(xuiNodeFlags::Render, false);
    doc.invalidateAll();
    render();
    // The whole document is dirty, yet neither k, its overlay nor its child appears. The sibling b
    // is unaffected.
    EXPECT_EQ(log, (CallLog{"b.render@0,0 clip(0,0,10,10)"}));
}

TEST_F(Render, WithoutDirtyPartsOnlySelfFilledRegionsDraw) {
    auto* k = test::addTo<ProbeContainer>(doc, "k", &log, xuiRect(10, 10, 100, 100));
    auto* a = test::addTo<ProbeControl>(*k, "a", &log, xuiRect(0, 0, 50, 50));
    test::addTo<ProbeControl>(*k, "b", &log, xuiRect(0, 0, 50, 50));
    // The region is offset by the container's position: 10 + 5 gives 15. Although k is walked
    // through to reach a, it is not drawn, and neither is b, which has no region.
    a->addPaintRegion(xuiRectList::fromRect({5, 5, 5, 5}));
    render();
    EXPECT_EQ(log, (CallLog{"a.render@10,10 clip(15,15,5,5)"}));
    // Drawing uses the region up, so a second render would not repeat it.
    EXPECT_TRUE(a->paintRegion().isEmpty());

    // A walk below the document meets no document and draws only paint regions too.
    log.clear();
    doc.invalidateAll();
    a->addPaintRegion(xuiRectList::fromRect({0, 0, 1, 1}));
    // Starting at k still counts k's own position, hence origin 10,10. The document's dirty list
    // is neither drawn from nor emptied, as the last check shows.
    xuiRenderingTraversal(ctx).traverse(k);
    EXPECT_EQ(log, (CallLog{"a.render@10,10 clip(10,10,1,1)"}));
    EXPECT_TRUE(doc.hasDirtyRects());
}

TEST_F(Render, DeletingTheContainerWhileDrawingIsSafe) {
    auto* k = test::addTo<ProbeContainer>(doc, "k", &log, xuiRect(0, 0, 100, 100));
    auto* a = test::addTo<ProbeControl>(*k, "a", &log, xuiRect(0, 0, 50, 50));
    test::addTo<ProbeControl>(*k, "b", &log, xuiRect(0, 0, 50, 50));
    // Takes the container out of the tree while the walk is among its children. The walk must then
    // skip b and k's overlay, but still unwind the origin it pushed and finish off the dirty list.
    a->onRender = [&](xuiRenderContext&) { (void)doc.removeChild(k); };
    doc.invalidateAll();
    render();
    EXPECT_EQ(log, (CallLog{"k.render@0,0 clip(0,0,100,100)", "a.render@0,0 clip(0,0,50,50)"}));
    EXPECT_TRUE(ctx.originStack.empty());
    EXPECT_FALSE(doc.hasDirtyRects());
}

// Each control's part of the dirty list is taken through every ancestor
// container as it stands when the control is reached: groups add nothing, a
// container moved by an earlier sibling's drawing or completing an auto-size
// counts where it is now (though the drawing's origin stays where the walk
// came in), and a use's rectangle is the one its control answers.
TEST_F(Render, RegionsFollowTheAncestorsAsTheyStandWhenReached) {
    auto* g = test::addTo<xuiGroup>(doc);
    auto* outer = test::addTo<ProbeContainer>(*g, "outer", &log, xuiRect(100, 100, 400, 400));
    auto* inner = test::addTo<ProbeContainer>(*outer, "inner", &log, xuiRect(10, 20, 200, 200));
    auto* a = test::addTo<ProbeControl>(*inner, "a", &log, xuiRect(5, 5, 20, 20));
    test::addTo<ProbeControl>(*inner, "b", &log, xuiRect(30, 5, 20, 20));
    auto* sized = test::addTo<ProbeContainer>(*outer, "sized", &log, xuiRect(40, 0, 100, 100));
    auto* c = test::addTo<ProbeControl>(*sized, "c", &log, xuiRect(0, 0, 30, 30));
    test::addTo<ProbeControl>(*sized, "d", &log, xuiRect(0, 40, 400, 30));  // out past the dirty parts
    auto* use = test::addTo<xuiUse>(doc);
    // The use points at a control that is also in the tree; it adds no line of its own to either
    // log.
    use->setControl(a);
    doc.invalidateAll();
    render();
    // Copied before the log is cleared, so the undisturbed render can be compared at the end
    // alongside the second one.
    const CallLog still = log;

    // Moved while its first child draws: the second child's part is taken
    // where the container now stands; an auto-size asked for while drawing
    // is completed (moving the container to 0,0) before the next child's.
    log.clear();
    a->onRender = [&](xuiRenderContext&) {
        a->onRender = nullptr;
        // The container goes from 110,120 to 112,124 in document coordinates. The second child is
        // still drawn at origin 110,120, while the overlay's clip uses the new place.
        inner->setPosition(12, 24);
    };
    c->onRender = [&](xuiRenderContext&) {
        c->onRender = nullptr;
        sized->setAutoSize(0, 1);
        sized->onChildRectChanged(c, 0, 0, 30, 30);  // due, and not yet asked for
    };
    doc.addDirtyRect({110, 120, 300, 100});
    render();
    // The clip of d is 400 wide although its container is 100 wide: a child's part is not cut to
    // its container's rectangle.
    EXPECT_EQ(still, (CallLog{
                         "outer.render@0,0 clip(100,100,400,400)",
                         "inner.render@100,100 clip(110,120,200,200)",
                         "a.render@110,120 clip(115,125,20,20)",
                         "b.render@110,120 clip(140,125,20,20)",
                         "inner.overlay clip(110,120,200,200)",
                         "sized.render@100,100 clip(140,100,100,100)",
                         "c.render@140,100 clip(140,100,30,30)",
                         "d.render@140,100 clip(140,140,400,30)",
                         "sized.overlay clip(140,100,100,100)",
                         "outer.overlay clip(100,100,400,400)",
                     }));
    // Moves made while drawing add to the dirty list. The container "sized" now stands at 100,100,
    // so columns 100 to 409 are dirty across d. That is 0 to 309 within the container, drawn from
    // the old origin 140 as a clip 310 wide. The overlay pieces of "outer" do not overlap;
    // together they cover the requested part, both places of "inner" and the new place of "sized".
    EXPECT_EQ(log, (CallLog{
                       "outer.render@0,0 clip(110,120,300,100)",
                       "inner.render@100,100 clip(110,120,200,100)",
                       "a.render@110,120 clip(115,125,20,20)",
                       "b.render@110,120 clip(140,125,20,20)",
                       "inner.overlay clip(112,124,200,200)",
                       "sized.render@100,100 clip(140,120,100,80)",
                       "c.render@140,100 clip(140,120,30,10)",
                       "d.render@140,100 clip(140,140,310,30)",
                       "sized.overlay clip(100,100,100,100)",
                       "outer.overlay clip(312,124,98,96)",
                       "outer.overlay clip(110,200,2,120)",
                       "outer.overlay clip(200,120,210,4)",
                       "outer.overlay clip(200,124,112,76)",
                       "outer.overlay clip(112,200,200,124)",
                       "outer.overlay clip(100,100,100,100)",
                   }));
}

}  // namespace
}  // namespace kel
