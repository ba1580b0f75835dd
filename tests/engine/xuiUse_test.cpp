/*
 * Checks xuiUse, a control that shows another control by passing rectangle, update, event and
 * render requests on to it. Probe controls write each call they get into one shared log, so a test
 * builds a small tree, points a use at part of it and compares the log with the exact calls
 * expected. The harder cases are references that lead back to the use, a target destroyed first, a
 * use deleted during its own walk and chains longer than xuiMaxNestedUses.
 */
#include "engine/xuiUse.h"

#include <gtest/gtest.h>

#include <memory>

#include "NodeProbe.h"
#include "engine/xuiDocument.h"
#include "engine/xuiEventTraversal.h"
#include "engine/xuiPickingTraversal.h"
#include "engine/xuiRenderingTraversal.h"
#include "engine/xuiUpdateTraversal.h"

namespace kel {

namespace {

using test::CallLog;
using test::ProbeContainer;
using test::ProbeControl;

struct Use : ::testing::Test {
    Use() : ctx(nullptr) { ctx.setClipRect({0, 0, 1024, 768}); }
    // Declared before doc and so destroyed after it: the probes in doc were given this log's
    // address.
    CallLog log;
    xuiDocument doc;
    xuiRenderContext ctx;
};

TEST_F(Use, WithoutAControlDoesNothing) {
    xuiUse use;
    // With no control set the rectangle goes nowhere, so getRect still answers an empty one.
    use.setRect(10, 10, 10, 10, false);
    EXPECT_EQ(use.getRect(false), xuiRect());
    use.update(0.1f);
    use.render(ctx);
    EXPECT_FALSE(use.handleEvent(test::keyDown(1)));
}

TEST_F(Use, ForwardsToAPlainControl) {
    auto* c = test::addTo<ProbeControl>(doc, "c", &log, xuiRect(5, 6, 7, 8));
    auto* use = test::addTo<xuiUse>(doc);
    use->setControl(c);
    EXPECT_EQ(use->getRect(false), xuiRect(5, 6, 7, 8));
    use->update(0.1f);
    // The use returns what the probe answers. The refused event is logged as well, hence two
    // c.event entries below.
    EXPECT_FALSE(use->handleEvent(test::keyDown(1)));
    c->consume = true;
    EXPECT_TRUE(use->handleEvent(test::keyDown(1)));
    use->render(ctx);
    EXPECT_EQ(log, (CallLog{"c.update", "c.event", "c.event", "c.render@0,0 clip(5,6,7,8)"}));

    // The use's own invalidation dirties the referenced control's area.
    doc.clearDirtyRects();
    use->invalidate();
    EXPECT_EQ(doc.getDirtyRects().rects(), (std::vector<xuiRect>{{5, 6, 7, 8}}));
}

TEST_F(Use, WalksAReferencedContainer) {
    auto* k = test::addTo<ProbeContainer>(doc, "k", &log, xuiRect(100, 100, 50, 50));
    test::addTo<ProbeControl>(*k, "a", &log, xuiRect(0, 0, 10, 10));
    auto* use = test::addTo<xuiUse>(doc);
    use->setControl(k);
    use->update(0.1f);
    k->consume = false;
    // b is added after the update, so it logs no update. It consumes the event, yet the use
    // answers false, unlike the plain control above.
    test::addTo<ProbeControl>(*k, "b", &log, xuiRect(0, 0, 200, 200))->consume = true;
    EXPECT_FALSE(use->handleEvent(test::mouseDown(110, 110)));  // never consumed by the use
    EXPECT_EQ(log, (CallLog{"k.update", "a.update", "k.event(110,110)", "b.event(10,10)"}));

    log.clear();
    // k's rectangle is applied from k's own origin: 100 + 100 gives (200,200,50,50). b covers 100
    // to 300 and keeps all of it, while a ends at 110 and is not drawn.
    use->render(ctx);
    // Each child gets k's rectangle, intersected with its own (a misses it).
    EXPECT_EQ(log, (CallLog{"k.render@0,0 clip(100,100,50,50)", "b.render@100,100 clip(200,200,50,50)"}));
}

TEST_F(Use, ShowingItsOwnAncestorEndsEveryWalk) {
    auto* k = test::addTo<ProbeContainer>(doc, "k", &log, xuiRect(0, 0, 100, 100));
    auto* use = test::addTo<xuiUse>(*k);
    use->setControl(k);
    xuiUpdateTraversal(0.1f).traverse(&doc);
    EXPECT_EQ(log, (CallLog{"k.update", "k.update"}));  // once by the walk, once through the use

    log.clear();
    xuiEventTraversal(test::keyDown(1)).traverse(&doc);
    EXPECT_EQ(log, (CallLog{"k.event", "k.event"}));

    log.clear();
    doc.invalidateAll();
    xuiRenderingTraversal(ctx).traverse(&doc);
    // Only the end of the walk and some drawing are checked here, not the exact calls.
    EXPECT_FALSE(log.empty());
    EXPECT_EQ(use->getRect(false), xuiRect(0, 0, 100, 100));

    xuiUse self;
    self.setControl(&self);
    EXPECT_EQ(self.getRect(false), xuiRect());
    self.update(0.1f);
    self.render(ctx);
    EXPECT_FALSE(self.handleEvent(test::keyDown(1)));
}

TEST_F(Use, ForgetsAControlThatIsDestroyed) {
    auto c = std::make_unique<xuiControl>();
    xuiUse use;
    use.setControl(c.get());
    EXPECT_EQ(use.getControl(), c.get());
    c.reset();
    EXPECT_EQ(use.getControl(), nullptr);
    use.update(0.1f);
}

TEST_F(Use, DeletedByTheWalkItStarted) {
    auto* use = test::addTo<xuiUse>(doc);
    auto* k = test::addTo<ProbeContainer>(doc, "k", &log, xuiRect(0, 0, 100, 100));
    use->setControl(k);
    // The callback drops the owner that removeChild returns, so the use dies while its own update
    // is still running. The index check keeps a second call from removing it again.
    k->onUpdate = [&] {
        if (doc.indexOfChild(use) >= 0) (void)doc.removeChild(use);
    };
    xuiUpdateTraversal(0.1f).traverse(&doc);
    EXPECT_EQ(log, (CallLog{"k.update"}));  // k then moved into the use's index
    EXPECT_EQ(doc.childCount(), 1);
}

// Each use of a chain walks the next one inside its own walk: a chain as long
// as a document could hold must end before the stack does.
TEST_F(Use, ChainsOfUsesEndAtTheNestingLimit) {
    for (int length : {5, 50, xuiMaxNestedUses, xuiMaxNestedUses + 1, 100000}) {
        SCOPED_TRACE(length);
        xuiDocument chainDoc;
        log.clear();
        auto* c = test::addTo<ProbeControl>(chainDoc, "c", &log, xuiRect(0, 0, 10, 10));
        // Each new use points at the one made before it, so next ends as the head of the chain and
        // c as its tail.
        xuiControl* next = c;
        for (int i = 0; i < length; ++i) {
            auto* use = test::addTo<xuiUse>(chainDoc);
            use->setControl(next);
            next = use;
        }
        auto* first = static_cast<xuiUse*>(next);
        const bool reaches = length <= xuiMaxNestedUses;
        first->update(0.1f);
        first->handleEvent(test::keyDown(1));
        first->render(ctx);
        EXPECT_EQ(first->getRect(false), reaches ? xuiRect(0, 0, 10, 10) : xuiRect());
        // One entry each for update, event and render, or none at all once the chain is too long.
        EXPECT_EQ(log.size(), reaches ? 3u : 0u);
        // Picking through the chain alone, without the tree's own way to c.
        auto holder = std::make_unique<xuiDocument>();
        auto* picked = test::addTo<xuiUse>(*holder);
        picked->setControl(first);
        // picked adds one more use in front, so a chain of exactly xuiMaxNestedUses is already too
        // long here.
        EXPECT_EQ(xuiPickingTraversal().pick(-1, holder.get(), 5, 5), length < xuiMaxNestedUses ? c : nullptr);
    }
}

}  // namespace
}  // namespace kel
