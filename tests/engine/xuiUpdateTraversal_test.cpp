#include "engine/xuiUpdateTraversal.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "NodeProbe.h"
#include "engine/xuiDocument.h"
#include "engine/xuiGroup.h"
#include "engine/xuiInvalidateTraversal.h"

namespace kel {

namespace {

using test::CallLog;
using test::ProbeContainer;
using test::ProbeControl;

// doc > [k > [a, j > [b]], g > [c]]
struct Walk : ::testing::Test {
    Walk() {
        k = test::addTo<ProbeContainer>(doc, "k", &log, xuiRect(100, 100, 200, 200));
        a = test::addTo<ProbeControl>(*k, "a", &log, xuiRect(0, 0, 10, 10));
        j = test::addTo<ProbeContainer>(*k, "j", &log, xuiRect(10, 10, 50, 50));
        b = test::addTo<ProbeControl>(*j, "b", &log, xuiRect(1, 1, 5, 5));
        auto group = std::make_unique<xuiGroup>();
        g = group.get();
        doc.addChild(std::move(group));
        c = test::addTo<ProbeControl>(*g, "c", &log, xuiRect(0, 0, 1, 1));
    }
    void update() { xuiUpdateTraversal(0.1f).traverse(&doc); }

    CallLog log;
    xuiDocument doc;
    ProbeContainer *k, *j;
    ProbeControl *a, *b, *c;
    xuiGroup* g;
    std::vector<std::unique_ptr<xuiControl>> parked;
};

TEST_F(Walk, UpdatesInTreeOrder) {
    update();
    EXPECT_EQ(log, (CallLog{"k.update", "a.update", "j.update", "b.update", "c.update"}));
}

TEST_F(Walk, FlagsGateTheWalk) {
    struct Case {
        const char* what;
        std::uint32_t kFlags;
        CallLog expected;
    } cases[] = {
        {"no update: neither it nor anything below", 15 & ~2u, {"c.update"}},
        {"no traverse: subtree skipped", 14, {"c.update"}},
        {"no render or events: still updated", 3, {"k.update", "a.update", "j.update", "b.update", "c.update"}},
    };
    for (const Case& cs : cases) {
        log.clear();
        k->setFlagWord(cs.kFlags);
        update();
        EXPECT_EQ(log, cs.expected) << cs.what;
    }
}

TEST_F(Walk, ContainerWithoutUpdateStopsItsFade) {
    k->fadeTo(0.0f, 1.0f, 0.0f);
    k->setFlags(xuiNodeFlags::Update, false);
    update();
    EXPECT_EQ(k->getAlpha(), 1.0f);
    k->setFlags(xuiNodeFlags::Update, true);
    update();
    EXPECT_FLOAT_EQ(k->getAlpha(), 0.9f);
}

TEST_F(Walk, ChildRemovingItselfSkipsTheNextSibling) {
    auto* x = test::addTo<ProbeControl>(*k, "x", &log);
    a->onUpdate = [&] { parked.push_back(k->removeChild(a)); };
    update();
    // j moved into a's index and is not updated this frame; x moved into j's.
    EXPECT_EQ(log, (CallLog{"k.update", "a.update", "x.update", "c.update"}));
    (void)x;
}

TEST_F(Walk, ChildrenAddedDuringTheWalkWaitForTheNextOne) {
    a->onUpdate = [&] { test::addTo<ProbeControl>(*k, "late", &log); };
    update();
    EXPECT_EQ(log, (CallLog{"k.update", "a.update", "j.update", "b.update", "c.update"}));
}

TEST_F(Walk, DeletingTheSubtreeBeingWalkedIsSafe) {
    // b deletes its own grandparent k, with j and b inside it.
    b->onUpdate = [&] {
        std::unique_ptr<xuiNode> gone = doc.removeChild(k);
        gone.reset();
    };
    k->logDestruction = true;
    update();
    // g moved into k's index of the document, so it waits for the next frame.
    EXPECT_EQ(log, (CallLog{"k.update", "a.update", "j.update", "b.update", "k.deleted"}));
    // And a container deleting itself from its own update.
    log.clear();
    auto* m = test::addTo<ProbeContainer>(*g, "m", &log);
    test::addTo<ProbeControl>(*m, "inside", &log);
    m->onUpdate = [&] { (void)g->removeChild(m); };
    update();
    EXPECT_EQ(log, (CallLog{"c.update", "m.update"}));
}

// Parents keep a copy of their children's flags for the walks: every way a
// child's flags or place change must reach the next look, in the same walk too.
TEST(WalkFlags, FlagAndOrderChangesReachTheWalkAtOnce) {
    // doc > k > [a, j > [b]]
    struct Tree {
        Tree() {
            k = test::addTo<ProbeContainer>(doc, "k", &log);
            a = test::addTo<ProbeControl>(*k, "a", &log);
            j = test::addTo<ProbeContainer>(*k, "j", &log);
            test::addTo<ProbeControl>(*j, "b", &log);
        }
        CallLog log;
        xuiDocument doc;
        ProbeContainer *k, *j;
        ProbeControl* a;
        std::unique_ptr<xuiControl> parked;
    };
    using Step = std::function<void(Tree&)>;
    const Step nothing = [](Tree&) {};
    const Step hideJ = [](Tree& t) { t.j->setFlags(xuiNodeFlags::Visible, false); };
    // set up, then one walk takes the copies; changed between walks, or by a's update in the next
    const struct Case {
        const char* what;
        Step setUp, between, duringA;
        CallLog expected;
    } cases[] = {
        {"hidden by an earlier sibling's update", nothing, nothing, hideJ, {"k.update", "a.update"}},
        {"shown by an earlier sibling's update", hideJ, nothing,
         [](Tree& t) { t.j->setFlags(xuiNodeFlags::Visible, true); }, {"k.update", "a.update", "j.update", "b.update"}},
        {"shown behind a run of hidden ones",
         [](Tree& t) {
             auto h = std::make_unique<ProbeControl>("h", &t.log);
             h->setFlags(xuiNodeFlags::Visible, false);
             (void)t.k->insertChild(std::move(h), 1);
             t.j->setFlags(xuiNodeFlags::Visible, false);
         },
         nothing, [](Tree& t) { t.j->setFlags(xuiNodeFlags::Visible, true); },
         {"k.update", "a.update", "j.update", "b.update"}},
        {"shown by assignment", [](Tree& t) { t.a->setFlagWord(xuiNodeFlags::Traverse); },
         [](Tree& t) { static_cast<xuiNode&>(*t.a) = xuiNode(xuiNodeType::Group); }, nothing,
         {"k.update", "a.update", "j.update", "b.update"}},
        {"hidden child swapped to the front", hideJ, [](Tree& t) { t.k->swapChildren(0, 1); }, nothing,
         {"k.update", "a.update"}},
        {"hidden child replaced", hideJ,
         [](Tree& t) { t.parked = t.k->replaceChild(t.j, std::make_unique<ProbeControl>("r", &t.log)); }, nothing,
         {"k.update", "a.update", "r.update"}},
    };
    for (const Case& cs : cases) {
        Tree t;
        cs.setUp(t);
        xuiUpdateTraversal(0.1f).traverse(&t.doc);
        t.log.clear();
        cs.between(t);
        t.a->onUpdate = [&] { cs.duringA(t); };
        xuiUpdateTraversal(0.1f).traverse(&t.doc);
        EXPECT_EQ(t.log, cs.expected) << cs.what;
    }
}

// The walks send a node on by its class and kinds together, as fromNode
// does, the same on every walk: a container by class whose type is no
// container's is left with its children; a control typed as a container is
// updated as a control; a group typed as a document is walked as a group.
TEST(WalkKinds, NodesGoWhereFromNodeSendsThem) {
    CallLog log;
    xuiDocument doc;
    auto* dialog = test::addTo<ProbeContainer>(doc, "dialog", &log, xuiRect(), xuiNodeType::Dialog);
    test::addTo<ProbeControl>(*dialog, "inDialog", &log);
    auto* box = test::addTo<ProbeContainer>(doc, "box", &log);
    test::addTo<ProbeControl>(*box, "inBox", &log);
    test::addTo<ProbeControl>(doc, "typedContainer", &log, xuiRect(), xuiNodeType::Container);
    test::addTo<ProbeControl>(doc, "typedImage", &log, xuiRect(), xuiNodeType::Image);
    test::addTo<ProbeControl>(doc, "typedGroup", &log, xuiRect(), xuiNodeType::Group);
    auto group = std::make_unique<xuiGroup>();
    xuiGroup* g = group.get();
    doc.addChild(std::move(group));
    test::addTo<ProbeControl>(*g, "inGroup", &log);
    const CallLog expected{"box.update", "inBox.update", "typedContainer.update", "typedImage.update", "inGroup.update"};
    for (int round = 0; round < 2; ++round) {
        log.clear();
        xuiUpdateTraversal(0.1f).traverse(&doc);
        EXPECT_EQ(log, expected) << "round " << round;
    }
}

TEST_F(Walk, NullRootDoesNothing) {
    xuiUpdateTraversal(0.1f).traverse(nullptr);
    xuiUpdateTraversal(0.1f).traverseIfPresent(nullptr);
    xuiInvalidateTraversal().traverse(nullptr);
    EXPECT_TRUE(log.empty());
}

TEST_F(Walk, InvalidationCollectsPaintRegionsInScreenSpace) {
    b->addPaintRegion(xuiRectList::fromRect({0, 0, 3, 3}));
    a->addPaintRegion(xuiRectList::fromRect({5, 5, 20, 20}));
    c->addPaintRegion(xuiRectList::fromRect({0, 0, 1, 1}));
    xuiInvalidateTraversal().traverse(&doc);
    EXPECT_EQ(doc.getDirtyRects().rects(), (std::vector<xuiRect>{{105, 105, 5, 5}, {111, 111, 2, 2}, {0, 0, 1, 1}}));
    EXPECT_FALSE(b->paintRegion().isEmpty());  // left for the rendering walk
}

TEST_F(Walk, InvalidationSkipsWhatIsNotDrawnAndWhatHasNoDocument) {
    b->addPaintRegion(xuiRectList::fromRect({1, 1, 3, 3}));
    a->addPaintRegion(xuiRectList::fromRect({1, 1, 3, 3}));
    j->setFlagWord(xuiNodeFlags::Traverse | xuiNodeFlags::Update);
    a->setFlagWord(xuiNodeFlags::Render | xuiNodeFlags::Update);  // no traverse
    doc.clearDirtyRects();
    xuiInvalidateTraversal().traverse(&doc);
    EXPECT_TRUE(doc.getDirtyRects().isEmpty());

    // Walking below the document never meets it: nothing is collected.
    j->setFlagWord(15);
    doc.clearDirtyRects();
    xuiInvalidateTraversal().traverse(k);
    EXPECT_TRUE(doc.getDirtyRects().isEmpty());
}

TEST_F(Walk, ContainerWithoutRenderStillDirtiesThroughInvalidate) {
    k->setFlags(xuiNodeFlags::Render, false);
    doc.clearDirtyRects();
    b->invalidate();
    EXPECT_EQ(doc.getDirtyRects().rects(), (std::vector<xuiRect>{{111, 111, 5, 5}}));
}

}  // namespace
}  // namespace kel
