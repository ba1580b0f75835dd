/*
 * Sends events through a small document of probe nodes and compares the log they write with the
 * expected order of calls. The walk goes from the node added last to the one added first, offers
 * an event to a container before its children, and ends when a handler consumes it. Going down
 * into a container takes that container's origin off the mouse position. The tests also cover
 * flags that shut a container out and handlers that delete nodes in the middle of the walk.
 */
#include "engine/xuiEventTraversal.h"

#include <gtest/gtest.h>

#include "NodeProbe.h"
#include "engine/xuiDocument.h"
#include "engine/xuiGroup.h"

namespace kel {
namespace {

using test::CallLog;
using test::ProbeContainer;
using test::ProbeControl;

struct Events : ::testing::Test {
    void send(const xuiEvent& e) { xuiEventTraversal(e).traverse(&doc); }

    // The probes write through a pointer to this log, so it is declared before doc: members are
    // destroyed in reverse order, and the nodes go first.
    CallLog log;
    xuiDocument doc;
};

TEST_F(Events, PositionsAreRelativeToEachContainer) {
    auto* k = test::addTo<ProbeContainer>(doc, "k", &log, xuiRect(100, 100, 200, 200));
    test::addTo<ProbeControl>(*k, "button", &log, xuiRect(5, 10, 20, 20));
    auto* inner = test::addTo<ProbeContainer>(*k, "inner", &log, xuiRect(50, 60, 10, 10));
    test::addTo<ProbeControl>(*inner, "deep", &log);
    send(test::mouseDown(110, 120));
    // deep lies in inner at (50,60), so it gets 10 - 50 and 20 - 60, both -40, which 16 unsigned
    // bits hold as 65496. button then sees (10,20) again: inner's offset does not carry over to
    // its sibling.
    EXPECT_EQ(log, (CallLog{"k.event(110,120)", "inner.event(10,20)", "deep.event(65496,65496)", "button.event(10,20)"}));

    log.clear();
    xuiEvent motion;
    motion.type = xuiEventType::MouseMotion;
    motion.motion.x = 150;
    motion.motion.y = 160;
    send(motion);
    EXPECT_EQ(log, (CallLog{"k.event(150,160)", "inner.event(50,60)", "deep.event(0,0)", "button.event(50,60)"}));

    // Containers at the integer limits wrap the position as any others do.
    log.clear();
    auto* far = test::addTo<ProbeContainer>(doc, "far", &log, xuiRect(INT32_MIN, INT32_MAX, 10, 10));
    auto* farther = test::addTo<ProbeContainer>(*far, "farther", &log, xuiRect(INT32_MAX, INT32_MIN, 10, 10));
    test::addTo<ProbeControl>(*farther, "farthest", &log);
    send(test::mouseDown(3, 4));
    EXPECT_EQ(log[0], "far.event(3,4)");
    EXPECT_EQ(log[1], "farther.event(3,5)");   // 3 + 2^31 and 4 - (2^31 - 1), modulo 2^16
    EXPECT_EQ(log[2], "farthest.event(4,5)");  // then less 2^31 - 1 and plus 2^31
}

TEST_F(Events, TopmostFirstUntilConsumed) {
    auto* k = test::addTo<ProbeContainer>(doc, "k", &log);
    test::addTo<ProbeControl>(*k, "lower", &log);
    auto* upper = test::addTo<ProbeControl>(*k, "upper", &log);
    auto* g = test::addTo<xuiGroup>(doc);
    test::addTo<ProbeControl>(*g, "grouped", &log);

    send(test::keyDown(13));
    EXPECT_EQ(log, (CallLog{"grouped.event", "k.event", "upper.event", "lower.event"}));

    log.clear();
    upper->consume = true;
    send(test::keyDown(13));
    EXPECT_EQ(log, (CallLog{"grouped.event", "k.event", "upper.event"}));

    log.clear();
    k->consume = true;  // the container sees it first and keeps it
    send(test::keyDown(13));
    EXPECT_EQ(log, (CallLog{"grouped.event", "k.event"}));
}

TEST_F(Events, FlagsAndEmptyEvents) {
    auto* k = test::addTo<ProbeContainer>(doc, "k", &log);
    test::addTo<ProbeControl>(*k, "a", &log);
    test::addTo<ProbeControl>(doc, "b", &log);
    k->setFlags(xuiNodeFlags::Events, false);
    send(test::keyDown(8));
    EXPECT_EQ(log, (CallLog{"b.event"}));

    log.clear();
    // The whole flag word is replaced, which leaves Events as its one flag. k's own handler is
    // then not called either, although Events is set.
    k->setFlagWord(xuiNodeFlags::Events);  // no traverse
    send(test::keyDown(8));
    EXPECT_EQ(log, (CallLog{"b.event"}));

    log.clear();
    send(xuiEvent());  // type 0
    xuiEventTraversal(test::keyDown(8)).traverse(nullptr);
    EXPECT_TRUE(log.empty());
}

TEST_F(Events, RemovalDuringHandlingGoesOnWithTheNextLowerIndex) {
    auto* k = test::addTo<ProbeContainer>(doc, "k", &log);
    test::addTo<ProbeControl>(*k, "a", &log);
    test::addTo<ProbeControl>(*k, "b", &log);
    auto* c = test::addTo<ProbeControl>(*k, "c", &log);
    c->onEvent = [&](const xuiEvent&) {
        (void)k->removeChild(c);  // deleted here, inside its own handler
        // Not consumed, so the walk has to step from c's old index 2 to b at 1 without reading c
        // again.
        return false;
    };
    send(test::keyDown(1));
    EXPECT_EQ(log, (CallLog{"k.event", "c.event", "b.event", "a.event"}));
}

TEST_F(Events, DeletingTheContainerFromAHandlerStopsItsWalkSafely) {
    auto* k = test::addTo<ProbeContainer>(doc, "k", &log);
    test::addTo<ProbeControl>(*k, "a", &log);
    auto* b = test::addTo<ProbeControl>(*k, "b", &log);
    test::addTo<ProbeControl>(doc, "top", &log);
    b->onEvent = [&](const xuiEvent&) {
        (void)doc.removeChild(k);
        // a lies below b and would be next, but it went with k, so the walk must end without
        // touching k's child list.
        return false;
    };
    send(test::keyDown(1));
    EXPECT_EQ(log, (CallLog{"top.event", "k.event", "b.event"}));
}

}  // namespace
}  // namespace kel
