#include "engine/xuiRenderingTraversal.h"

#include <gtest/gtest.h>

#include "NodeProbe.h"
#include "engine/xuiDocument.h"
#include "engine/xuiRenderContext.h"

namespace kel {
namespace {

using test::CallLog;
using test::ProbeContainer;
using test::ProbeControl;

struct Render : ::testing::Test {
    Render() : ctx(nullptr) { ctx.setClipRect({0, 0, 1024, 768}); }
    void render() { xuiRenderingTraversal(ctx).traverse(&doc); }

    CallLog log;
    xuiDocument doc;
    xuiRenderContext ctx;
};

TEST_F(Render, DrawsOnlyDirtyPartsInTreeOrder) {
    auto* k = test::addTo<ProbeContainer>(doc, "k", &log, xuiRect(100, 100, 200, 200));
    test::addTo<ProbeControl>(*k, "a", &log, xuiRect(0, 0, 50, 50));
    test::addTo<ProbeControl>(*k, "b", &log, xuiRect(40, 0, 50, 50));
    test::addTo<ProbeControl>(*k, "c", &log, xuiRect(95, 95, 50, 50));
    doc.addDirtyRect({100, 100, 20, 20});
    doc.addDirtyRect({200, 200, 10, 10});
    render();
    EXPECT_EQ(log, (CallLog{
                       "k.render@0,0 clip(100,100,20,20)",
                       "k.render@0,0 clip(200,200,10,10)",
                       "a.render@100,100 clip(100,100,20,20)",
                       "c.render@100,100 clip(200,200,10,10)",
                       "k.overlay clip(100,100,20,20)",
                       "k.overlay clip(200,200,10,10)",
                   }));
    EXPECT_FALSE(doc.hasDirtyRects());
    EXPECT_EQ(ctx.originX, 0);
    EXPECT_TRUE(ctx.originStack.empty());
    EXPECT_TRUE(ctx.clipStack.empty());
}

TEST_F(Render, TouchingPartsMergeAndSeparatePartsDrawTwice) {
    test::addTo<ProbeControl>(doc, "joined", &log, xuiRect(50, 0, 20, 10));
    test::addTo<ProbeControl>(doc, "split", &log, xuiRect(0, 100, 30, 10));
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
    EXPECT_EQ(log, (CallLog{"b.render@0,0 clip(0,0,10,10)"}));
}

TEST_F(Render, WithoutDirtyPartsOnlySelfFilledRegionsDraw) {
    auto* k = test::addTo<ProbeContainer>(doc, "k", &log, xuiRect(10, 10, 100, 100));
    auto* a = test::addTo<ProbeControl>(*k, "a", &log, xuiRect(0, 0, 50, 50));
    test::addTo<ProbeControl>(*k, "b", &log, xuiRect(0, 0, 50, 50));
    a->addPaintRegion(xuiRectList::fromRect({5, 5, 5, 5}));
    render();
    EXPECT_EQ(log, (CallLog{"a.render@10,10 clip(15,15,5,5)"}));
    EXPECT_TRUE(a->paintRegion().isEmpty());

    // A walk below the document meets no document and draws only paint regions too.
    log.clear();
    doc.invalidateAll();
    a->addPaintRegion(xuiRectList::fromRect({0, 0, 1, 1}));
    xuiRenderingTraversal(ctx).traverse(k);
    EXPECT_EQ(log, (CallLog{"a.render@10,10 clip(10,10,1,1)"}));
    EXPECT_TRUE(doc.hasDirtyRects());
}

TEST_F(Render, DeletingTheContainerWhileDrawingIsSafe) {
    auto* k = test::addTo<ProbeContainer>(doc, "k", &log, xuiRect(0, 0, 100, 100));
    auto* a = test::addTo<ProbeControl>(*k, "a", &log, xuiRect(0, 0, 50, 50));
    test::addTo<ProbeControl>(*k, "b", &log, xuiRect(0, 0, 50, 50));
    a->onRender = [&](xuiRenderContext&) { (void)doc.removeChild(k); };
    doc.invalidateAll();
    render();
    EXPECT_EQ(log, (CallLog{"k.render@0,0 clip(0,0,100,100)", "a.render@0,0 clip(0,0,50,50)"}));
    EXPECT_TRUE(ctx.originStack.empty());
    EXPECT_FALSE(doc.hasDirtyRects());
}

}  // namespace
}  // namespace kel
